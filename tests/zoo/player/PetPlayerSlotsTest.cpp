// The keeper's four slots (at hand, carried, used, clicked) and objects
// that leave the game: every slot that pointed at an object lets go of it
// when it is eaten, erased or released, and nothing the keeper does
// afterwards reaches it (the build's address sanitizer catches any read of
// an object that is gone).
#include "zoo/player/PetPlayer.h"

#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

enum class Slot { kAtHand, kCarried, kUsed, kClicked };
enum class Ending { kEaten, kEatenByItsOwnRule, kErasedAndReleased, kErasedButHeld };

const char* Name(Slot slot)
{
    switch (slot) {
    case Slot::kAtHand: return "at hand";
    case Slot::kCarried: return "carried";
    case Slot::kUsed: return "used";
    case Slot::kClicked: return "clicked";
    }
    return "";
}

const char* Name(Ending ending)
{
    switch (ending) {
    case Ending::kEaten: return "eaten";
    case Ending::kEatenByItsOwnRule: return "eaten by its own rule";
    case Ending::kErasedAndReleased: return "erased and released";
    case Ending::kErasedButHeld: return "erased, held elsewhere";
    }
    return "";
}

// Everything that reaches into a slot.
void UseEverySlot(KeeperWorld& zoo)
{
    PetPlayer* keeper = zoo.keeper;
    zoo.Frame();
    EXPECT_FALSE(keeper->DoAction());
    keeper->DropCarried();
    keeper->SendKeyToUsedObject('a', true);
    keeper->RotateClickedObject();
    keeper->Draw();
    zoo.Frame();
}

TEST(PetPlayerSlots, AnObjectEatenErasedOrReleasedLeavesNoSlotPointingAtIt)
{
    const Slot kSlots[] = {Slot::kAtHand, Slot::kCarried, Slot::kUsed, Slot::kClicked};
    const Ending kEndings[] = {Ending::kEaten, Ending::kEatenByItsOwnRule, Ending::kErasedAndReleased,
                               Ending::kErasedButHeld};
    for (Slot slot : kSlots) {
        for (Ending ending : kEndings) {
            SCOPED_TRACE(std::string(Name(slot)) + ", " + Name(ending));
            // Outlives the zoo, whose end destroys what is left of the object.
            bool isDestroyed = false;
            KeeperWorld zoo;
            PetPlayer* keeper = zoo.keeper;
            NotedTakeable* object = zoo.AddAt(new NotedTakeable(20, &isDestroyed), 0.3f, 0, 0);
            switch (slot) {
            case Slot::kAtHand:
                object->OnPlayerCollision(keeper);
                ASSERT_EQ(keeper->GetObjectAtHand(), object);
                break;
            case Slot::kCarried:
                keeper->SetCarried(object);
                ASSERT_EQ(keeper->GetCarried(), object);
                break;
            case Slot::kUsed:
                keeper->SetUsedObject(object);
                ASSERT_EQ(keeper->GetUsedObject(), object);
                break;
            case Slot::kClicked:
                keeper->SetMouseDown(true);
                keeper->ClickAt(VertexBase(0.3f, 0, 0), object);
                ASSERT_EQ(keeper->GetClickedObject(), object);
                break;
            }
            ASSERT_TRUE(zoo.world.GetHud()->IsShown(0) || slot == Slot::kUsed || slot == Slot::kClicked);

            SharedPtr<GameObject> held;
            switch (ending) {
            case Ending::kEaten:
                object->BeEaten(nullptr);
                break;
            case Ending::kEatenByItsOwnRule:
                // As a pet in its eater's mouth or a fruit waiting to grow
                // again: dying, without a word to the keeper.
                object->SetState(GameObject::kStateDying);
                break;
            case Ending::kErasedAndReleased:
                zoo.world.Engine()->EraseGameObject(20);
                zoo.world.level->RemoveGameObject(object);
                // Nothing of the keeper's kept it.
                ASSERT_TRUE(isDestroyed);
                object = nullptr;
                break;
            case Ending::kErasedButHeld:
                held = SharedPtr<GameObject>(object);
                zoo.world.Engine()->EraseGameObject(20);
                break;
            }
            UseEverySlot(zoo);
            EXPECT_EQ(keeper->GetObjectAtHand(), nullptr);
            EXPECT_EQ(keeper->GetCarried(), nullptr);
            EXPECT_EQ(keeper->GetUsedObject(), nullptr);
            EXPECT_EQ(keeper->GetClickedObject(), nullptr);
            EXPECT_FALSE(zoo.world.GetHud()->IsShown(0));
            if (object) {
                EXPECT_EQ(object->GetCarrier(), nullptr);
                EXPECT_FALSE(object->IsDrawLast());
            }
        }
    }
}

// The keeper goes while it carries something that stays: the object no
// longer points at it, and drops and updates without reaching it.
TEST(PetPlayerSlots, AKeeperThatGoesFirstLeavesItsCarriedObjectWithoutACarrier)
{
    bool isDestroyed = false;
    KeeperWorld zoo;
    NotedTakeable* object = zoo.AddAt(new NotedTakeable(20, &isDestroyed), 0.3f, 0, 0);
    const SharedPtr<GameObject> held(object);
    zoo.keeper->SetCarried(object);
    ASSERT_EQ(object->GetCarrier(), zoo.keeper);
    zoo.world.Engine()->EraseGameObject(PetPlayer::kPlayerId);
    zoo.world.level->RemoveGameObject(zoo.keeper);
    zoo.keeper = zoo.world.keeper = nullptr;
    EXPECT_EQ(object->GetCarrier(), nullptr);
    EXPECT_FALSE(object->IsDrawLast());
    zoo.world.Step(KeeperWorld::kFrame, {object});
    object->DoCarriedAction();
    object->Drop();
    EXPECT_EQ(object->GetState(), PetTakeable::kStateDropped);
}

// An object carried before it joins the registry (a bought one joins just
// after) stays carried; once it has joined, leaving it lets it go.
TEST(PetPlayerSlots, ACarriedObjectNotYetInTheGameStaysCarriedUntilItHasJoinedAndLeft)
{
    bool isDestroyed = false;
    KeeperWorld zoo;
    NotedTakeable* object = new NotedTakeable(20, &isDestroyed);
    SharedPtr<GameObject> held(object);
    zoo.keeper->SetCarried(object);
    zoo.Frame();
    EXPECT_EQ(zoo.keeper->GetCarried(), object);
    object->SetRoomId(0);
    zoo.world.level->AddGameObject(held);
    zoo.Frame();
    EXPECT_EQ(zoo.keeper->GetCarried(), object);
    zoo.world.Engine()->EraseGameObject(20);
    zoo.Frame();
    EXPECT_EQ(zoo.keeper->GetCarried(), nullptr);
    EXPECT_EQ(object->GetCarrier(), nullptr);
}

// A second keeper picks up what the first carries: the first lets go.
TEST(PetPlayerSlots, AnObjectTakenByAnotherCarrierLeavesTheFirstCarryingNothing)
{
    KeeperWorld zoo;
    TestTakeable* object = zoo.AddTakeable(20, 0.3f, 0, 0);
    PetPlayer* second = new PetPlayer;
    second->SetId(2);
    zoo.world.Add(second);
    zoo.keeper->SetCarried(object);
    second->SetCarried(object);
    EXPECT_EQ(zoo.keeper->GetCarried(), nullptr);
    EXPECT_EQ(second->GetCarried(), object);
    EXPECT_EQ(object->GetCarrier(), second);
}

}
}

namespace Tovu {
namespace {

// While the keeper carries one object (handed over as a bought one is) the
// HUD shows that object's "drop"; the object still at hand from before goes
// (eaten, or dying by its own rule) and the carried object's button stays.
TEST(PetPlayerSlots, AnObjectAtHandThatGoesWhileAnotherIsCarriedLeavesTheCarriedMenu)
{
    for (bool isEatenByItsOwnRule : {false, true}) {
        SCOPED_TRACE(isEatenByItsOwnRule ? "eaten by its own rule" : "eaten");
        KeeperWorld zoo;
        TestTakeable* atHand = zoo.AddTakeable(20, 0.3f, 0, 0);
        TestTakeable* bought = zoo.AddTakeable(21, -0.3f, 0, 0);
        atHand->OnPlayerCollision(zoo.keeper);
        ASSERT_EQ(zoo.keeper->GetObjectAtHand(), atHand);
        zoo.keeper->SetCarried(bought);
        ASSERT_EQ(zoo.world.GetHud()->GetText(0), "drop");
        if (isEatenByItsOwnRule)
            atHand->SetState(GameObject::kStateDying);
        else
            atHand->BeEaten(nullptr);
        zoo.Frame();
        EXPECT_EQ(zoo.keeper->GetObjectAtHand(), nullptr);
        EXPECT_EQ(zoo.keeper->GetCarried(), bought);
        EXPECT_EQ(zoo.world.GetHud()->GetText(0), "drop");
    }
}


// An object that counts the times its keys were lost.
class KeysNotedTakeable : public TestTakeable {
public:
    explicit KeysNotedTakeable(int id) : TestTakeable(id, nullptr) {}
    void OnKeysLost() override { ++keysLost; }
    int keysLost = 0;
};

// The used object gets the keys; another object used instead, or none,
// takes them from it, and it hears so once.
TEST(PetPlayerSlots, TheUsedObjectHearsWhenTheKeysGoElsewhere)
{
    KeeperWorld zoo;
    PetPlayer* keeper = zoo.keeper;
    KeysNotedTakeable* first = zoo.AddAt(new KeysNotedTakeable(20), 0.3f, 0, 0);
    KeysNotedTakeable* second = zoo.AddAt(new KeysNotedTakeable(21), 3, 0, 0);
    keeper->SetUsedObject(first);
    keeper->SetUsedObject(first);
    EXPECT_EQ(first->keysLost, 0);
    keeper->SetUsedObject(second);
    EXPECT_EQ(first->keysLost, 1);
    EXPECT_EQ(second->keysLost, 0);
    keeper->SetUsedObject(nullptr);
    EXPECT_EQ(second->keysLost, 1);
    EXPECT_EQ(first->keysLost, 1);
}

}
}
