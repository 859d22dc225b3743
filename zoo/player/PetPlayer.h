#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/VertexBase.h"
#include "world/behaviours/HeadingInterpolator.h"
#include "world/objects/CharacterGameObject.h"
#include "zoo/ambience/PlayerTrail.h"
#include "zoo/commands/PetCommand.h"
#include "zoo/player/InGameRef.h"

namespace Tovu {

class PetTakeable;
class SolidComponent;
class VisibleGameObject;

// The zookeeper: player 0's game object (id 1), the character the player
// steers through the zoo. It walks to the points the player clicks on the
// ground, keeps the takeable it stands at "at hand" (with an arrow over it
// and the object's buttons on the HUD), carries at most one takeable, may
// use one (the camera or organ artefact: keys and mouse go to it), and in
// position mode moves a block exactly, the block following the mouse.
//
// None of its four slots (at hand, carried, used, clicked) keeps its
// object alive. The at-hand, used and clicked objects are answered only
// while the engine's registry still holds them and they have not been
// eaten (states 2 and 9), so an object that is erased, released, replaced
// under its id or eaten leaves no slot pointing at it; whatever eats an
// object also takes it out of every slot at once (ForgetObject). The carried object and the keeper are
// linked both ways (the object's carrier): whichever of the two goes first
// unlinks the other, and a carried object that has left the registry is
// let go at the next update.
//
// Main thread only.
class PetPlayer : public CharacterGameObject {
public:
    static constexpr int kPlayerId = 1;
    // Closer than this in the ground plane, the keeper has arrived.
    static constexpr float kArrivalDistance = 0.5f;

    // Heading 0, a bounding sphere of radius 0.4, the destination sign
    // ("arrow.leaf"), the arrow over the object at hand
    // ("lusk-flag-arrow.move") and the trail; a solid or billboard that does
    // not load is reported by the loader and then simply not drawn.
    PetPlayer();
    ~PetPlayer() override;

    // The trail, the destination sign one unit above the destination while
    // walking (not in the attract-mode demo), the keeper, then the arrow at
    // the object at hand when nothing is carried and its type is activated.
    void Draw() override;
    // The trail, then turns towards the destination, moves the positioned
    // block to the destination, moves, forgets the object at hand once
    // walked away from it, steers at "player-walk-vel" and stops on arrival
    // or when stuck.
    void Update() override;
    // The keeper does not touch itself.
    void OnPlayerCollision(CharacterGameObject* player) override { (void)player; }
    // The other object learns that the keeper touches it.
    void OnObjectCollision(GameObject* other) override;
    // Slows down ("new-room-decel") and walks on two units if it was moving;
    // brings the carried object along; forgets the object at hand.
    void OnRoomEntry() override;
    // While walking (or in the demo) the room's polygons are gathered
    // afresh and hatched pets give way; otherwise as any free-moving object.
    void RefreshHeights() override;

    // Null when nothing is carried, and once the carried object has left
    // the registry it had joined.
    PetTakeable* GetCarried() const;
    // With an object: it is carried (state 5, its carrier this keeper), it
    // is no longer at hand, and its carried menu shows. With null: nothing
    // is carried and the HUD buttons are hidden. Whatever was carried before
    // is let go of.
    void SetCarried(PetTakeable* object);
    // The carried object's drop; when nothing is carried afterwards the
    // object at hand is cleared too. Nothing when nothing is carried.
    void DropCarried();

    PetTakeable* GetObjectAtHand() const;
    // Ignored in position mode. Null: no object at hand, HUD hidden.
    // Otherwise ignored for a type not activated, for the object already at
    // hand, and for one not strictly nearer than the object at hand; a
    // newly taken object shows its near menu.
    void SetObjectAtHand(PetTakeable* object);

    PetTakeable* GetUsedObject() const;
    void SetUsedObject(PetTakeable* object);
    // The key goes to the used object, if any.
    void SendKeyToUsedObject(char key, bool down);

    // The action key: the carried object's carried action, else the touch
    // action of the object at hand; false when there is neither.
    bool DoAction();

    // Starts a walk to the point.
    void SetDestination(const VertexBase& destination);
    const VertexBase& GetDestination() const { return m_destination; }
    bool IsWalking() const { return m_isWalking; }
    // Whether the mouse button is held for walking (the zoo-play state
    // sets it).
    void SetMouseDown(bool isDown) { m_isMouseDown = isDown; }
    bool IsMouseDown() const { return m_isMouseDown; }
    // A click at the point on the object (null for none), made every frame
    // while the mouse button is held. In position mode only the destination
    // moves; otherwise the object becomes the clicked one and the keeper
    // walks.
    void ClickAt(const VertexBase& point, GameObject* object);
    VisibleGameObject* GetClickedObject() const;
    void SetClickedObject(VisibleGameObject* object);

    bool IsPositionMode() const { return m_isPositionMode; }
    // Entering (with a block as the clicked object) stops the keeper and
    // puts "rotate" and "done" on the HUD, the block in state 5. Leaving
    // puts the clicked object down where it is, on the grid (state 42), and
    // raises the keeper by its height.
    void SetPositionMode(bool isOn);
    // The clicked object turned 90 degrees further about y; nothing without
    // one.
    void RotateClickedObject();
    // The overlay after the HUD: nothing.
    void Draw2d() {}
    // The billboards the keeper leaves behind as it moves.
    const PlayerTrail& GetTrail() const { return m_trail; }

    // Takes the object out of every slot it is in; the HUD is hidden when
    // it was carried, or at hand with nothing carried (whose buttons the
    // HUD shows). For what eats an object or otherwise takes it out of the
    // keeper's reach.
    void ForgetObject(GameObject* object);
    // The carried object is being let go of by its own doing (another
    // carrier, its destruction): the carried slot forgets it at once, and
    // the HUD's buttons go at the next update.
    void LoseCarried(PetTakeable* object);

private:
    // Slots whose object has left the game are emptied; the HUD is hidden
    // when the carried object went, or the object at hand with nothing
    // carried.
    void ForgetGoneObjects();

    InGameRef<PetTakeable> m_atHand;
    InGameRef<PetTakeable> m_used;
    PetTakeable* m_carried = nullptr;
    // Whether the carried object has been seen in the registry: one that was
    // not yet (a bought object is carried before it joins) is not taken for
    // erased.
    mutable bool m_isCarriedSeenInGame = false;
    // The carried object let go by its own doing since the last update.
    bool m_isCarriedLost = false;
    SharedPtr<SolidComponent> m_destinationSign;
    SharedPtr<SolidComponent> m_atHandArrow;
    bool m_isWalking = false;
    VertexBase m_destination;
    HeadingInterpolator m_headingInterpolator;
    bool m_isMouseDown = false;
    InGameRef<VisibleGameObject> m_clicked;
    bool m_isPositionMode = false;
    PlayerTrail m_trail;
};

// HUD button "rotate" in position mode: player 0 turns the block a quarter.
class CommandDragRotate : public PetCommand {
public:
    bool Do() override;
};

// HUD button "done" in position mode: player 0 puts the block down.
class CommandCancelDrag : public PetCommand {
public:
    bool Do() override;
};

// Player 0's object as the keeper; null when it is none.
PetPlayer* GetPetPlayer();

}
