#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/characters/Character.h"
#include "scene/models/Md2Model.h"

#include <cstdint>
#include <string>

namespace Tovu {

class File;

// A character drawing an MD2 model: it steps through the frames of the
// current animation at most ten times a second and draws the model blended
// between the previous and the current frame. What happens at the end of an
// animation follows the queue, then the model's repeat and freeze flags,
// and otherwise falls back to "stand".
//
// The model is shared with the character manager's mesh table and every
// other character of that mesh; holding it counted keeps a copy drawable
// even after the list it came from is loaded again. Frames handed to the
// model are clamped into it, so an animation without frames (start -1)
// never indexes outside the model.
//
// Main thread only.
class CharacterMd2 : public Character {
public:
    CharacterMd2();
    CharacterMd2(const CharacterMd2& other);
    ~CharacterMd2() override;

    // Reads a mesh name, which must be in the character manager's mesh
    // table.
    bool Load(File& file) override;
    void Draw() const override;
    void Update() override;
    bool Hook6() override;
    void SetAnimPain() override;
    void SetAnimDeath() override;
    void SetAnimStand() override;
    void SetAnimWalk() override;
    // "walk" for a model without "run".
    void SetAnimRun() override;
    void SetAnimJump() override;
    void SetAnimWalkAlt() override;
    bool IsAnimRepeating() const override;
    bool IsAnimFrozen() const override;
    // Keeps the time since the last frame step, so the blend continues
    // from the old pose into the new animation's first frame.
    void SetAnim(int index) override;
    // "" for an index the model has no name for.
    std::string GetAnimName(int index) const override;
    int GetAnimId(const std::string& name) const override;

    // Binds the skin for the current frame before the model is drawn.
    virtual void BindSkin() const = 0;

    Md2Model* GetModel() const { return m_model.GetPtr(); }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetPreviousFrame() const { return m_previousFrame; }
    float GetTimeSinceFrameStep() const { return m_timeSinceFrameStep; }

protected:
    // For Clone: back to the start of animation 0.
    void ResetAnimation();

    SharedPtr<Md2Model> m_model;
    int32_t m_currentFrame = 0;
    float m_timeSinceFrameStep = 0.0f;
    int32_t m_previousFrame = 0;
};

}
