#include "zoo/player/PetPlayer.h"

#include "foundation/render/TovuGL.h"
#include "gui/commands/SingleGuiCommandHandler.h"
#include "zoo/commands/PositionCommand.h"
#include "tests/support/TovuGLRecorder.h"
#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class PetPlayerTest : public testing::Test {
protected:
    // Frames until the keeper stops walking, at most limit; how many ran.
    int WalkUntilStopped(int limit = 400)
    {
        int frames = 0;
        while (m_zoo.keeper->IsWalking() && frames < limit) {
            m_zoo.Frame();
            ++frames;
        }
        return frames;
    }

    KeeperWorld m_zoo;
    PetPlayer* m_keeper = m_zoo.keeper;
    Hud* m_hud = m_zoo.world.GetHud();
};

// Ten units away along (0.6, 0.8). The first frame only sets the speed and
// the heading; each frame after it walks 4 x 1/32 = 0.125, so 40 steps make
// 5 units, and the 77th step leaves 10 - 9.625 = 0.375 to go, the first
// distance below 0.5.
TEST_F(PetPlayerTest, WalksAtFourToTheClickedPointAndStopsWithinHalfAUnitWhateverItsHeight)
{
    for (float height : {0.0f, 3.0f, -5.0f}) {
        SCOPED_TRACE(height);
        KeeperWorld::Place(m_keeper, 0, 0, 0);
        m_keeper->ClickAt(VertexBase(6, height, 8), nullptr);
        EXPECT_TRUE(m_keeper->IsWalking());
        for (int frame = 0; frame < 41; ++frame)
            m_zoo.Frame();
        EXPECT_FLOAT_EQ(m_keeper->GetForwardVel(), 4);
        EXPECT_NEAR(m_keeper->GetPosition().x, 3, 1e-3);
        EXPECT_NEAR(m_keeper->GetPosition().z, 4, 1e-3);
        EXPECT_NEAR(m_keeper->GetPosition().y, 0, 1e-4);
        EXPECT_NEAR(m_keeper->GetHeading(), 36.8699f, 1e-3);

        EXPECT_EQ(WalkUntilStopped(), 37);
        EXPECT_NEAR(m_zoo.GroundDistanceTo(6, 8), 0.375f, 1e-3);
        EXPECT_FLOAT_EQ(m_keeper->GetForwardVel(), 0);
        EXPECT_FALSE(m_keeper->IsMouseDown());
        // Standing, it stays.
        for (int frame = 0; frame < 10; ++frame)
            m_zoo.Frame();
        EXPECT_NEAR(m_zoo.GroundDistanceTo(6, 8), 0.375f, 1e-3);
    }
}

// The play area ends at z = 12: a keeper sent beyond it gets stuck there
// and stops, far from the point, with the mouse button taken as released.
TEST_F(PetPlayerTest, StopsWhenStuck)
{
    KeeperWorld::Place(m_keeper, 0, 0, 10);
    m_keeper->SetMouseDown(true);
    int frames = 0;
    for (; frames < 200 && (frames == 0 || m_keeper->IsWalking()); ++frames) {
        // The state clicks every frame while the button is held.
        if (m_keeper->IsMouseDown())
            m_keeper->ClickAt(VertexBase(0, 0, 20), nullptr);
        m_zoo.Frame();
    }
    EXPECT_LT(frames, 40);
    EXPECT_FALSE(m_keeper->IsWalking());
    EXPECT_FALSE(m_keeper->IsMouseDown());
    EXPECT_FLOAT_EQ(m_keeper->GetForwardVel(), 0);
    EXPECT_NEAR(m_keeper->GetPosition().z, 12, 1e-3);
    EXPECT_NEAR(m_zoo.GroundDistanceTo(0, 20), 8, 1e-3);
}

TEST_F(PetPlayerTest, AReleasedClickKeepsTheKeeperWalkingToTheLastPoint)
{
    TestTakeable* clicked = m_zoo.AddTakeable(20, 4, 0, 0);
    m_keeper->SetMouseDown(true);
    m_keeper->ClickAt(VertexBase(4, 0, 0), clicked);
    EXPECT_EQ(m_keeper->GetClickedObject(), clicked);
    m_zoo.Frame();
    EXPECT_EQ(m_keeper->GetClickedObject(), clicked);
    m_keeper->SetMouseDown(false);
    m_zoo.Frame();
    EXPECT_EQ(m_keeper->GetClickedObject(), nullptr);
    EXPECT_TRUE(m_keeper->IsWalking());
    WalkUntilStopped();
    EXPECT_LT(m_zoo.GroundDistanceTo(4, 0), 0.5f);
}

// The object's sphere has the radius 0.8: walking along +x at 0.125 a
// frame from the object's place, the keeper is 1.75 away after 15 frames
// and keeps it, and 1.875 away after 16, beyond 0.8 + 1.0.
TEST_F(PetPlayerTest, TheObjectAtHandIsForgottenBeyondItsRadiusPlusOneAndNeverWhileStanding)
{
    TestTakeable* object = m_zoo.AddTakeable(20, 0, 0, 0);
    object->OnPlayerCollision(m_keeper);
    ASSERT_EQ(m_keeper->GetObjectAtHand(), object);
    ASSERT_FLOAT_EQ(object->GetBoundingSphere()->GetRadius(), 0.8f);
    m_keeper->ClickAt(VertexBase(10, 0, 0), nullptr);
    for (int frame = 0; frame < 15; ++frame)
        m_zoo.Frame();
    EXPECT_NEAR(m_keeper->GetPosition().x, 1.75f, 1e-4);
    EXPECT_EQ(m_keeper->GetObjectAtHand(), object);
    EXPECT_TRUE(m_hud->IsShown(0));
    m_zoo.Frame();
    EXPECT_EQ(m_keeper->GetObjectAtHand(), nullptr);
    EXPECT_FALSE(m_hud->IsShown(0));

    // Standing, however far the object goes.
    WalkUntilStopped();
    TestTakeable* other = m_zoo.AddTakeable(21, m_keeper->GetPosition().x, 0, 0);
    other->OnPlayerCollision(m_keeper);
    ASSERT_EQ(m_keeper->GetObjectAtHand(), other);
    KeeperWorld::Place(other, 30, 0, -15);
    for (int frame = 0; frame < 20; ++frame)
        m_zoo.Frame();
    EXPECT_EQ(m_keeper->GetObjectAtHand(), other);
}

TEST_F(PetPlayerTest, OfTwoObjectsTouchedTheNearerIsAtHandAndOnATieTheFirstStays)
{
    const struct {
        const char* name;
        VertexBase first, second;
        bool isSecondAtHand;
    } kCases[] = {
        {"second nearer", VertexBase(1, 0, 0), VertexBase(0.5f, 0, 0), true},
        {"second farther", VertexBase(0.5f, 0, 0), VertexBase(1, 0, 0), false},
        {"tie", VertexBase(0.6f, 0, 0), VertexBase(0, 0, -0.6f), false},
    };
    int id = 20;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_keeper->SetObjectAtHand(nullptr);
        TestTakeable* first = m_zoo.AddTakeable(id++, c.first.x, c.first.y, c.first.z);
        TestTakeable* second = m_zoo.AddTakeable(id++, c.second.x, c.second.y, c.second.z);
        first->OnPlayerCollision(m_keeper);
        second->OnPlayerCollision(m_keeper);
        EXPECT_EQ(m_keeper->GetObjectAtHand(), c.isSecondAtHand ? second : first);
    }
}

// The renderer's calls while the keeper draws; the recorder stays the
// renderer until the engine of the test goes.
std::vector<std::string> DrawnCalls(PetPlayer* keeper)
{
    SharedPtr<TovuGLRecorder> recorder = TovuGLRecorder::Install();
    keeper->Draw();
    return recorder->Calls();
}

bool HasCall(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(PetPlayerTest, TheArrowShowsOverAnActivatedObjectAtHandOnly)
{
    // The arrow is placed at the object's feet and drawn.
    TestTakeable* object = m_zoo.AddTakeable(20, 3, 0, 4);
    object->OnPlayerCollision(m_keeper);
    std::vector<std::string> calls = DrawnCalls(m_keeper);
    const auto placed = std::find(calls.begin(), calls.end(), "Translate(3,0,4)");
    ASSERT_NE(placed, calls.end());
    EXPECT_NE(std::find_if(placed, calls.end(), [](const std::string& call) { return call.rfind("DrawTriList", 0) == 0; }),
              calls.end());

    // A type that is not activated: no arrow, whether it was at hand
    // before or is touched now.
    PetTakeable::ClearActivatedTypes();
    EXPECT_FALSE(HasCall(DrawnCalls(m_keeper), "Translate(3,0,4)"));
    m_keeper->SetObjectAtHand(nullptr);
    object->OnPlayerCollision(m_keeper);
    EXPECT_EQ(m_keeper->GetObjectAtHand(), nullptr);
    EXPECT_FALSE(m_hud->IsShown(0));
    EXPECT_FALSE(HasCall(DrawnCalls(m_keeper), "Translate(3,0,4)"));

    // Carrying something, no arrow either.
    PetTakeable::ActivateType("test-takeable");
    object->OnPlayerCollision(m_keeper);
    ASSERT_EQ(m_keeper->GetObjectAtHand(), object);
    TestTakeable* carried = m_zoo.AddTakeable(21, -2, 0, 1);
    m_keeper->SetCarried(carried);
    EXPECT_FALSE(HasCall(DrawnCalls(m_keeper), "Translate(3,0,4)"));
}

TEST_F(PetPlayerTest, TheDestinationSignFloatsOneAboveTheDestinationWhileWalking)
{
    m_keeper->ClickAt(VertexBase(5, 0.5f, -6), nullptr);
    EXPECT_TRUE(HasCall(DrawnCalls(m_keeper), "Translate(5,1.5,-6)"));
    m_keeper->SetDestination(VertexBase(0.2f, 0, 0.1f));
    WalkUntilStopped();
    EXPECT_FALSE(HasCall(DrawnCalls(m_keeper), "Translate(0.2,1,0.1)"));
}

// The block is placed at (2.3, 0, 1.6) turned 10 degrees; the mouse goes
// to (5.4, 0.7, -3.2); "rotate" turns it to 100 degrees; "done" puts it on
// the grid at (5, 0, -3) turned 90, just dropped, and the keeper stands on
// it, one unit up.
TEST_F(PetPlayerTest, PositionModeMovesTheBlockWithTheMouseRotatesItAndPutsItOnTheGrid)
{
    Singleton<SingleGuiCommandHandler>::Destroy();
    SingleGuiCommandHandler* handler = Singleton<SingleGuiCommandHandler>::Instance();
    BoxTakeable* block = m_zoo.AddBox(30, 2.3f, 0, 1.6f, 10);
    m_keeper->SetForwardVel(4);
    handler->DoCommand(SharedPtr<GuiCommand>(new PositionCommand(block)));
    ASSERT_TRUE(m_keeper->IsPositionMode());
    EXPECT_EQ(m_keeper->GetClickedObject(), block);
    EXPECT_EQ(block->GetState(), PetTakeable::kStateCarried);
    EXPECT_TRUE(block->IsDrawLast());
    EXPECT_FALSE(m_keeper->IsWalking());
    EXPECT_FLOAT_EQ(m_keeper->GetForwardVel(), 0);
    EXPECT_EQ(m_hud->GetText(0), "rotate");
    EXPECT_EQ(m_hud->GetText(1), "done");
    EXPECT_FALSE(m_hud->IsShown(2));

    // A click moves only the destination; the block follows at its height.
    m_keeper->SetMouseDown(true);
    m_keeper->ClickAt(VertexBase(5.4f, 0.7f, -3.2f), nullptr);
    EXPECT_FALSE(m_keeper->IsWalking());
    EXPECT_EQ(m_keeper->GetClickedObject(), block);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 2.3f);
    m_zoo.Frame();
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 5.4f);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetY(), 0);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetZ(), -3.2f);
    EXPECT_FLOAT_EQ(m_keeper->GetPosition().x, 0);
    // Released, the block stays the positioned one.
    m_keeper->SetMouseDown(false);
    m_zoo.Frame();
    EXPECT_EQ(m_keeper->GetClickedObject(), block);

    handler->DoCommand(m_hud->GetCommand(0));
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetYRot(), 100);
    handler->DoCommand(m_hud->GetCommand(1));
    EXPECT_FALSE(m_keeper->IsPositionMode());
    EXPECT_EQ(m_keeper->GetClickedObject(), nullptr);
    EXPECT_EQ(block->GetState(), PetTakeable::kStateDropped);
    EXPECT_FALSE(block->IsDrawLast());
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 5);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetZ(), -3);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetYRot(), 90);
    EXPECT_FLOAT_EQ(m_keeper->GetPosition().y, 1);
    EXPECT_FALSE(m_hud->IsShown(0));
    EXPECT_FALSE(m_hud->IsShown(1));
    // None of it went into the undo history.
    EXPECT_TRUE(handler->GetHistory().empty());
    Singleton<SingleGuiCommandHandler>::Destroy();

    // Without a clicked object, rotating does nothing and leaving changes
    // nothing but the mode.
    m_keeper->RotateClickedObject();
    m_keeper->SetPositionMode(false);
    EXPECT_FLOAT_EQ(m_keeper->GetPosition().y, 1);
}

// An object without collision polygons has an empty box, whose height is
// negative: it lifts nobody (and never lowers the keeper).
TEST_F(PetPlayerTest, PuttingDownAnObjectWithoutAVolumeLeavesTheKeeperWhereItIs)
{
    TestTakeable* object = m_zoo.AddTakeable(20, 2, 0, 2);
    ASSERT_EQ(object->CollisionVolume().GetNumHeightPolys(), 0);
    m_keeper->SetClickedObject(object);
    m_keeper->SetPositionMode(true);
    m_keeper->SetPositionMode(false);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateDropped);
    EXPECT_FLOAT_EQ(m_keeper->GetPosition().y, 0);
}

TEST_F(PetPlayerTest, EnteringARoomWalksOnTwoUnitsOnlyWhenMoving)
{
    const struct {
        float speed;
        bool isWalking;
        VertexBase destination;
    } kCases[] = {
        // Heading 90 is +x.
        {4, true, VertexBase(3, 0, 2)},
        {0, false, VertexBase(7, 0, 7)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.speed);
        KeeperWorld::Place(m_keeper, 1, 0, 2);
        m_keeper->SetDestination(VertexBase(7, 0, 7));
        m_keeper->SetHeading(90);
        m_keeper->SetForwardVel(c.speed);
        m_keeper->SetMouseDown(true);
        TestTakeable* object = m_zoo.AddTakeable(20, 1, 0, 2.5f);
        object->OnPlayerCollision(m_keeper);
        m_keeper->OnRoomEntry();
        EXPECT_EQ(m_keeper->IsWalking(), c.isWalking);
        EXPECT_NEAR(m_keeper->GetDestination().x, c.destination.x, 1e-5);
        EXPECT_NEAR(m_keeper->GetDestination().z, c.destination.z, 1e-5);
        EXPECT_FLOAT_EQ(m_keeper->GetAcceleration(), -4);
        EXPECT_FALSE(m_keeper->IsMouseDown());
        EXPECT_EQ(m_keeper->GetObjectAtHand(), nullptr);
        EXPECT_FALSE(m_hud->IsShown(0));
        m_zoo.world.Engine()->EraseGameObject(20);
    }
}

TEST_F(PetPlayerTest, AWalkingKeeperPassesThroughHatchedPetsButNotEggs)
{
    Pet* egg = m_zoo.world.AddPet(40, 0.3f, 0, 0);
    Pet* pet = m_zoo.world.AddPet(41, -0.3f, 0, 0);
    pet->Hatch();
    ASSERT_TRUE(egg->IsEgg());
    ASSERT_FALSE(pet->IsEgg());
    // A floor at 0.5 in each: what the keeper would step onto.
    AddFloorSquare(egg->CollisionVolume(), 0, 1, -0.5f, 0.5f, 0.5f);
    AddFloorSquare(pet->CollisionVolume(), -1, 0, -0.5f, 0.5f, 0.5f);
    const int groundFloors = 2;
    m_keeper->RefreshHeights();
    EXPECT_EQ(m_keeper->GetHeights()->GetNumHeightPolys(), groundFloors + 4);
    m_keeper->SetDestination(VertexBase(5, 0, 0));
    m_keeper->RefreshHeights();
    EXPECT_EQ(m_keeper->GetHeights()->GetNumHeightPolys(), groundFloors + 2);
}

}
}
