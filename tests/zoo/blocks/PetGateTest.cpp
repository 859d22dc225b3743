#include "zoo/blocks/PetGate.h"

#include "engine/messages/Message.h"
#include "scene/solids/SolidComponent.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "zoo/camera/PetCamera.h"
#include "tests/support/LoadRefusal.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kGateId = 7200;
// Both ids matter to the camera test: the camera is registered under this one, while the gate's id
// comes back as the code of the message that turns the camera to it.
constexpr int kCameraId = 900;

// The zoo camera, writing each message it receives as "name:code@time".
class RecordingCamera : public PetCamera {
public:
    // The log is borrowed, not owned, so it has to be alive whenever a message reaches the camera.
    explicit RecordingCamera(std::vector<std::string>* log) : m_log(log) {}
    void ReceiveMessage(Message* message) override
    {
        char time[16];
        std::snprintf(time, sizeof time, "%.2f", Singleton<SingleEngine>::Instance()->GetElapsedTime());
        m_log->push_back(message->GetName() + ":" + std::to_string(message->GetCode()) + "@" + time);
    }

private:
    std::vector<std::string>* m_log;
};

// The zoo-play state with one player screen and its camera.
class ZooState : public EsSplitScreen {
public:
    void AddScreenWith(Camera* camera)
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    // Left empty so that the engine can be updated in this state without a scene to draw.
    void DrawPlayerScene() override {}
};

std::string GateRecord(const std::string& solid, int locked, float yRotation = 0)
{
    // A gate's record is a block's record with two more entries, the lock's solid and the locked
    // flag, in that order. The load refusals below cut it off at each of them.
    return BlockRecord(0, 0, 0, yRotation, solid) + "// Lock solid name\nlock.comp\n// Locked flag\n" +
           std::to_string(locked) + "\n";
}

// The keeper's sphere (radius 0.4, 0.9 above his feet) meets the shut
// door's (radius about 0.67 around (0, 0.5, 0)) while he stands less than
// 1 from the door's middle in the ground plane; the door swung open
// has moved its sphere half a unit to the side he is not on.
class PetGateTest : public testing::Test {
protected:
    PetGate* AddGate(int locked = 0, const std::string& solid = "gate.comp", float yRotation = 0)
    {
        // The id is the same on each call, so a test that wants a second gate from here first
        // erases the one before.
        return m_zoo.Add<PetGate>(kGateId, GateRecord(solid, locked, yRotation));
    }

    float DoorAngle(PetGate* gate) { return gate->GetDoor()->GetOrientation().GetYRot(); }

    int Creaks() const
    {
        const std::vector<std::string>& played = m_zoo.world.Played();
        // Counts from the start of the world, so within a test the number only grows: 1 after the
        // opening, 2 after the closing that follows.
        return static_cast<int>(std::count(played.begin(), played.end(), "doorcreak.wav"));
    }

    BlockWorld m_zoo;
};

TEST_F(PetGateTest, TheSwingDiesAwayFromNinetyDegreesFasterAndFaster)
{
    PetGate* gate = AddGate();
    ASSERT_NE(gate, nullptr);
    // The degrees are what is left of the swing, measured from the angle it ends at. They pass
    // through zero between the 10th and 16th call, which is the door swinging beyond its end, and
    // by the 38th only about a quarter of a degree remains.
    const struct {
        int calls;
        float degrees;
    } kCases[] = {{1, 87.65357f}, {4, 79.99594f}, {10, 47.26163f}, {16, -21.84771f}, {32, -2.18250f},
                  {38, 0.26419f}};
    int calls = 0;
    for (const auto& c : kCases) {
        float angle = 0;
        // The call count carries over from case to case, so the second case adds three calls to
        // the first one's single call. The counts in the table must therefore rise.
        for (; calls < c.calls; ++calls) {
            m_zoo.world.Step(kBlockFrame, {});
            angle = gate->GetSwingAngle();
        }
        EXPECT_NEAR(angle, c.degrees, 2e-4f) << c.calls;
    }
}

TEST_F(PetGateTest, TheDoorSwingsAwayFromTheKeeperPastItsEndAndSettlesExactlyOnIt)
{
    PetGate* gate = AddGate();
    ASSERT_NE(gate, nullptr);
    // In the gate: his sphere meets the door's both shut and swung open
    // (the open door's sphere is centred near (-0.45, 0.5, -0.45)).
    m_zoo.PlaceKeeper(-0.1f, 0, 0.3f);
    m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpening);
    EXPECT_EQ(gate->GetOpenAngle(), 90);
    EXPECT_EQ(Creaks(), 1);
    float widest = 0;
    // The limit of 40 frames turns a door that never settles into a failed check on its state
    // instead of an endless loop.
    for (int frame = 0; frame < 40 && gate->GetSwingState() == PetGate::kOpening; ++frame) {
        m_zoo.Frame({gate});
        widest = std::max(widest, DoorAngle(gate));
    }
    EXPECT_GT(widest, 100);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    // An exact comparison: when the swing ends, the angle is set to 90 itself, although the swing
    // only ever comes near to it.
    EXPECT_EQ(DoorAngle(gate), 90);
    // Swung open, the door reaches along z.
    EXPECT_GT(gate->GetCollisionVolume()->GetBox().GetZMax() - gate->GetCollisionVolume()->GetBox().GetZMin(), 0.8f);
    // Open while the keeper stands in it.
    for (int frame = 0; frame < 64; ++frame)
        m_zoo.Frame({gate});
    // Standing in the open gate for 64 frames must neither close it nor start it again; a restart
    // would show as another creak.
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    EXPECT_EQ(Creaks(), 1);
    // He leaves: it closes behind him with a creak.
    m_zoo.PlaceKeeper(0, 0, 4);
    m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosing);
    EXPECT_EQ(Creaks(), 2);
    for (int frame = 0; frame < 40 && gate->GetSwingState() == PetGate::kClosing; ++frame)
        m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(DoorAngle(gate), 0);

    // From the other side the door swings the other way.
    m_zoo.PlaceKeeper(-0.1f, 0, -0.6f);
    m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpening);
    EXPECT_EQ(gate->GetOpenAngle(), -90);
}

TEST_F(PetGateTest, TheSwingDirectionFollowsTheGatesQuarterTurn)
{
    // Rotations a full turn apart must agree: -90 stands for 270 and -270 for 90, so the keeper at
    // x 2 gives -1 for both -90 and 270. The small offset on the other axis changes its sign
    // between cases to show that it has no say.
    const struct {
        float yRotation;
        float keeperX, keeperZ;
        float direction;
    } kCases[] = {
        // Across x (wider in x), quarters 2 and 0: by the side in z.
        {0, 0.1f, 2, 1}, {0, 0.1f, -2, -1}, {180, 0.1f, 2, 1}, {180, -0.1f, -2, -1},
        // Across z, quarters 3 and 1: by the side in x.
        {90, 2, 0.1f, -1}, {90, -2, 0.1f, 1}, {270, 2, -0.1f, -1}, {270, -2, 0.1f, 1}, {-90, 2, 0, -1},
        {-270, -2, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.yRotation) + " " + std::to_string(c.keeperX) + " " + std::to_string(c.keeperZ));
        PetGate* gate = AddGate(0, "gate.comp", c.yRotation);
        ASSERT_NE(gate, nullptr);
        m_zoo.PlaceKeeper(c.keeperX, 0, c.keeperZ);
        EXPECT_EQ(gate->GetSwingDirection(), c.direction);
        m_zoo.world.Engine()->EraseGameObject(kGateId);
    }
    // A record may hold any angle.
    PetGate* odd = AddGate(0, "gate.comp", 7.7e30f);
    ASSERT_NE(odd, nullptr);
    m_zoo.PlaceKeeper(0, 0, 2);
    EXPECT_EQ(std::fabs(odd->GetSwingDirection()), 1);
}

TEST_F(PetGateTest, UnlockingShowsTheGateWithTheCameraAndLockingKeepsItShut)
{
    std::vector<std::string> log;
    ZooState* zoo = new ZooState;
    m_zoo.world.Engine()->RegisterEngineState(kZooPlayStateName, zoo);
    m_zoo.world.Engine()->ChangeState(kZooPlayStateName, 1);
    RecordingCamera* camera = new RecordingCamera(&log);
    camera->SetId(kCameraId);
    m_zoo.world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(camera));
    zoo->AddScreenWith(camera);

    PetGate* gate = AddGate(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsLocked());
    gate->SetState(PetGate::kCodeUnlock);
    EXPECT_FALSE(gate->IsLocked());
    // The run has to last beyond the second message. The camera goes to the gate about one second
    // after the unlocking and returns to the player two seconds later.
    for (int frame = 0; frame < 130; ++frame) {
        m_zoo.world.Step(kBlockFrame, {});
        m_zoo.world.Engine()->Update();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"cam to gate:7200@1.03", "cam to player:1@3.03"}));
    gate->SetState(PetGate::kCodeLock);
    EXPECT_TRUE(gate->IsLocked());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PetGateTest, ALockedGateShowsItsHintOnceNeverSwingsAndIsNeverAtHand)
{
    // Activated so that the lock alone can be what keeps the gate from being at hand; the same
    // gate is at hand right after it is unlocked.
    PetTakeable::ActivateType("gate.comp");
    PetGate* gate = AddGate(1);
    ASSERT_NE(gate, nullptr);
    // At 0.9 from the door's middle the spheres do meet, so an unlocked gate would open here. The
    // 160 collisions must also bring up the hint just once.
    m_zoo.PlaceKeeper(0, 0, 0.9f);
    for (int frame = 0; frame < 160; ++frame) {
        gate->OnPlayerCollision(m_zoo.keeper);
        m_zoo.Frame({gate});
        ASSERT_EQ(gate->GetSwingState(), PetGate::kClosed);
    }
    EXPECT_EQ(DoorAngle(gate), 0);
    EXPECT_EQ(m_zoo.keeper->GetObjectAtHand(), nullptr);
    EXPECT_EQ(Creaks(), 0);
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts(), std::vector<std::string>{"This gate is locked for now."});
    // Unlocked, it is at hand and opens.
    gate->SetState(PetGate::kCodeUnlock);
    gate->OnPlayerCollision(m_zoo.keeper);
    EXPECT_EQ(m_zoo.keeper->GetObjectAtHand(), gate);
    m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpening);
}

TEST_F(PetGateTest, ACarriedOrPositionedGateClosesAndDoesNotOpen)
{
    PetGate* gate = AddGate();
    ASSERT_NE(gate, nullptr);
    m_zoo.PlaceKeeper(0, 0, 0.6f);
    for (int frame = 0; frame < 10; ++frame)
        m_zoo.Frame({gate});
    ASSERT_EQ(gate->GetSwingState(), PetGate::kOpening);
    m_zoo.keeper->SetClickedObject(gate);
    m_zoo.keeper->SetPositionMode(true);
    // The keeper has not moved and still touches the door, so it is being positioned that closes
    // it. The 48 frames leave time for a whole swing.
    for (int frame = 0; frame < 48; ++frame)
        m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(DoorAngle(gate), 0);
    m_zoo.keeper->SetPositionMode(false);
    m_zoo.keeper->SetClickedObject(nullptr);
    // Carried, it takes the keeper's sphere along but stays shut.
    m_zoo.Carry(gate);
    for (int frame = 0; frame < 10; ++frame)
        m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
}

TEST_F(PetGateTest, WithoutAKeeperAnOpenGateCloses)
{
    PetGate* gate = AddGate();
    ASSERT_NE(gate, nullptr);
    m_zoo.PlaceKeeper(0, 0, 0.3f);
    for (int frame = 0; frame < 48; ++frame)
        m_zoo.Frame({gate});
    ASSERT_EQ(gate->GetSwingState(), PetGate::kOpen);
    // Once the player is gone the gate must treat the doorway as empty. Keeping its last state
    // would leave it open for good.
    m_zoo.world.Engine()->EraseGameObject(PetPlayer::kPlayerId);
    for (int frame = 0; frame < 48; ++frame)
        m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
}

TEST_F(PetGateTest, AGateWithoutADoorStandsAsAFence)
{
    PetGate* gate = nullptr;
    // The warning is printed while the record loads, so the loading itself runs inside the
    // capture, and the gate comes out through the captured variable.
    const std::string printed = Printed([&] { gate = AddGate(0, "doorless.comp"); });
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(printed.find("The gate's solid has no door, so the gate stands as a fence: doorless.comp"),
              std::string::npos)
        << printed;
    // With no door to ask, DoorAngle cannot be used in this test; the state and the creaks have to
    // show that nothing swings.
    EXPECT_EQ(gate->GetDoor(), nullptr);
    m_zoo.PlaceKeeper(0, 0, 1);
    for (int frame = 0; frame < 48; ++frame)
        m_zoo.Frame({gate});
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(Creaks(), 0);
    // Carried and put down like any fence.
    m_zoo.Carry(gate);
    gate->Drop();
    EXPECT_EQ(gate->GetState(), PetTakeable::kStateDropped);
}

TEST_F(PetGateTest, AGateRecordReadsBackToTheSameBytesAndEveryRefusalNamesItsFault)
{
    const std::string record = GateRecord("gate.comp", 1, 90);
    PetGate* gate = m_zoo.Add<PetGate>(kGateId, record);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsLocked());
    EXPECT_EQ(gate->GetActivationType(), "gate.comp");
    EXPECT_EQ(gate->GetDisplayName(), "gate");
    EXPECT_EQ(gate->GetSellPrice(), 20);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(gate->Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText(record));
    // Any number but 0 locks.
    PetGate* other = m_zoo.Add<PetGate>(kGateId + 1, GateRecord("gate.comp", 7));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsLocked());

    const std::string block = BlockRecord(0, 0, 0, 0, "gate.comp");
    const struct {
        std::string body;
        const char* message;
    } kCases[] = {
        {block, "Expected gate lock solid name"},
        {block + "missing.comp\n0\n", "Bad gate lock solid"},
        {block + "lock.comp\n", "Expected gate locked flag"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        // Each refusal starts from an untouched gate. The block part of all three bodies is valid,
        // so the fault lies in the gate's own two entries.
        PetGate refused;
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return refused.Load(file); });
    }
}

TEST_F(PetGateTest, PositioningAGateCountsStatisticFour)
{
    PetGate* gate = AddGate();
    ASSERT_NE(gate, nullptr);
    // Five calls must give five in the gates' own count and leave the fences' at zero, even though
    // a gate can stand as a fence.
    for (int i = 0; i < 5; ++i)
        gate->SetMoved();
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatGatesMoved), 5);
    EXPECT_EQ(m_zoo.world.info->GetStat(kStatFencesMoved), 0);
}

}
}
