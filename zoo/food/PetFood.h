#pragma once
#include "foundation/math/Orientation.h"
#include "zoo/takeables/PetTakeableComp.h"

#include <string>

namespace Tovu {

// A fruit: it hangs on its tree (state 19: not collided with, never falls,
// grows back to full size) until the keeper shakes the tree; then it falls
// after "pet-food-fall-delay" seconds, bounces ("food-bounce"), can be
// carried and put down for the pets, and is eaten (a burp, statistic 2 of
// player 0): it shrinks away at "fruit-grow-speed", is gone after a second
// (state 2) and, five seconds after the meal, hangs at its home again in
// its home room, growing back. Pets tell kinds of food by the name of its
// solid (GetFoodType).
//
// Its level record is that of PetTakeableComp (its placement and solid
// name); its home is not saved: the worker that makes it gives it one.
// Type name "pet-food". Main thread only.
class PetFood : public PetTakeableComp {
public:
    static constexpr const char* kTypeName = "pet-food";
    static constexpr int kStateOnTree = 19;
    static constexpr int kStateEaten = 9;

    PetFood();
    ~PetFood() override;

    const char* GetTypeName() override { return kTypeName; }
    // 19 hangs the fruit at its home, in its home room; 9 starts the
    // shrinking at full size; 0 drops it first.
    void SetState(int state) override;
    void Update() override;
    // Scaled by the growth below full size.
    void Draw() override;
    // None while hanging on the tree.
    HeightWallSet* GetCollisionVolume() override;
    // The floors and walls near the fruit and the volumes of what it
    // touches, also while carried; a fruit at rest that nothing holds up
    // any more starts to fall.
    void RefreshHeights() override;
    // The fruit does not start falling when its room is entered.
    void OnRoomEntry() override;
    void OnPlayerCollision(CharacterGameObject* player) override;
    std::string GetActionText() override;
    // A fruit off its tree is picked up; a fruit on its tree is shaken
    // down.
    bool DoTouchAction(PetPlayer* player) override;
    bool DoCarriedAction() override;
    // A small toss; the carrier takes a short step and stops.
    void Drop() override;
    void BeEaten(GameObject* eater) override;

    void SetHome(const Orientation& home, int roomId);
    const Orientation& GetHome() const { return m_home; }
    int GetHomeRoom() const { return m_homeRoom; }
    // The file name of the fruit's solid; empty without one.
    const std::string& GetFoodType() const;
    float GetGrowth() const { return m_growth; }
    bool IsFallPending() const { return m_isFallPending; }

private:
    Orientation m_home;
    int m_homeRoom = 0;
    float m_growth = 1.0f;
    bool m_isFallPending = false;
};

}
