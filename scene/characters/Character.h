#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Tovu {

class File;

// An animated figure: a mesh that plays named animations one after another,
// with its own position in them. The engine knows characters only through
// this interface. Every character is defined once in the character list and
// kept by the character manager, which hands out independent copies (Clone)
// to whoever asks for one by id.
//
// Main thread only.
class Character : public Shareable {
public:
    Character();
    // Copies every field, the animation queue included.
    Character(const Character& other);
    ~Character() override;
    Character& operator=(const Character&) = delete;

    // A new object of the same class sharing the mesh and skins, at the
    // start of animation 0 with the name "<never set?>".
    virtual SharedPtr<Character> Clone() const = 0;
    // Reads the type's own data from the character list; false after a
    // message.
    virtual bool Load(File& file) = 0;
    virtual void Draw() const = 0;
    // Advances the animation by the engine's frame time.
    virtual void Update() {}
    // Extension point; the game never calls it.
    virtual bool Hook6() = 0;
    virtual void SetAnimPain() {}
    virtual void SetAnimDeath() {}
    virtual void SetAnimStand() {}
    virtual void SetAnimWalk() {}
    virtual void SetAnimRun() {}
    virtual void SetAnimJump() {}
    // Extension points; the game never calls them.
    virtual void Hook13() {}
    virtual void Hook14() {}
    virtual void SetAnimWalkAlt() {}
    virtual bool IsAnimRepeating() const = 0;
    virtual bool IsAnimFrozen() const = 0;
    // Only stores the index here.
    virtual void SetAnim(int index);
    virtual std::string GetAnimName(int index) const = 0;
    // 0 for a name the mesh lacks, which is also the first animation.
    virtual int GetAnimId(const std::string& name) const = 0;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetAnim() const { return m_anim; }
    std::string GetCurrentAnimName() const { return m_animName; }
    // While paused the animation neither advances nor blends.
    void SetPaused(bool isPaused) { m_isPaused = isPaused; }
    bool IsPaused() const { return m_isPaused; }
    // Set by the game object every frame; the character classes never read it.
    void SetOwnerFlag(uint8_t flag) { m_ownerFlag = flag; }
    uint8_t GetOwnerFlag() const { return m_ownerFlag; }
    // Played when the current animation ends, in order.
    void QueueAnim(int index);
    const std::deque<int>& GetAnimQueue() const { return m_animQueue; }

protected:
    int32_t m_anim = 0;
    std::string m_animName;
    std::deque<int> m_animQueue;
    bool m_isPaused = false;
    uint8_t m_ownerFlag = 0;
    std::string m_name;
};

}
