#pragma once
#include "foundation/core/SharedPtr.h"
#include "zoo/blocks/BlockKinds.h"

#include <string>

namespace Tovu {

class SolidComponent;

// A fence whose door swings open when the keeper walks into it and closes
// behind him, creaking ("pet-gate"). A gate can be locked: it then draws its
// lock, does not swing and keeps the keeper out. Code 48 locks it, code 49
// unlocks it and shows it to the keeper with the camera.
//
// The door is the first child of the first child of the gate's solid, both
// composites; its own y rotation swings. A gate whose solid has no such
// door stands as a fence (a message says so when the solid is set): it
// never swings, and locking still keeps the keeper out.
//
// Its record is the block's, then "// Lock solid name" and the lock solid's
// file name, then "// Locked flag" and 1 or 0. Positioning a gate counts
// statistic 4 of player 0.
class PetGate : public PetFence {
public:
    static constexpr const char* kTypeName = "pet-gate";
    static constexpr int kCodeLock = 48;
    static constexpr int kCodeUnlock = 49;
    static constexpr const char* kCreakSound = "doorcreak.wav";

    enum SwingState { kClosed = 0, kOpen = 1, kOpening = 2, kClosing = 3 };

    PetGate();
    ~PetGate() override;

    // The swinging door; null for a solid without one.
    SolidComponent* GetDoor() const;
    // +1 or -1: the door opens away from the side player 0 comes from.
    float GetSwingDirection();
    // Advances the swing timer by the frame time and answers the door's
    // angle from its end position, in degrees: (1 - timer / "gate-swing-time")
    // x cos(8 timer^2) x 90, swinging past the end and settling there.
    float GetSwingAngle();

    int GetSwingState() const { return m_swingState; }
    float GetClosedAngle() const { return m_closedAngle; }
    float GetOpenAngle() const { return m_openAngle; }
    float GetSwingTimer() const { return m_swingTimer; }
    bool IsLocked() const { return m_isLocked; }
    SharedPtr<SolidComponent> GetLockSolid() const { return m_lockSolid; }

    const char* GetTypeName() override { return kTypeName; }
    // Its solid's file name, as a plain block.
    std::string GetActivationType() override;
    // The block's failures, then "Expected gate lock solid name", "Bad gate
    // lock solid" and "Expected gate locked flag".
    bool Load(File* file) override;
    bool Save(File* file) override;
    // The state is recorded first; then 48 locks and 49 unlocks.
    void SetState(int state) override;
    void Update() override;
    void Draw() override;
    // Locked: the "locked" hint once, and nothing else.
    void OnPlayerCollision(CharacterGameObject* player) override;
    void OnPickedUp() override;
    void Drop() override;
    void SetMoved() override;
    // The closed angle becomes the door's y rotation.
    void SetSolid(SharedPtr<SolidComponent> solid) override;

private:
    void SetDoorAngle(float degrees);

    int m_swingState = kClosed;
    float m_closedAngle = 0;
    float m_openAngle = 0;
    float m_swingTimer = 0;
    bool m_isLocked = false;
    SharedPtr<SolidComponent> m_lockSolid;
    std::string m_lockSolidName;
    float m_swingDirection = 1;
};

}
