#pragma once
#include "scene/characters/Character.h"

#include <string>
#include <vector>

namespace Tovu {

// A character for tests of the objects that animate characters: it draws
// nothing and writes each animation, update and draw call it receives into a
// shared log as "<id>:<Call>" (a recording renderer's log works, to show the
// draw among the renderer's calls). Whether its current animation repeats is
// the test's choice.
class RecordingCharacter : public Character {
public:
    RecordingCharacter(std::vector<std::string>* log, const std::string& id) : m_log(log), m_id(id) {}

    SharedPtr<Character> Clone() const override { return SharedPtr<Character>(new RecordingCharacter(*this)); }
    bool Load(File&) override { return true; }
    void Draw() const override { Record("Draw"); }
    void Update() override { Record("Update"); }
    bool Hook6() override { return false; }
    void SetAnimPain() override { Record("SetAnimPain"); }
    void SetAnimDeath() override { Record("SetAnimDeath"); }
    void SetAnimStand() override { Record("SetAnimStand"); }
    void SetAnimWalk() override { Record("SetAnimWalk"); }
    void SetAnimRun() override { Record("SetAnimRun"); }
    void SetAnimJump() override { Record("SetAnimJump"); }
    void SetAnimWalkAlt() override { Record("SetAnimWalkAlt"); }
    bool IsAnimRepeating() const override { return isRepeating; }
    bool IsAnimFrozen() const override { return false; }
    std::string GetAnimName(int) const override { return ""; }
    int GetAnimId(const std::string&) const override { return 0; }

    bool isRepeating = true;

private:
    void Record(const std::string& call) const { m_log->push_back(m_id + ":" + call); }

    std::vector<std::string>* m_log;
    std::string m_id;
};

}
