#pragma once
#include "world/objects/Npc.h"
#include "zoo/commands/PetCommand.h"

#include <set>
#include <string>

namespace Tovu {

class File;
class Level;
class Orientation;
class PetPlayer;

// The base of everything in the zoo that the keeper can walk up to, pick
// up, carry, drop or use: pets and eggs, food, blocks, the pencil and the
// artefacts. It knows its carrier, the keeper (PetPlayer::SetCarried is
// the way to carry): neither owns the other, and the two point at each other
// or not at all, whichever goes first unlinking the other. It sits 2 units
// above its carrier while carried, falls to the floor when dropped, offers HUD
// buttons when the keeper stands at it or carries it, and tells the other
// takeables of its room when something there changed.
//
// States: 0 lying in the room, 2 gone (eaten), 5 carried, 9 dying, 10 dead,
// 19 hanging on a tree, 42 just dropped (back to 0 after 2 seconds).
//
// Its level record is the orientation ("// Translation x, y, z", three
// floats, "// Rotation x, y, z", three angles).
//
// The activated-types set is global: a takeable whose activation type is
// not in it is not offered at hand, picked up from the near menu or
// positioned, except in the attract-mode demo. Main thread only.
class PetTakeable : public Npc {
public:
    static constexpr int kStateCarried = 5;
    static constexpr int kStateDropped = 42;
    // Seconds in state 42 before the object is back to state 0.
    static constexpr float kDropTime = 2.0f;
    // How far above its carrier a carried object sits.
    static constexpr float kCarryHeight = 2.0f;

    PetTakeable();
    ~PetTakeable() override;

    // The eater is null when nobody in particular ate the object. The base
    // makes the object gone and takes it out of the keeper's hands.
    virtual void BeEaten(GameObject* eater);
    virtual void Drop();
    virtual void OnPickedUp() {}
    virtual void OnMouseButtonInUse(bool down) { (void)down; }
    virtual bool IsMouseOverInUse() { return false; }
    // The action key while carried; true when handled.
    virtual bool DoCarriedAction();
    // The action key while the keeper stands at the object carrying
    // nothing; true when handled.
    virtual bool DoTouchAction(PetPlayer* player);
    // The label of HUD button 0.
    virtual std::string GetActionText();
    virtual void ShowNearMenu();
    virtual void ShowCarriedMenu();
    virtual void OnKeyInUse(char key, bool down) { (void)key, (void)down; }
    // The keys stop coming to it (another object is used, the zoo-play
    // state gave way to another screen): the releases of keys held now
    // will never come.
    virtual void OnKeysLost() {}
    virtual void Draw2dInUse() {}
    // Something in the room moved: gather the floors again at the next
    // refresh and recalculate the shadow.
    virtual void OnRoomChanged();
    virtual std::string GetActivationType();
    virtual std::string GetDisplayName();
    virtual int GetSellPrice();
    virtual void OnFoodPlaced(PetTakeable* food) { (void)food; }
    virtual void OnGateChanged(PetTakeable* gate) { (void)gate; }
    virtual void HearMusic(PetTakeable* organ) { (void)organ; }
    // Takes the carrier's orientation raised by 2.
    virtual void FollowCarrier();

    // The NPC's update, then the carried handling.
    void Update() override;
    void OnPlayerCollision(CharacterGameObject* player) override;
    // A takeable stays where it was left when its room is entered again.
    void OnRoomEntry() override;
    void RefreshHeights() override;
    void RecalcCollisionVolume() override;
    void DrawShadow() override;
    // In the shop only: a bought object takes an id of the shop's range
    // and goes straight into the keeper's hands.
    void OnAddToLevel(Level* level) override;

    GameObject* GetCarrier() const { return m_carrier; }
    // With an object: picked up by it (no collision polygons, drawn last,
    // the room told). With null: let go. A keeper that carried the object
    // before forgets it.
    void SetCarrier(GameObject* carrier);
    // Once a frame, at the end of the update.
    void UpdateCarried();
    std::string GetPickUpText();
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsNameable() const { return m_isNameable; }
    float GetDropTimer() const { return m_dropTimer; }
    bool IsHeightsRefreshWanted() const { return m_isHeightsRefreshWanted; }
    // Lying still in the room (state 0 or 42, not falling).
    bool IsAtRest() const;

    bool SaveOrientation(File* file);
    // False after "Failed to load PetTakeable OR"; otherwise the object is
    // placed at the orientation read.
    bool LoadOrientation(File* file);

    static void ClearActivatedTypes();
    static void ActivateType(const std::string& name);
    // Always true in the attract-mode demo.
    static bool IsTypeActivated(const std::string& name);
    static const std::set<std::string>& GetActivatedTypes();
    // The count, then one name a line in ascending byte order; no comments.
    static bool SaveActivatedTypes(File* file);
    // Replaces the set; a count of 0 or less leaves it empty. False after
    // "Expected number of activated types" or "Expected activated type
    // name"; the names read before the failure stay.
    static bool LoadActivatedTypes(File* file);

    // Each walks the objects of the room in id order, holding each one
    // during its call. TellRoomChanged goes by the current room of the
    // current level; the others by the room and level of the object given.
    static void TellRoomChanged();
    static void TellRoomFoodPlaced(PetTakeable* food);
    static void TellRoomGateChanged(PetTakeable* gate);
    static void TellRoomOrganPlayed(PetTakeable* organ);

    // HUD button 0 at the object: the HUD's buttons are hidden, then player
    // 0's action (PetPlayer::DoAction), whatever object that reaches now.
    class ActionCommand : public PetCommand {
    public:
        bool Do() override;
    };
    // HUD button 0 while carrying an object with an action of its own (the
    // pencil): player 0's action key (PetPlayer::DoAction), which runs the
    // carried object's action. The buttons stay as they are unless the
    // object is let go.
    class CarriedActionCommand : public PetCommand {
    public:
        bool Do() override;
    };
    // HUD button 0 while carrying: player 0 lets go of what it carries
    // (PetPlayer::DropCarried). An object that refuses the drop stays
    // carried, and its buttons stay as they are.
    class DropCommand : public PetCommand {
    public:
        bool Do() override;
    };

protected:
    // An object at rest that no floor of its gathered polygons holds up any
    // more (what it lay on, a pet's back, went away) starts to fall; a
    // floor at most a little below its height, or up to 1 above, holds it.
    void FallWhenUnheld();
    // Whether a floor of the room itself, not of an object in it, holds the
    // object at its height: only then may its gathered polygons go stale.
    bool IsOnRoomFloor();

    float m_dropTimer = 0;
    GameObject* m_carrier = nullptr;
    bool m_isHeightsRefreshWanted = true;
    // Pets run their update in full only once a period while unseen.
    float m_notVisibleCountdown = 0;
    float m_notVisiblePeriod = 0;
    std::string m_name;
    bool m_isNameable = true;
    std::string m_description = "nice item";
    int m_sellPrice = 1;
};

// Places an orientation on the grid: the y rotation to the nearest multiple
// of 90 degrees, x and z to the nearest whole numbers, halves away from
// zero; y and the other angles stay.
void SnapOrientation(Orientation& orientation);

}
