#pragma once

namespace Tovu {

class CharacterGameObject;

// For a character whose direction of travel may jump: a new heading is
// applied to the movement at once, while the visible body (the y rotation of
// the orientation) turns towards it smoothly, in the shorter direction,
// closing 4.5 x dt of the remaining angle each frame. Held by value inside
// its owner, whose update calls Update once a frame.
class HeadingInterpolator {
public:
    HeadingInterpolator() = default;

    // Degrees. Only a value that differs from the stored one (exactly)
    // counts as new.
    void SetTarget(float degrees);
    float GetTarget() const { return m_target; }
    // A new target waits to be applied by the next Update.
    bool IsChanged() const { return m_isChanged; }

    // Applies a new target as the object's heading, then turns the y
    // rotation in place, without recomputing the direction of travel from
    // it. The rotation is left alone while it lies within 1 degree of the
    // target as stored, unwrapped.
    void Update(CharacterGameObject* object);

private:
    float m_target = 0;
    bool m_isChanged = false;
};

}
