/*
 * Drives single pet behaviours by switching a pet to one by name, stepping a test world in frames
 * of 1/32 second and checking what the behaviour leaves behind. Two signs carry the results: the
 * pet's pending decision, with the delay left on "pet-ai-decide", and the messages that a
 * recording camera receives. The fixture makes that camera part of a running zoo play state before
 * a test body starts. The egg tests build on the same fixture and also replace one text of the
 * string table, which outlives a single test and so has to be put back.
 */
#include "zoo/behaviours/PetAi.h"

#include "foundation/files/Localise.h"
#include "engine/messages/Message.h"
#include "world/cameras/SimpleCamera.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A power of two, so frame times add up without rounding: 160 frames are exactly 5 seconds. The
// tests that look one frame before and after a limit rely on this.
constexpr float kFrame = 1.0f / 32;
constexpr int kPetId = 5000;
constexpr int kCameraId = 900;

// The zoo camera: it writes each message it receives as "<name> <code>".
class MessageCamera : public SimpleCamera {
public:
    explicit MessageCamera(std::vector<std::string>* log) : m_log(log) { SetId(kCameraId); }
    void ReceiveMessage(Message* message) override
    {
        m_log->push_back(message->GetName() + " " + std::to_string(message->GetCode()));
    }

private:
    // Not owned; it points at the fixture's m_heard.
    std::vector<std::string>* m_log;
};

// The running zoo: one player screen seen through the message camera.
class ZooPlayState : public EsSplitScreen {
public:
    explicit ZooPlayState(Camera* camera)
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    // Nothing is drawn; the state is only needed for its screen and the camera on it.
    void DrawPlayerScene() override {}
};

// The task the maker below hands out.
SharedPtr<GameObject> s_task;

// The signature has no place for the task, so it comes from s_task, which a test must fill before
// the pet asks.
SharedPtr<GameObject> GiveTask(Pet*)
{
    return s_task;
}

// Sets up a zoo whose current state has the message camera on its player screen, so camera calls
// made by a behaviour end up in m_heard.
class PetAiTest : public testing::Test {
protected:
    PetAiTest()
    {
        m_camera = new MessageCamera(&m_heard);
        // The shared pointer made here takes ownership, and m_camera stays a plain pointer for the
        // tests to use. The play state below is given the same camera.
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(m_camera));
        m_world.Engine()->RegisterEngineState(kZooPlayStateName, new ZooPlayState(m_camera));
        m_world.Engine()->ChangeState(kZooPlayStateName, 1);
    }
    ~PetAiTest() override
    {
        // The maker and s_task live outside the fixture and would carry over into the next test.
        // They are cleared here while m_world still exists, since members are destroyed after this
        // body.
        SetPetTaskMaker(nullptr);
        s_task = SharedPtr<GameObject>();
    }

    // Returns a pet that has hatched and run one update, so that a pending decision seen later
    // comes from the behaviour under test. A pet straight from m_world.AddPet is still an egg.
    Pet* AddHatched(int id, float x = 0, float y = 0, float z = 0, bool isCarnivore = false)
    {
        Pet* pet = m_world.AddPet(id, x, y, z, isCarnivore);
        pet->SetStage(1);
        pet->Hatch();
        // The hatching's decision.
        pet->Update();
        return pet;
    }

    // Frames of the pet until the time has passed; engine messages due by
    // then are delivered.
    void Run(Pet* pet, float seconds)
    {
        // Rounds to the nearest whole frame: 5 seconds give 160 frames, and 1.5 seconds plus
        // kFrame give 49.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            m_world.Step(kFrame, {pet});
            m_world.Engine()->Update();
        }
    }

    // Null when the pet's current behaviour is not a T, which is how the tests tell one phase from
    // the next. Ask again after a switch, because an earlier result still refers to the old
    // behaviour.
    template <class T>
    T* Current(Pet* pet)
    {
        return dynamic_cast<T*>(pet->GetBehaviour());
    }

    ZooTestWorld m_world;
    MessageCamera* m_camera = nullptr;
    std::vector<std::string> m_heard;
};

TEST_F(PetAiTest, AfterEatingThePetStandsFiveSecondsThenDecidesForTwo)
{
    Pet* pet = AddHatched(kPetId);
    TestTakeable* food = m_world.Add(new TestTakeable(100, &m_world.meshLog));
    pet->SwitchBehaviour("pet-ai-eat", food);
    ASSERT_NE(Current<PetAiEat>(pet), nullptr);
    EXPECT_TRUE(pet->IsEating());
    // The food is gone as soon as the behaviour starts, before a single frame has run.
    EXPECT_EQ(food->GetState(), GameObject::kStateHidden);
    // A herbivore's meal does not call the camera.
    EXPECT_TRUE(m_heard.empty());

    // The limit has to be passed, not just reached: after 160 frames the pet still eats, the 161st
    // asks for a decision and the 162nd switches to deciding.
    Run(pet, 5.0f);
    EXPECT_NE(Current<PetAiEat>(pet), nullptr);
    EXPECT_FALSE(pet->IsDecisionPending());
    Run(pet, kFrame);
    EXPECT_TRUE(pet->IsDecisionPending());
    Run(pet, kFrame);
    PetAiDecide* decide = Current<PetAiDecide>(pet);
    ASSERT_NE(decide, nullptr);
    EXPECT_FALSE(pet->IsEating());
    EXPECT_FLOAT_EQ(decide->GetDelay(), 2.0f);
    // The delay of 2 seconds is 64 frames, so 63 are not enough and the next one makes the
    // decision due.
    Run(pet, 2.0f - kFrame);
    EXPECT_FALSE(decide->IsDue());
    Run(pet, kFrame);
    EXPECT_TRUE(decide->IsDue());
}

TEST_F(PetAiTest, ADinosaursMealCallsTheCameraToItAndBackToTheKeeperAfterThreeSeconds)
{
    Pet* prey = AddHatched(kPetId, 2, 0, 0);
    Pet* dino = AddHatched(kPetId + 1, 0, 0, 0, true);
    dino->SwitchBehaviour("pet-ai-eat", prey);
    // The camera is called at the switch itself, with the id of the eater as the code: 5000 + 1.
    EXPECT_EQ(m_heard, std::vector<std::string>{"cam to dino 5001"});
    EXPECT_EQ(prey->GetState(), GameObject::kStateHidden);
    Run(dino, 3.0f);
    EXPECT_EQ(m_heard, std::vector<std::string>{"cam to dino 5001"});
    // The call back to the player is a delayed message. After 96 frames, exactly 3 seconds, it has
    // not arrived; two more frames are allowed for its delivery.
    Run(dino, 2 * kFrame);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"cam to dino 5001", "cam to player 1"}));
}

// The chase switched to eating whatever pet it reached: an egg, or the
// herbivore the keeper carried.
TEST_F(PetAiTest, ADinosaurReachingAnEggOrAPetInTheKeepersHandsDecidesAgainInsteadOfEating)
{
    Pet* dino = AddHatched(kPetId, 0, 0, 0, true);
    Pet* egg = m_world.AddPet(kPetId + 1, 1, 0, 0);
    Pet* carried = AddHatched(kPetId + 2, 0, 0, 1);
    m_world.keeper->SetCarried(carried);
    ASSERT_EQ(carried->GetState(), PetTakeable::kStateCarried);
    for (Pet* prey : {egg, carried}) {
        SCOPED_TRACE(prey->GetId());
        // The egg and the carried pet are in different states, so each is compared with its own
        // state from before the attempt.
        const int state = prey->GetState();
        dino->SwitchBehaviour("pet-ai-eat", prey);
        EXPECT_EQ(prey->GetState(), state);
        EXPECT_EQ(dino->GetPetsEaten(), 0);
        EXPECT_TRUE(dino->IsDecisionPending());
        EXPECT_TRUE(m_heard.empty());
    }
    EXPECT_EQ(m_world.keeper->GetCarried(), carried);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 1);
}

TEST_F(PetAiTest, WithNoTaskToSetThePetDecidesAgainAfterThreeSecondsAndWaitsForTheNext)
{
    Pet* pet = AddHatched(kPetId);
    // The task time comes from the real clock and not from the engine's time, so it is checked to
    // lie between two readings taken around the switch.
    const uint32_t before = Time::Now().ToSeconds();
    pet->SwitchBehaviour("pet-ai-set-task", nullptr);
    EXPECT_TRUE(pet->IsDecisionPending());
    // The decision is only pending and "pet-ai-decide" is not yet the current behaviour, so it is
    // fetched by name to read the delay already set on it.
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetNamedBehaviour("pet-ai-decide").GetPtr());
    EXPECT_FLOAT_EQ(decide->GetDelay(), 3.0f);
    EXPECT_FALSE(pet->GetTask());
    EXPECT_GE(pet->GetLastTaskTime().ToSeconds(), before);
    EXPECT_LE(pet->GetLastTaskTime().ToSeconds(), Time::Now().ToSeconds());
    // The next task waits for "pet-task-between-time" (45 s), the keeper
    // standing by or not.
    EXPECT_FALSE(pet->CanSetTask());
}

TEST_F(PetAiTest, ASetTaskTurnsThePetToTheKeeperAndDecidesAfterFourSeconds)
{
    Pet* pet = AddHatched(kPetId, 0, 0, 0);
    Orientation keeper;
    keeper.SetVertex(VertexBase(2, 0, 0));
    m_world.keeper->SetOrientation(keeper);
    s_task = SharedPtr<GameObject>(new TestGameObject(30000, "task"));
    m_world.Engine()->AddGameObject(0, 0, s_task);
    // The maker has to be in place before the switch, because the behaviour asks for the task as
    // it starts.
    SetPetTaskMaker(&GiveTask);
    pet->SwitchBehaviour("pet-ai-set-task", nullptr);
    EXPECT_EQ(pet->GetTask().GetPtr(), s_task.GetPtr());
    // Heading 0 looks along +z, so a keeper at (2, 0, 0) seen from the origin is at 90 degrees.
    EXPECT_FLOAT_EQ(pet->GetHeadingInterpolator().GetTarget(), 90);
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetNamedBehaviour("pet-ai-decide").GetPtr());
    EXPECT_FLOAT_EQ(decide->GetDelay(), 4.0f);
    // While it is open the pet sets no other; a task that left the game is
    // not open.
    EXPECT_FALSE(pet->CanSetTask());
    // s_task still holds the object, so the pet's empty answer depends on the task having left the
    // engine and not on its destruction.
    m_world.Engine()->EraseGameObject(30000);
    EXPECT_FALSE(pet->GetTask());
}

TEST_F(PetAiTest, ANewPetWaitsForItsFirstTaskAndAsksOnlyAKeeperStandingClose)
{
    Pet* pet = AddHatched(kPetId);
    EXPECT_FALSE(pet->CanSetTask());
    // With the first wait over, distance decides: a keeper at 3.5 is not asked and one 3 away is.
    Run(pet, 10.0f + kFrame);
    Orientation far;
    far.SetVertex(VertexBase(3.5f, 0, 0));
    m_world.keeper->SetOrientation(far);
    EXPECT_FALSE(pet->CanSetTask());
    Orientation near;
    // Measured from where the pet stands now, as it may have moved during the ten seconds.
    near.SetVertex(VertexBase(pet->GetPosition().x + 3, pet->GetPosition().y, pet->GetPosition().z));
    m_world.keeper->SetOrientation(near);
    EXPECT_TRUE(pet->CanSetTask());
}

// Adds a parent ready-made for laying and protects text 58 of the string table, which the tests
// replace. The old text is read before a test body can load its own table.
class LayEggTest : public PetAiTest {
protected:
    LayEggTest() : m_oldText(LookupLocalisedString(58)) {}
    ~LayEggTest() override
    {
        // The table is loaded from a file, so the old text goes back by the same way. The base
        // fixture is destroyed later, so m_world can still write here.
        m_world.Write("restore.txt", "// File version\n11\n\n1\n58=" + m_oldText + "\n");
        Printed([] { LoadLocaliseStringTable("restore.txt"); });
    }

    Pet* AddParent(float x, float y, float z)
    {
        Pet* pet = AddHatched(kPetId, x, y, z);
        pet->SetFalling(false);
        // This shows whether laying succeeded: a laid egg brings the count to 0, a failed attempt
        // leaves it at 10.
        pet->GetStats()->foodCount = 10;
        // With this name the announcements say "Your pet" and "One of your pets" instead of the
        // name itself.
        pet->SetName("eaten: 10.000000");
        return pet;
    }

    std::string m_oldText;
};

TEST_F(LayEggTest, TheEggAppearsAboveTheParentWhoSpringsUpTwo)
{
    m_world.Write("table.txt", "// File version\n11\n\n1\n58=%s has laid an egg!\n");
    ASSERT_TRUE(LoadLocaliseStringTable("table.txt"));
    Pet* pet = AddParent(2, 1, 3);
    pet->SwitchBehaviour("pet-ai-lay-egg", nullptr);
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts().back(), "Whoa! I think Your pet is about to lay an egg!");
    m_world.ClearPlayed();
    // The pet stands still: the frames leave it where it was.
    PetAiLayEgg* layEgg = Current<PetAiLayEgg>(pet);
    ASSERT_NE(layEgg, nullptr);
    // Time is set by hand and only the behaviour is updated. No update runs at 1.0 itself, so the
    // first one comes a single frame later.
    m_world.Engine()->SetTime(1.0);
    for (int frame = 0; frame < 160; ++frame) {
        m_world.Engine()->SetTime(1.0 + (frame + 1) * kFrame);
        layEgg->Update();
    }
    // These 160 updates add up to exactly 5 seconds, which is not yet past the limit; the 161st
    // lays the egg.
    EXPECT_FALSE(m_world.Engine()->GetGameObject(kPetId + 1));
    m_world.Engine()->SetTime(1.0 + 161 * kFrame);
    layEgg->Update();

    Pet* egg = dynamic_cast<Pet*>(m_world.Engine()->GetGameObject(kPetId + 1).GetPtr());
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->IsEgg());
    EXPECT_EQ(egg->GetSpecies(), "rabbit");
    const VertexBase eggAt = egg->GetPosition();
    EXPECT_FLOAT_EQ(eggAt.x, 2);
    // The parent stood at height 1: the egg appears 1 above that, at 2, and the parent springs up
    // 2, to 3.
    EXPECT_FLOAT_EQ(eggAt.y, 2);
    EXPECT_FLOAT_EQ(eggAt.z, 3);
    EXPECT_FLOAT_EQ(pet->GetPosition().y, 3);
    EXPECT_FLOAT_EQ(pet->GetStats()->GetObjectAffection(kPetId + 1), 10);
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 0);
    EXPECT_FLOAT_EQ(pet->GetTimeAtStage(), 0);
    EXPECT_TRUE(pet->IsDecisionPending());
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts().back(), "One of your pets has laid an egg!");
    EXPECT_EQ(m_world.Played(), std::vector<std::string>{"kiss.wav"});
    // The code is the parent's id, 5000, although the message speaks of the egg, whose id is 5001.
    EXPECT_EQ(m_heard, std::vector<std::string>{"cam to egg 5000"});
    m_world.Engine()->SetTime(1.0 + 161 * kFrame + 3.1);
    m_world.Engine()->Update();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"cam to egg 5000", "cam to player 1"}));
}

// The string table's text was used as the format of a print into a
// buffer: conversions other than the name's read arguments that were never
// passed.
TEST_F(LayEggTest, TheLayingTextOnlyHasItsNameFilledIn)
{
    // Only %s may change. Formatting with printf would also shorten "%%" to a single sign, so both
    // signs must still be there in the text shown.
    m_world.Write("table.txt", "// File version\n11\n\n1\n58=%d%% of %s: 100%n laid %x!\n");
    ASSERT_TRUE(LoadLocaliseStringTable("table.txt"));
    Pet* pet = AddParent(0, 0, 0);
    pet->SwitchBehaviour("pet-ai-lay-egg", nullptr);
    Run(pet, 5.0f + 2 * kFrame);
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts().back(), "%d%% of One of your pets: 100%n laid %x!");
}

// A full id range gave id 0, and the egg looked up under it was used
// without a check.
TEST_F(LayEggTest, AnEggThatCouldNotBeMadeLeavesTheParentAsItWas)
{
    Pet* pet = AddParent(0, 1, 0);
    // The parent has 5000, and these objects take 5001 to 5999, so that no id is left for the egg.
    for (int id = kPetId + 1; id <= 5999; ++id)
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    pet->SwitchBehaviour("pet-ai-lay-egg", nullptr);
    PetAiLayEgg* layEgg = Current<PetAiLayEgg>(pet);
    m_world.ClearPlayed();
    std::string printed;
    // Laying is tried at the 161st update, as in the successful case; one more is run to spare.
    for (int frame = 1; frame <= 162; ++frame) {
        m_world.Engine()->SetTime(frame * kFrame);
        printed += Printed([&] { layEgg->Update(); });
    }
    EXPECT_NE(printed.find("No free game object id for a new egg."), std::string::npos) << printed;
    EXPECT_FLOAT_EQ(pet->GetPosition().y, 1);
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 10);
    EXPECT_TRUE(pet->IsDecisionPending());
    EXPECT_TRUE(m_world.Played().empty());
    EXPECT_TRUE(m_heard.empty());
}

// A parent that could not lay stayed ready to lay: the announcement and
// the egg maker's message came back at every decision.
TEST_F(LayEggTest, AParentThatCouldNotLayWaitsItsTimeAtTheStageBeforeTryingAgain)
{
    Pet* pet = AddParent(0, 0, 0);
    for (int id = kPetId + 1; id <= 5999; ++id)
        m_world.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(new TestGameObject(id)));
    // Ready from 120 seconds at the stage on; the first try fails.
    const std::string printed = Printed([&] { Run(pet, 150); });
    // The first try fails roughly 5 seconds after the pet is ready at 120, which leaves over 20
    // seconds in which repeated tries would raise this count.
    size_t failures = 0;
    // Searching on from one character past the last hit keeps the same message from being counted
    // twice.
    for (size_t at = printed.find("No free game object id for a new egg."); at != std::string::npos;
         at = printed.find("No free game object id for a new egg.", at + 1))
        ++failures;
    EXPECT_EQ(failures, 1u) << printed;
    // The food is still 10, so it is not a lack of food that keeps the pet from laying again.
    EXPECT_FALSE(pet->CanLayEgg());
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 10);
}

TEST_F(PetAiTest, ForagingLastsSevenSecondsAtWalkingSpeedAndAPlainBehaviourFive)
{
    Pet* pet = AddHatched(kPetId);
    // On the ground: a falling pet keeps its speed until it lands.
    pet->SetFalling(false);
    // The behaviour registered as "pet-ai-avoid" is a PetAiForage.
    pet->SwitchBehaviour("pet-ai-avoid", nullptr);
    PetAiForage* forage = Current<PetAiForage>(pet);
    ASSERT_NE(forage, nullptr);
    EXPECT_FLOAT_EQ(forage->GetTimeLimit(), 7.0f);
    // Walk speed 2 at size 0.5 of 1.2.
    EXPECT_FLOAT_EQ(pet->GetForwardVel(), 2.0f * 0.5f / 1.2f);
    // Even no target at all counts as better than foraging, while the plain behaviour below turns
    // it down.
    EXPECT_TRUE(forage->IsBetterTarget(nullptr));

    pet->SwitchBehaviour("pet-ai-eaten", nullptr);
    PetAi* plain = Current<PetAi>(pet);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetTimeLimit(), 5.0f);
    EXPECT_FALSE(plain->IsBetterTarget(nullptr));
}

TEST_F(PetAiTest, TheForageGoalLiesTowardsTheMiddleOfTheRoom)
{
    // One place in each quarter around the middle, so that both signs of x and z are tried.
    const struct {
        float x, z;
    } kPlaces[] = {{20, 20}, {-20, 20}, {20, -20}, {-20, -20}};
    int id = kPetId;
    for (const auto& c : kPlaces) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        Pet* pet = AddHatched(id++, c.x, 0, c.z);
        // Seeded after hatching, so that each place starts from the same random numbers whatever
        // the hatching used up.
        std::srand(7);
        pet->SwitchBehaviour("pet-ai-avoid", nullptr);
        const PetAiForage* forage = Current<PetAiForage>(pet);
        ASSERT_NE(forage, nullptr);
        const VertexBase goal = forage->GetGoal();
        // On neither axis may the goal be farther from the middle than the pet's place. From (20,
        // 20), a goal at (14, 12) would do: it is 10 away and nearer on both.
        EXPECT_LE(std::fabs(goal.x), std::fabs(c.x));
        EXPECT_LE(std::fabs(goal.z), std::fabs(c.z));
        EXPECT_NEAR((goal - pet->GetPosition()).Length(), 10, 1e-3);
    }
}

TEST_F(PetAiTest, TurningToATargetStraightAheadDecidesAtTheFirstUpdate)
{
    Pet* pet = AddHatched(kPetId, 0, 0, 0);
    Pet* ahead = AddHatched(kPetId + 1, 0, 0, 5);
    pet->SwitchBehaviour("turn", ahead);
    // The target lies along +z, where the pet already looks, yet the switch alone does not decide;
    // the first update finds no turn left to make.
    EXPECT_FALSE(pet->IsDecisionPending());
    Current<PetAiTurn>(pet)->Update();
    EXPECT_TRUE(pet->IsDecisionPending());
    EXPECT_FLOAT_EQ(dynamic_cast<PetAiDecide*>(pet->GetNamedBehaviour("pet-ai-decide").GetPtr())->GetDelay(), 0.5f);
}

TEST_F(PetAiTest, TheSleepPhasesFollowOneAnother)
{
    Pet* pet = AddHatched(kPetId);
    pet->SwitchBehaviour("gotosleep", nullptr);
    EXPECT_TRUE(pet->IsAsleep());
    // Each phase needs one frame more than its length: 1.5 seconds of going to sleep, 10 of sleep
    // and 1.5 of waking up.
    Run(pet, 1.5f + kFrame);
    EXPECT_NE(Current<PetAiSleep>(pet), nullptr);
    Run(pet, 10.0f + kFrame);
    EXPECT_NE(Current<PetAiWakeUp>(pet), nullptr);
    Run(pet, 1.5f + kFrame);
    EXPECT_FALSE(pet->IsAsleep());
    EXPECT_NE(Current<PetAiDecide>(pet), nullptr);
}

TEST_F(PetAiTest, TurnTowardsBringsTheHeadingIntoAHalfTurnEitherWay)
{
    Pet* pet = AddHatched(kPetId);
    pet->SwitchBehaviour("pet-ai-eaten", nullptr);
    PetAi* ai = Current<PetAi>(pet);
    // Whole turns are taken off until the heading lies within a half turn: 190 - 360 = -170, and
    // 540 - 360 = 180, which stays positive. Near 1e10 neighbouring floats are 1024 apart, so
    // taking off 360 at a time would never get anywhere; the remainder has to be found in one
    // step.
    const struct {
        float heading, target;
    } kCases[] = {{190, -170}, {-190, 170}, {540, 180}, {-45, -45}, {720, 0},
                  // 27777777 whole turns and 280 degrees, from a damaged
                  // record: 1e10 less 360 is 1e10 again in a float.
                  {1e10f, -80}, {-1e10f, 80}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.heading);
        ai->TurnTowards(c.heading);
        EXPECT_FLOAT_EQ(pet->GetHeadingInterpolator().GetTarget(), c.target);
    }
}

}
}
