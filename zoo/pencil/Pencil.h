#pragma once
#include "zoo/takeables/PetTakeableComp.h"

#include <string>

namespace Tovu {

// The pencil: an animated takeable ("pencil.move") that, while the keeper
// carries it, looks for the nearest nameable takeable within reach of the
// keeper (closer than 3.0). With one in reach its action label changes and
// the action key keeps the pencil in the keeper's hands and does nothing
// more: naming the object is not part of the game. Objects that are gone
// (state 2), dying (9) or hanging on a tree (19) are not looked at, and
// pencils are not nameable, so a pencil never finds itself or another.
//
// Its record is the orientation only; the solid is always "pencil.move".
class Pencil : public PetTakeableComp {
public:
    static constexpr const char* kTypeName = "pencil";
    static constexpr const char* kSolidName = "pencil.move";
    // Objects must be closer than this to the keeper.
    static constexpr float kReach = 3.0f;

    Pencil();
    ~Pencil() override;

    // The object the pencil would name, as the last update found it; null
    // when there is none or it has gone since.
    PetTakeable* GetTarget() const;

    const char* GetTypeName() override { return kTypeName; }
    // The solid is loaded (it reports itself when it cannot be), then the
    // orientation: false after "Expected pencil orientation".
    bool Load(File* file) override;
    bool Save(File* file) override;
    // The takeable's update, the solid's motion once more, then the search.
    void Update() override;
    // With a target: true, and the pencil stays carried.
    bool DoCarriedAction() override;
    // "$$$80" with a target, else "$$$61".
    std::string GetActionText() override;
    // HUD button 0 with the action text, running the carried action (so
    // that, with a target, the button keeps the pencil as the key does).
    // Shown again whenever a target comes into reach or goes.
    void ShowCarriedMenu() override;

private:
    void FindTarget();

    // The target's id, 0 for none: the pointer is not kept from one frame
    // to the next.
    int m_targetId = 0;
    // Whether the carried menu shown last was the one with a target.
    bool m_isMenuForTarget = false;
};

}
