/*
 * Checks how takeable objects behave when a keeper picks them up, carries, drops or buys them, and
 * how they and their activated types are saved and loaded. The base fixture activates two type
 * names and writes two solids, after which a test adds objects, acts through the keeper, the HUD
 * or the object, and steps time in fixed frames. Results are read back from the object, the
 * keeper, the HUD and printed text. The activated types sit behind static calls rather than in the
 * fixture, so tests that depend on the exact set clear or load it themselves. Derived fixtures add
 * a shop state, a two-room level or a factory entry.
 */
#include "zoo/takeables/PetTakeable.h"

#include "foundation/files/File.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/levels/LevelWorkers.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A power of two, so that adding up frames stays exact in a float: 40 frames make exactly 1.25 s
// and 64 exactly 2 s. The checks at the two second limit depend on this.
constexpr float kFrame = 1.0f / 32;

// A box of one unit each way standing on the origin: a floor square at the
// bottom and one at the top, solid.
std::vector<LeafVertex> BoxLeaf()
{
    std::vector<LeafVertex> box = FloorSquare();
    for (LeafVertex v : FloorSquare()) {
        // Only the height changes, so the upper square lies exactly over the lower one and the box
        // is 1 high. The drop test expects the keeper to be lifted by that 1.
        v.y = 1;
        box.push_back(v);
    }
    return box;
}

// A takeable drawn as a solid, of the activated type "test-comp".
class TestComp : public PetTakeableComp {
public:
    // The same name is activated by the fixture, registered with the object factory and written in
    // the records, so a change here has to be made in all of them.
    const char* GetTypeName() override { return "test-comp"; }
};

// Handed to the object factory as a function pointer, so that loading a record of type "test-comp"
// gives a TestComp. The cast in the record test relies on that.
GameObject* MakeTestComp()
{
    return new TestComp;
}

// The world is a member and so is new for each test, while the activated types are static. The
// constructor therefore activates its two types again every time, whatever the test before left
// behind.
class PetTakeableTest : public testing::Test {
protected:
    PetTakeableTest()
    {
        PetTakeable::ActivateType("test-takeable");
        PetTakeable::ActivateType("test-comp");
        m_world.Write("box.leaf", LeafLines("4\n", 2, BoxLeaf(), false, 1, 1));
        // The solid without collision polygons. Dropping it has to leave the keeper's height as it
        // was, where dropping box.leaf raises it.
        m_world.Write("flat.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
    }

    // The object is placed after it has joined the world, with its rotation left at the default.
    // Tests give each of their objects an id of its own, because the registry files objects by id.
    TestTakeable* AddTakeable(int id, float x = 0, float y = 0, float z = 0)
    {
        TestTakeable* object = m_world.Add(new TestTakeable(id, &m_world.meshLog));
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        object->SetOrientation(at);
        return object;
    }

    TestComp* AddComp(int id, const std::string& solid)
    {
        // The id first: the registry files the object under the id it has
        // when it joins.
        TestComp* object = new TestComp;
        object->SetId(id);
        m_world.Add(object);
        // The solid is read from a file, so the name has to be one the fixture has already
        // written: box.leaf or flat.leaf.
        object->SetSolid(SolidComponent::LoadSolid(solid));
        return object;
    }

    // Moves the keeper alone. A carried object is checked only after a following step, which
    // brings it along.
    void PlaceKeeper(float x, float y, float z, float yRotation)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        at.SetYRot(yRotation);
        m_world.keeper->SetOrientation(at);
    }

    // Makes the object the keeper's at hand and picks it up.
    void PickUp(PetTakeable* object)
    {
        // Puts the object in the slot directly instead of through a collision, so the distance to
        // the keeper plays no part: the first test picks up from 5, 0, 5.
        m_world.keeper->SetObjectAtHand(object);
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // checks after the call still run.
        ASSERT_EQ(m_world.keeper->GetObjectAtHand(), object);
        ASSERT_TRUE(m_world.keeper->DoAction());
        ASSERT_EQ(m_world.keeper->GetCarried(), object);
    }

    ZooTestWorld m_world;
};

TEST_F(PetTakeableTest, ACarriedObjectSitsTwoAboveItsCarrierTurnedAsItIs)
{
    const struct {
        float x, y, z, yRotation;
    } kCarriers[] = {{0, 0, 0, 0}, {3, 1.5f, -4, 30}, {-7, 0.25f, 2, -135}};
    TestTakeable* object = AddTakeable(20, 5, 0, 5);
    PickUp(object);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(object->GetCarrier(), m_world.keeper);
    EXPECT_TRUE(object->IsDrawLast());
    EXPECT_EQ(m_world.GetHud()->GetText(0), "drop");
    for (const auto& c : kCarriers) {
        SCOPED_TRACE(c.x);
        PlaceKeeper(c.x, c.y, c.z, c.yRotation);
        // The keeper is placed first and the step then moves the object. With the second carrier
        // at 3, 1.5, -4 turned by 30, the object ends at 3, 3.5, -4, also turned by 30.
        m_world.Step(kFrame, {object});
        const Orientation& at = *object->GetOrientation();
        EXPECT_FLOAT_EQ(at.GetX(), c.x);
        EXPECT_FLOAT_EQ(at.GetY(), c.y + 2.0f);
        EXPECT_FLOAT_EQ(at.GetZ(), c.z);
        EXPECT_FLOAT_EQ(at.GetYRot(), c.yRotation);
        // The timer has to stand still while the object is carried. Had it counted, it would show
        // 1/32 after the first carrier and 3/32 after the last.
        EXPECT_FLOAT_EQ(object->GetDropTimer(), 0);
    }
}

TEST_F(PetTakeableTest, ADroppedObjectRisesIntoItsFallAndIsBackInStateZeroAfterTwoSeconds)
{
    TestTakeable* object = AddTakeable(20);
    PickUp(object);
    // Button 0 is the one that reads "drop" while something is carried. Pressing it must clear
    // both sides of the link, the object's carrier and the keeper's carried object, and hide the
    // button.
    ASSERT_TRUE(m_world.GetHud()->PressButton(0));
    EXPECT_EQ(object->GetState(), PetTakeable::kStateDropped);
    EXPECT_TRUE(object->IsFalling());
    // Checked before any frame has run, so this is the velocity the drop itself sets and not one
    // built up by falling.
    EXPECT_FLOAT_EQ(object->GetVerticalVel(), -1.0f);
    EXPECT_EQ(object->GetCarrier(), nullptr);
    EXPECT_FALSE(object->IsDrawLast());
    EXPECT_EQ(m_world.keeper->GetCarried(), nullptr);
    EXPECT_FALSE(m_world.GetHud()->IsShown(0));

    // 64 frames of 1/32 s make 2 s exactly, which is not yet past.
    for (int frame = 0; frame < 64; ++frame)
        m_world.Step(kFrame, {object});
    EXPECT_EQ(object->GetState(), PetTakeable::kStateDropped);
    EXPECT_FLOAT_EQ(object->GetDropTimer(), 2.0f);
    // The 65th frame brings the timer to 2.03125 s. State 0 comes only once the timer is greater
    // than 2, not when it equals 2.
    m_world.Step(kFrame, {object});
    EXPECT_EQ(object->GetState(), 0);
}

TEST_F(PetTakeableTest, APickUpWithinTwoSecondsOfTheDropCarriesAgainAndTheNextDropStartsTheTimerAfresh)
{
    TestTakeable* object = AddTakeable(20);
    PickUp(object);
    m_world.keeper->DropCarried();
    for (int frame = 0; frame < 40; ++frame)
        m_world.Step(kFrame, {object});
    // 40 frames of 1/32 s. This is short of 2 s, so the object is picked up out of the dropped
    // state and not out of state 0.
    EXPECT_FLOAT_EQ(object->GetDropTimer(), 1.25f);
    PickUp(object);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateCarried);
    m_world.Step(kFrame, {object});
    // One carried frame puts the timer back to 0. Without that the next drop would go on from 1.25
    // and show 1.28125 after its first frame, and the object would return to state 0 too early.
    EXPECT_FLOAT_EQ(object->GetDropTimer(), 0);
    m_world.keeper->DropCarried();
    m_world.Step(kFrame, {object});
    EXPECT_FLOAT_EQ(object->GetDropTimer(), kFrame);
}

TEST_F(PetTakeableTest, TheNearMenuOffersThePickUpOfActivatedTypesOnly)
{
    TestTakeable* object = AddTakeable(20);
    object->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), object);
    EXPECT_EQ(m_world.GetHud()->GetText(0), "pick up nice item");
    ASSERT_EQ(m_world.GetTutorial()->GetShownTexts().size(), 1u);
    // The touch has shown one tutorial text, and flag 1 is now marked as spent.
    EXPECT_TRUE(m_world.GetTutorial()->IsFlagSpent(1));

    // Not activated: neither taken at hand nor offered.
    m_world.keeper->ForgetObject(object);
    PetTakeable::ClearActivatedTypes();
    object->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), nullptr);
    // Called directly, because the refused touch above does not show that the menu makes the check
    // itself.
    object->ShowNearMenu();
    EXPECT_FALSE(m_world.GetHud()->IsShown(0));
}

TEST_F(PetTakeableTest, InTheDemoEveryTypeCountsAsActivated)
{
    std::vector<std::string> log;
    m_world.Engine()->RegisterEngineState(kDemoStateName, new RecordingState(&log, "demo"));
    // The state has to be registered under its name before the change to it. The ASSERT that
    // follows stops the test if demo mode did not take hold, since the later checks would then
    // mean nothing.
    m_world.Engine()->ChangeState(kDemoStateName, 1);
    ASSERT_TRUE(IsDemoMode());
    // Removes what the fixture activated, so that only demo mode can explain why the object is
    // taken at hand and picked up.
    PetTakeable::ClearActivatedTypes();
    EXPECT_TRUE(PetTakeable::IsTypeActivated("never-activated"));
    TestTakeable* object = AddTakeable(20);
    object->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), object);
    EXPECT_TRUE(m_world.keeper->DoAction());
    EXPECT_EQ(m_world.keeper->GetCarried(), object);
}

TEST_F(PetTakeableTest, AKeeperCarryingSomethingTakesNothingElseAtHand)
{
    TestTakeable* carried = AddTakeable(20);
    TestTakeable* other = AddTakeable(21, 0.5f, 0, 0);
    PickUp(carried);
    // The pick-up has emptied the at-hand slot, and a touch by a second object must not fill it
    // again while the keeper's hands are full.
    other->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), nullptr);
    EXPECT_EQ(m_world.keeper->GetCarried(), carried);
    // A carried object ignores the keeper's touch, and obstructs nothing.
    carried->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), nullptr);
    EXPECT_TRUE(carried->CollisionVolume().GetNumWallPolys() == 0);
    EXPECT_TRUE(carried->CollisionVolume().GetNumHeightPolys() == 0);
}

TEST_F(PetTakeableTest, OfTwoObjectsTheNearerIsAtHand)
{
    TestTakeable* far = AddTakeable(20, 0.8f, 0, 0);
    TestTakeable* near = AddTakeable(21, 0.3f, 0, 0);
    far->OnPlayerCollision(m_world.keeper);
    near->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), near);
    // Touching again in the other order shows that distance decides and not the latest touch: the
    // object at x = 0.3 keeps the slot against the one at 0.8.
    far->OnPlayerCollision(m_world.keeper);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), near);
}

// An eaten object used to stay in the keeper's slots, so the action key
// picked it up or dropped it again and it came back.
TEST_F(PetTakeableTest, AnEatenObjectLeavesTheKeepersHands)
{
    TestTakeable* atHand = AddTakeable(20);
    atHand->OnPlayerCollision(m_world.keeper);
    ASSERT_EQ(m_world.keeper->GetObjectAtHand(), atHand);
    // Being eaten hides the object and takes it out of the at-hand slot. The action key then finds
    // nothing to act on, DoAction returns false and the object stays hidden.
    atHand->BeEaten(nullptr);
    EXPECT_EQ(atHand->GetState(), GameObject::kStateHidden);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), nullptr);
    EXPECT_FALSE(m_world.keeper->DoAction());
    EXPECT_EQ(atHand->GetState(), GameObject::kStateHidden);

    // The same for an object in the keeper's hands, where more has to be undone: the carrier link
    // and the drop button go as well.
    TestTakeable* carried = AddTakeable(21);
    PickUp(carried);
    carried->BeEaten(nullptr);
    EXPECT_EQ(m_world.keeper->GetCarried(), nullptr);
    EXPECT_EQ(carried->GetCarrier(), nullptr);
    EXPECT_FALSE(m_world.GetHud()->IsShown(0));
    EXPECT_FALSE(m_world.keeper->DoAction());
    EXPECT_EQ(carried->GetState(), GameObject::kStateHidden);
}

// Position and turn are rounded separately. For a turn of 45, half a quarter, the result is 90,
// and -45 gives -90. Whole turns drop out after the rounding: -315 is -3.5 quarters, rounds to -4,
// which is -360 and comes out as 0. Folding it to 45 beforehand would give 90 instead.
TEST_F(PetTakeableTest, SnapOrientationRoundsHalvesAwayFromZeroAndTurnsToTheNearestQuarter)
{
    const struct {
        float x, z, yRotation;
        float snappedX, snappedZ, snappedYRotation;
    } kCases[] = {
        {0.5f, -0.5f, 45, 1, -1, 90},     {-2.5f, 2.5f, -45, -3, 3, -90}, {1.49f, -1.49f, 134.9f, 1, -1, 90},
        {0.2f, 0.7f, 135, 0, 1, 180},     {3, 4, -135, 3, 4, -180},       {0, 0, 400, 0, 0, 0},
        {-0.49f, 9.51f, 44.9f, 0, 10, 0}, {7, 7, -315, 7, 7, 0},          {2, 2, 225, 2, 2, 270},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z << " " << c.yRotation);
        Orientation o;
        // The height and the x and z rotations get values that rounding would change, so the
        // checks below show that snapping leaves them alone: 1.25 stays 1.25 and does not become
        // 1.
        o.SetVertex(VertexBase(c.x, 1.25f, c.z));
        o.SetXRot(12);
        o.SetYRot(c.yRotation);
        o.SetZRot(-3);
        SnapOrientation(o);
        EXPECT_FLOAT_EQ(o.GetX(), c.snappedX);
        EXPECT_FLOAT_EQ(o.GetY(), 1.25f);
        EXPECT_FLOAT_EQ(o.GetZ(), c.snappedZ);
        EXPECT_FLOAT_EQ(o.GetYRot(), c.snappedYRotation);
        EXPECT_FLOAT_EQ(o.GetXRot(), 12);
        EXPECT_FLOAT_EQ(o.GetZRot(), -3);
    }
}

TEST_F(PetTakeableTest, ActivatedTypesAreSavedOnceEachInAscendingByteOrder)
{
    PetTakeable::ClearActivatedTypes();
    // Six calls with four different names give a count of 4. "Zebra" comes first because capital
    // letters have lower byte values than small ones, so the order is not that of a dictionary.
    for (const char* name : {"pet", "grave", "pet", "Zebra", "apple", "grave"})
        PetTakeable::ActivateType(name);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(PetTakeable::SaveActivatedTypes(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), "// File version\n11\n\n4\nZebra\napple\ngrave\npet\n");
}

TEST_F(PetTakeableTest, LoadingActivatedTypes)
{
    const struct {
        const char* body;
        bool isLoaded;
        std::vector<std::string> types;
        const char* message;
    } kCases[] = {
        {"2\nfence.comp\npet\n", true, {"fence.comp", "pet"}, ""},
        {"0\n", true, {}, ""},
        // A count below 0 is damage, not "none".
        {"-3\npet\n", false, {}, "Bad number of activated types"},
        {"", false, {}, "Expected number of activated types"},
        {"3\npet\ngrave\n", false, {"grave", "pet"}, "Expected activated type name"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        // Gives the load something to replace. No case expects "left-over" afterwards, so the old
        // set is dropped even when the load fails.
        PetTakeable::ActivateType("left-over");
        SharedPtr<File> file = MemoryFile(FactoryText(c.body), "progress.txt");
        bool isLoaded = false;
        const std::string printed = Printed([&] { isLoaded = PetTakeable::LoadActivatedTypes(file.GetPtr()); });
        EXPECT_EQ(isLoaded, c.isLoaded);
        EXPECT_EQ(std::vector<std::string>(PetTakeable::GetActivatedTypes().begin(),
                                           PetTakeable::GetActivatedTypes().end()),
                  c.types);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

// The drop raised the keeper by the height of the carried object's
// collision box, which the pick-up had emptied: -2000.
TEST_F(PetTakeableTest, DroppingASolidLiftsTheKeeperByItsHeightAndNeverLowersIt)
{
    TestComp* box = AddComp(30, "box.leaf");
    PlaceKeeper(0, 0, 0, 0);
    // Picking up empties the collision volume, so the height used for the lift at the drop cannot
    // be taken from that volume while the box is carried.
    PickUp(box);
    EXPECT_TRUE(box->GetCollisionVolume()->GetNumHeightPolys() == 0);
    m_world.keeper->DropCarried();
    // The keeper stood at height 0 and the box is 1 high, so the drop leaves the keeper level with
    // its top.
    EXPECT_FLOAT_EQ(m_world.keeper->GetOrientation()->GetY(), 1);
    EXPECT_EQ(box->GetState(), PetTakeable::kStateDropped);

    // A solid without collision polygons (the pencil's kind) lifts nobody.
    TestComp* flat = AddComp(31, "flat.leaf");
    // The first drop has raised the keeper to 1. Back at 0, any lift by the flat solid would show.
    PlaceKeeper(0, 0, 0, 0);
    PickUp(flat);
    m_world.keeper->DropCarried();
    EXPECT_FLOAT_EQ(m_world.keeper->GetOrientation()->GetY(), 0);
}

// An object at rest kept the floors it gathered when it landed, so that
// one lying on something that then moved away without telling the room (a
// pet walking off) stayed in the air. Here it lies on a ledge 1 high that
// another object lends; the ground is the floor of a third at height 0.
TEST_F(PetTakeableTest, AnObjectLyingOnAnotherFallsWhenThatOneMovesAway)
{
    m_world.level->AddRoom(SharedPtr<Room>(new Room(0)));
    TestVisibleObject* ground = m_world.Add(new TestVisibleObject(900));
    ground->PlaceAt(0, 0, 0, 100);
    AddFloorSquare(ground->CollisionVolume(), -40, 40, -40, 40, 0);
    TestVisibleObject* ledge = m_world.Add(new TestVisibleObject(901));
    ledge->PlaceAt(0, 1, 0, 1.5f);
    AddFloorSquare(ledge->CollisionVolume(), -1, 1, -1, 1, 1);
    TestComp* box = AddComp(30, "box.leaf");
    Orientation above;
    above.SetVertex(VertexBase(0, 1.5f, 0));
    box->SetOrientation(above);
    // The step gets no objects, since the box is refreshed and updated by hand here. The refresh
    // comes before the update, so that each update works with the floors gathered in the same
    // frame.
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            m_world.Step(kFrame, {});
            box->RefreshHeights();
            box->Update();
        }
    };
    box->Drop();
    // Two and a half seconds: down on the ledge and back in state 0.
    frames(80);
    ASSERT_EQ(box->GetState(), 0);
    ASSERT_FALSE(box->IsFalling());
    EXPECT_NEAR(box->GetPosition().y, 1, 1e-3);

    // The ledge moves 4 along x; within two seconds the box lies on the
    // ground where it was.
    ledge->CollisionVolume().Clear();
    AddFloorSquare(ledge->CollisionVolume(), 3, 5, -1, 1, 1);
    ledge->PlaceAt(4, 1, 0, 1.5f);
    frames(64);
    EXPECT_FALSE(box->IsFalling());
    EXPECT_NEAR(box->GetPosition().y, 0, 1e-3);
    EXPECT_NEAR(box->GetPosition().x, 0, 1e-3);
}

// With no floor anywhere below, a fall ends at the bottom of the world,
// 1000 down. An object lying there has nothing to fall to: it stays at
// rest, not set falling again each frame to land at once where it is.
TEST_F(PetTakeableTest, AnObjectAtTheBottomOfTheWorldStaysAtRest)
{
    m_world.level->AddRoom(SharedPtr<Room>(new Room(0)));
    TestComp* box = AddComp(30, "box.leaf");
    Orientation above;
    // Half a unit above the bottom, so that the fall is over well within the 80 frames, which also
    // take the drop timer past 2 s.
    above.SetVertex(VertexBase(0, -999.5f, 0));
    box->SetOrientation(above);
    box->Drop();
    for (int frame = 0; frame < 80; ++frame) {
        m_world.Step(kFrame, {});
        box->RefreshHeights();
        box->Update();
    }
    ASSERT_EQ(box->GetState(), 0);
    ASSERT_FALSE(box->IsFalling());
    ASSERT_NEAR(box->GetPosition().y, -1000, 1e-3);
    int fallingFrames = 0;
    for (int frame = 0; frame < 32; ++frame) {
        m_world.Step(kFrame, {});
        box->RefreshHeights();
        // Looked at between the refresh and the update. A fall that the refresh started and the
        // update ended in the same frame would not be visible after the update.
        if (box->IsFalling())
            ++fallingFrames;
        box->Update();
    }
    EXPECT_EQ(fallingFrames, 0);
    EXPECT_NEAR(box->GetPosition().y, -1000, 1e-3);
}

TEST_F(PetTakeableTest, OutsideTheShopJoiningTheLevelChangesNothing)
{
    // The id is -1, as for a bought object. Without the shop state the same call must print
    // nothing, keep that id and leave the keeper's hands empty.
    TestTakeable* object = m_world.Add(new TestTakeable(-1, &m_world.meshLog));
    const std::string printed = Printed([&] { object->OnAddToLevel(m_world.level.GetPtr()); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(object->GetId(), -1);
    EXPECT_EQ(m_world.keeper->GetCarried(), nullptr);
}

// Enters the shop state after the base fixture has set up the world. In this state an object with
// id -1 that joins the level is treated as bought.
class PetTakeableShopTest : public PetTakeableTest {
protected:
    PetTakeableShopTest()
    {
        m_world.Engine()->RegisterEngineState(kShopStateName, new RecordingState(&m_log, "shop"));
        m_world.Engine()->ChangeState(kShopStateName, 1);
    }
    std::vector<std::string> m_log;
};

TEST_F(PetTakeableShopTest, ABoughtObjectTakesTheFirstFreeShopIdAndGoesIntoTheKeepersHands)
{
    // Takes the first id of the shop range, so the bought object has to move on to 7001.
    m_world.Add(new TestGameObject(7000));
    TestTakeable* object = new TestTakeable(-1, &m_world.meshLog);
    // The object is not added through the world, so this pointer keeps it alive for the length of
    // the test.
    SharedPtr<GameObject> held(object);
    const std::string printed = Printed([&] { object->OnAddToLevel(m_world.level.GetPtr()); });
    EXPECT_EQ(printed, "Adding to level, ID is -1\n");
    EXPECT_EQ(object->GetId(), 7001);
    EXPECT_EQ(m_world.keeper->GetCarried(), object);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateCarried);
    // The keeper outlives the test body, while held lets go of the object at its end. Without this
    // the keeper would be left pointing at an object that may be gone.
    m_world.keeper->ForgetObject(object);
}

// A full range gave id 0, and a second such object replaced the first.
TEST_F(PetTakeableShopTest, AFullShopRangeIsAFailureNeverIdZero)
{
    // Fills the whole range, both ends included, which is 1000 ids. The bought object then keeps
    // id -1, is hidden and is not given to the keeper.
    for (int id = 7000; id <= 7999; ++id)
        m_world.Add(new TestGameObject(id));
    TestTakeable* object = new TestTakeable(-1, &m_world.meshLog);
    SharedPtr<GameObject> held(object);
    const std::string printed = Printed([&] { object->OnAddToLevel(m_world.level.GetPtr()); });
    EXPECT_NE(printed.find("No free game object id for a bought item."), std::string::npos) << printed;
    EXPECT_EQ(object->GetId(), -1);
    EXPECT_EQ(object->GetState(), GameObject::kStateHidden);
    EXPECT_EQ(m_world.keeper->GetCarried(), nullptr);
}

// A takeable that counts the room's notices it is given.
class ListeningTakeable : public TestTakeable {
public:
    using TestTakeable::TestTakeable;
    void OnFoodPlaced(PetTakeable* food) override { heard.push_back("food " + std::to_string(food->GetId())); }
    void OnGateChanged(PetTakeable* gate) override { heard.push_back("gate " + std::to_string(gate->GetId())); }
    void HearMusic(PetTakeable* organ) override { heard.push_back("organ " + std::to_string(organ->GetId())); }
    // Each entry holds the kind of notice and the id of the object it is about, in order of
    // arrival, so one comparison covers kind, source and order.
    std::vector<std::string> heard;
};

TEST_F(PetTakeableTest, TheRoomsNoticesReachEveryTakeableOfTheObjectsRoomOnly)
{
    ListeningTakeable* here = m_world.Add(new ListeningTakeable(20, &m_world.meshLog));
    ListeningTakeable* elsewhere = new ListeningTakeable(21, &m_world.meshLog);
    // The room is set before the object joins the level. The other two objects keep their default
    // room, so this one alone must hear nothing.
    elsewhere->SetRoomId(1);
    m_world.level->AddGameObject(SharedPtr<GameObject>(elsewhere));
    TestTakeable* food = AddTakeable(22);
    PetTakeable::TellRoomFoodPlaced(food);
    PetTakeable::TellRoomGateChanged(food);
    PetTakeable::TellRoomOrganPlayed(food);
    EXPECT_EQ(here->heard, (std::vector<std::string>{"food 22", "gate 22", "organ 22"}));
    EXPECT_TRUE(elsewhere->heard.empty());
}

// A level of the level server with two rooms over empty scenery; room 1,
// the last added, is current.
class RoomChangeTest : public PetTakeableTest {
protected:
    RoomChangeTest()
    {
        m_world.Write("light.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
        m_world.Write("empty.comp", "// File version\n11\n\n0\n");
        // The room names the light and the solid written above, so all of them have to exist
        // before the load begins.
        m_world.Write("yard.room", "// File version\n11\n\nlight.lite\nempty.comp\n1\n0\n");
        // The server is a singleton. It is destroyed before use and again in the destructor, so
        // that no level passes from one test to another.
        Singleton<LevelServeOnFly>::Destroy();
        SharedPtr<File> file = MemoryFile(FactoryText("1\nadd_room\n2\nyard.room\nyard.room\n"));
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        // The load runs in steps: 2 means there is more to do and 1 that it has succeeded. The
        // limit of 100 steps turns a load that never ends into a failed check instead of a hanging
        // test.
        int result = 2;
        for (int step = 0; step < 100 && result == 2; ++step)
            result = server->LoadFromFile(file.GetPtr(), "yard.tovu2", 0, false);
        EXPECT_EQ(result, 1);
        m_level = server->GetLevel();
    }
    ~RoomChangeTest() override
    {
        // The game objects go first, then this fixture's hold on the level, and last the server
        // that made it.
        m_world.Engine()->ClearGameObjects();
        m_level = SharedPtr<Level>();
        Singleton<LevelServeOnFly>::Destroy();
    }

    TestTakeable* AddTo(int room, int id)
    {
        TestTakeable* object = new TestTakeable(id, &m_world.meshLog);
        object->SetRoomId(room);
        m_level->AddGameObject(SharedPtr<GameObject>(object));
        // A refresh clears the wish for one, so that every object starts the test with
        // IsHeightsRefreshWanted false and a later true can only come from the pick-up.
        object->RefreshHeights();
        return object;
    }

    SharedPtr<Level> m_level;
};

TEST_F(RoomChangeTest, APickUpTellsTheTakeablesOfTheCurrentRoomToGatherAgain)
{
    ASSERT_TRUE(m_level);
    ASSERT_EQ(m_level->GetRoomId(), 1);
    TestTakeable* here = AddTo(1, 20);
    TestTakeable* other = AddTo(0, 21);
    TestTakeable* picked = AddTo(1, 22);
    EXPECT_FALSE(here->IsHeightsRefreshWanted());
    EXPECT_FALSE(other->IsHeightsRefreshWanted());
    PickUp(picked);
    EXPECT_TRUE(here->IsHeightsRefreshWanted());
    EXPECT_FALSE(other->IsHeightsRefreshWanted());
    // The next refresh gathers and lets the object fall onto what is left.
    here->SetFalling(false);
    here->RefreshHeights();
    EXPECT_FALSE(here->IsHeightsRefreshWanted());
    EXPECT_TRUE(here->IsFalling());
}

class TakeableRecordTest : public PetTakeableTest {
protected:
    TakeableRecordTest() { Singleton<SingleGameObjectFactory>::Instance()->Add("test-comp", &MakeTestComp); }
    // The factory is a singleton and outlives the test, so the entry is overwritten with null.
    ~TakeableRecordTest() override { Singleton<SingleGameObjectFactory>::Instance()->Add("test-comp", nullptr); }

    // The record of a "game_objects" worker for the object.
    static std::string Record(const std::string& typeName, const std::string& body)
    {
        return "40\n" + typeName + "\n0\n" + body + "end\n";
    }
};

// Written exactly as Save writes it, with comment lines and six decimals, because the test
// compares whole texts. The numbers have exact float values, so none of them changes on the way.
const char* const kCompBody = "// Translation x, y, z\n1.500000\n0.000000\n-2.250000\n"
                              "// Rotation x, y, z\n0.000000\n90.000000\n0.000000\n"
                              "// Solid name\nbox.leaf\n";

TEST_F(TakeableRecordTest, ASolidTakeablesRecordReadsBackToTheSameBytes)
{
    LevelWorkerGameObjects worker;
    SharedPtr<File> in = MemoryFile(FactoryText(Record("test-comp", kCompBody)));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    TestComp* loaded = dynamic_cast<TestComp*>(worker.GetGameObject().GetPtr());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->GetOrientation()->GetZ(), -2.25f);
    // The record holds one rotation, that of the object. Loading has to pass it on to the solid,
    // or it would be drawn unturned.
    EXPECT_FLOAT_EQ(loaded->GetSolid()->GetOrientation().GetYRot(), 90);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText(Record("test-comp", kCompBody)));
}

TEST_F(TakeableRecordTest, EveryRefusalNamesTheRecord)
{
    const struct {
        std::string body;
        const char* message;
    } kCases[] = {
        {"// Translation x, y, z\n1\n2\n", "Failed to load PetTakeable OR"},
        {"1\n2\n3\n0\n0\n0\nmissing.leaf\n", "Failed to load game object."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        LevelWorkerGameObjects worker;
        ExpectLoadRefused(Record("test-comp", c.body), c.message, [&](File* file) { return worker.Load(file); });
    }
    // The solid's line is the last of the file.
    LevelWorkerGameObjects worker;
    // Built without Record(), whose closing "end" would otherwise be read as the solid's name.
    ExpectLoadRefused("40\ntest-comp\n0\n1\n2\n3\n0\n0\n0\n", "Expected solid name",
                      [&](File* file) { return worker.Load(file); });
}

}
}
