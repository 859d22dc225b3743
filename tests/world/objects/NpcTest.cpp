/*
 * Checks an NPC's life: dying and fading over time, hurting the player, following a behaviour,
 * meeting the objects of a room, and being saved and loaded as a text record. Characters,
 * behaviours and colour changes write to one log, so tests can compare order as well as presence,
 * and they clear it first to drop what the setup wrote. UpdateAt sets an absolute time and runs
 * the engine, which delivers messages that are due, while SetTimeStep just moves the clock before
 * a direct call such as Draw. The character manager is a singleton shared between tests, so the
 * fixture empties it before and after each one.
 */
#include "world/objects/Npc.h"

#include "world/behaviours/Behaviour.h"
#include "engine/core/EngineState.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "foundation/core/Singleton.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/RecordingCharacter.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TinyCharacterList.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Hands queued messages to the objects they are addressed to.
class PlainState : public EngineState {
public:
    void Draw() override {}
};

// The count shows whether an Update of the NPC got as far as its controller.
class CountingController : public Controller {
public:
    void Update(FreeMovingGameObject*) override { ++updateCount; }
    int updateCount = 0;
};

// Each entry also notes whether an NPC was attached at the moment of the call, which shows the
// order of attaching and calling. The log is borrowed and must outlive the behaviour.
class RecordingBehaviour : public Behaviour {
public:
    explicit RecordingBehaviour(std::vector<std::string>* log) : m_log(log) {}
    void Update() override { m_log->push_back(std::string("behaviour:Update ") + (m_npc ? "npc" : "none")); }
    void OnActivated() override { m_log->push_back(std::string("behaviour:OnActivated ") + (m_npc ? "npc" : "none")); }

private:
    std::vector<std::string>* m_log;
};

// An engine with the built-in configuration, a time step the test chooses
// (up to 1 second), a current state that delivers messages, and NPC 5 in
// the registry, drawn by a recording character "a" whose calls go into the
// renderer's log.
class NpcTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWorldTestConfig(m_engine));
        // The state must be registered under its name before ChangeState can find it.
        m_engine->RegisterEngineState("plain", new PlainState);
        m_engine->ChangeState("plain", 1);
        Singleton<SingleCharacterManager>::Instance()->Clear();
        m_npc = SharedPtr<Npc>(new Npc);
        m_npc->SetId(5);
        m_npc->AddCharacter(SharedPtr<Character>(new RecordingCharacter(&Log(), "a")));
        // The raw pointer is kept for reading the count. The NPC's shared pointer owns the
        // controller, so m_controller is valid while the NPC keeps this controller.
        m_controller = new CountingController;
        m_npc->SetController(SharedPtr<Controller>(m_controller));
        m_engine->AddGameObject(0, 0, m_npc);
    }
    // Characters loaded from a test's temporary files must not remain for the next test.
    void TearDown() override { Singleton<SingleCharacterManager>::Instance()->Clear(); }

    // The time is absolute, not a step, so calls within a test should go forwards.
    void UpdateAt(double time)
    {
        m_engine->SetTime(time);
        m_engine->Update();
    }
    void SetTimeStep(float step) { m_engine->SetTime(m_engine->GetElapsedTime() + step); }
    std::vector<std::string>& Log() { return m_engine.GlCalls(); }

    FreshEngine m_engine;
    SharedPtr<Npc> m_npc;
    CountingController* m_controller = nullptr;
};

TEST_F(NpcTest, DyingTakesFiveSecondsThenFadingFiveMore)
{
    // Fixes the time of death at 0, so the times in the table count from it.
    UpdateAt(0);
    Log().clear();
    m_npc->Die();
    EXPECT_EQ((std::vector<std::string>{"a:SetAnimDeath"}), Log());
    EXPECT_EQ(9, m_npc->GetState());
    // At exactly 5 and 10 the old state still holds; the change shows at the first update past the
    // mark, here 5.1 and 10.1. State 2 is final, as the update at 20 shows.
    const struct {
        double time;
        int state;
    } kTimeline[] = {{1, 9}, {4.9, 9}, {5, 9}, {5.1, 10}, {9.9, 10}, {10, 10}, {10.1, 2}, {20, 2}};
    for (const auto& step : kTimeline) {
        UpdateAt(step.time);
        EXPECT_EQ(step.state, m_npc->GetState()) << step.time;
    }
}

TEST_F(NpcTest, EnteringTheRoomBringsADyingNpcBack)
{
    Orientation start;
    start.SetVertex(VertexBase(1, 0, 2));
    start.SetYRot(90);
    m_npc->SetInitialOrientation(start);
    m_npc->SetInitialState(4);
    m_npc->SetState(4);
    UpdateAt(0);
    m_npc->Die();
    // Jumps past the first change at 5 but not the second at 10, so the NPC is caught while fading
    // with the hiding still to come.
    UpdateAt(6);
    EXPECT_EQ(10, m_npc->GetState());
    m_npc->OnRoomEntry();
    EXPECT_EQ(4, m_npc->GetState());
    EXPECT_EQ(start.ToString(), m_npc->GetOrientation()->ToString());
    EXPECT_FLOAT_EQ(1, m_npc->GetFade());
    // The hiding message was dropped.
    UpdateAt(11);
    EXPECT_EQ(4, m_npc->GetState());
}

TEST_F(NpcTest, OneContactHurtsThePlayerOnce)
{
    CharacterGameObject player;
    player.AddCharacter(SharedPtr<Character>(new RecordingCharacter(&Log(), "player")));
    Log().clear();
    // Five frames of unbroken contact give one pain animation, because the touching flag set in
    // the first frame blocks the rest.
    for (int frame = 0; frame < 5; ++frame)
        m_npc->OnPlayerCollision(&player);
    EXPECT_EQ((std::vector<std::string>{"player:SetAnimPain"}), Log());
    EXPECT_FLOAT_EQ(0.5f, player.GetTintTime());
    EXPECT_TRUE(m_npc->IsTouching());

    // After a break it hurts again.
    m_npc->OnPlayerCollision(nullptr);
    EXPECT_FALSE(m_npc->IsTouching());
    m_npc->OnPlayerCollision(&player);
    m_npc->OnPlayerCollision(&player);
    EXPECT_EQ((std::vector<std::string>{"player:SetAnimPain", "player:SetAnimPain"}), Log());
}

TEST_F(NpcTest, HiddenDyingDeadAndFrozenNpcsHurtNobody)
{
    CharacterGameObject player;
    player.AddCharacter(SharedPtr<Character>(new RecordingCharacter(&Log(), "player")));
    for (int state : {2, 9, 10, 19}) {
        m_npc->SetState(state);
        // Cleared after SetState so that the log holds just what the collision causes. The
        // touching flag must stay false as well, so these states do not count as the start of a
        // contact.
        Log().clear();
        m_npc->OnPlayerCollision(&player);
        EXPECT_TRUE(Log().empty()) << state;
        EXPECT_FALSE(m_npc->IsTouching()) << state;
    }
}

TEST_F(NpcTest, BehaviourSteersTheNpcUntilItDies)
{
    // Lives on the stack, so it is destroyed before the fixture's NPC and has to detach itself, as
    // the next test checks.
    RecordingBehaviour behaviour(&Log());
    Log().clear();
    m_npc->SetBehaviour(&behaviour);
    // The behaviour is given its NPC before OnActivated runs, which is why the log below reads
    // "OnActivated npc".
    EXPECT_EQ(m_npc.GetPtr(), behaviour.GetNpc());
    EXPECT_EQ(&behaviour, m_npc->GetBehaviour());
    // Cuts the link on the behaviour's side while the NPC keeps its own. Update must restore it
    // before calling the behaviour, or the log would read "Update none".
    behaviour.SetNpc(nullptr);
    m_npc->Update();
    EXPECT_EQ((std::vector<std::string>{"behaviour:OnActivated npc", "behaviour:Update npc"}), Log());
    EXPECT_EQ(1, m_controller->updateCount);

    // Dying: no steering and no speed, but still updated.
    m_npc->SetForwardVel(2);
    m_npc->SetTurnVel(30);
    m_npc->SetState(9);
    Log().clear();
    m_npc->Update();
    EXPECT_TRUE(Log().empty());
    // Without steering, nothing else would stop an NPC that was walking when it died, so Update
    // itself clears both speeds.
    EXPECT_FLOAT_EQ(0, m_npc->GetForwardVel());
    EXPECT_FLOAT_EQ(0, m_npc->GetTurnVel());
    EXPECT_EQ(2, m_controller->updateCount);

    // Dead: not updated at all.
    m_npc->SetState(10);
    m_npc->Update();
    EXPECT_EQ(2, m_controller->updateCount);
}

TEST_F(NpcTest, ABehaviourReleasedWhileAttachedLeavesTheNpcWithoutOne)
{
    SharedPtr<Behaviour> behaviour(new RecordingBehaviour(&Log()));
    m_npc->SetBehaviour(behaviour.GetPtr());
    // Drops the last reference, so the behaviour is destroyed here. The NPC holds a plain pointer
    // that does not keep it alive, and that pointer must be cleared to avoid a call into freed
    // memory in the next Update.
    behaviour = nullptr;
    EXPECT_EQ(m_npc->GetBehaviour(), nullptr);
    Log().clear();
    m_npc->Update();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(1, m_controller->updateCount);
}

TEST_F(NpcTest, ABehaviourShowsNoNpcOnceItsNpcHasGoneOrTakenAnother)
{
    SharedPtr<Behaviour> first(new RecordingBehaviour(&Log()));
    SharedPtr<Behaviour> second(new RecordingBehaviour(&Log()));
    SharedPtr<Npc> other(new Npc);
    // One behaviour is given to two NPCs in turn, and the later one wins. When the earlier NPC is
    // destroyed, it must not clear a link that now belongs to the other.
    other->SetBehaviour(first.GetPtr());
    m_npc->SetBehaviour(first.GetPtr());
    other = nullptr;
    // Still attached to the fixture's NPC.
    EXPECT_EQ(m_npc->GetBehaviour(), first.GetPtr());
    EXPECT_EQ(first->GetNpc(), m_npc.GetPtr());

    m_npc->SetBehaviour(second.GetPtr());
    EXPECT_EQ(first->GetNpc(), nullptr);
    // The old behaviour goes away after it was replaced, so its destruction must leave the newer
    // one in place.
    first = nullptr;
    EXPECT_EQ(m_npc->GetBehaviour(), second.GetPtr());

    // The NPC goes first: the behaviour no longer points at it.
    SharedPtr<Npc> last(new Npc);
    // The second behaviour now points at this NPC, though the fixture's NPC still holds it too.
    // Once this NPC is gone the pointer is null, and the fixture's NPC puts itself back on its
    // next Update, as the log shows.
    last->SetBehaviour(second.GetPtr());
    last = nullptr;
    EXPECT_EQ(second->GetNpc(), nullptr);
    Log().clear();
    m_npc->Update();
    EXPECT_EQ((std::vector<std::string>{"behaviour:Update npc"}), Log());
}

TEST_F(NpcTest, DeadNpcsFadeOutAndFrozenOnesAreBlue)
{
    UpdateAt(0);
    // The state is set directly instead of through Die, so the fade depends on nothing but the
    // steps below.
    m_npc->SetState(10);
    // Draw itself advances the fade, by 0.2 for each second of the step: 1 - 0.2 = 0.8, then half
    // a second gives 0.8 - 0.1 = 0.7. The last step would take 0.1 to -0.1 and is held at 0.
    const struct {
        float step;
        const char* colour;
        float fade;
    } kFrames[] = {
        {1, "SetColour(1,1,1,0.8)", 0.8f},
        {0.5f, "SetColour(1,1,1,0.7)", 0.7f},
        {1, "SetColour(1,1,1,0.5)", 0.5f},
        {1, "SetColour(1,1,1,0.3)", 0.3f},
        {1, "SetColour(1,1,1,0.1)", 0.1f},
        // Never below 0.
        {1, "SetColour(1,1,1,0)", 0},
    };
    for (const auto& frame : kFrames) {
        SCOPED_TRACE(frame.colour);
        SetTimeStep(frame.step);
        Log().clear();
        m_npc->Draw();
        ASSERT_FALSE(Log().empty());
        EXPECT_NEAR(frame.fade, m_npc->GetFade(), 1e-5);
        EXPECT_NE(Log().end(), std::find(Log().begin(), Log().end(), std::string(frame.colour)));
        // Both colours are popped again.
        EXPECT_EQ("SetColour(1,1,1,1)", Log().back());
    }

    // The fade stands at 0 after the loop, yet a frozen NPC is drawn with full alpha.
    m_npc->SetState(19);
    Log().clear();
    m_npc->Draw();
    const auto blue = std::find(Log().begin(), Log().end(), std::string("SetColour(0.5,0.5,1,1)"));
    const auto drawn = std::find(Log().begin(), Log().end(), std::string("a:Draw"));
    // The tint has to be set before the character is drawn. A missing tint would be the end of the
    // log and fail here; a missing draw would pass, so the next check is needed too.
    EXPECT_LT(blue, drawn);
    EXPECT_NE(Log().end(), drawn);
}

TEST_F(NpcTest, ObjectsOfTheRoomThatMeetTouchBothWays)
{
    Level level;
    // Puts the NPC at the origin, where its sphere overlaps the mover's.
    m_npc->SetOrientation(Orientation());
    struct Toucher : TestGameObject {
        explicit Toucher(int id) : TestGameObject(id) { hasSphere = true; }
        void OnObjectCollision(GameObject* other) override { touched.push_back(other); }
        std::vector<GameObject*> touched;
    };
    SharedPtr<Toucher> near(new Toucher(6));
    near->sphere = BoundingSphere(0, 1, 0.5f, 1);
    // Hidden and elsewhere have the very sphere of the mover, so distance cannot be what keeps
    // them out: one is in state 2, the other in room 1. Far is 10 away, more than the two radii of
    // 1 together.
    SharedPtr<Toucher> hidden(new Toucher(7));
    hidden->sphere = BoundingSphere(0, 1, 0, 1);
    hidden->SetState(2);
    SharedPtr<Toucher> far(new Toucher(8));
    far->sphere = BoundingSphere(10, 1, 0, 1);
    SharedPtr<Toucher> elsewhere(new Toucher(9));
    elsewhere->sphere = BoundingSphere(0, 1, 0, 1);
    m_engine->AddGameObject(0, 0, near);
    m_engine->AddGameObject(0, 0, hidden);
    m_engine->AddGameObject(0, 0, far);
    m_engine->AddGameObject(0, 1, elsewhere);

    SharedPtr<Toucher> mover(new Toucher(10));
    mover->sphere = BoundingSphere(0, 1, 0, 1);
    mover->SetLevel(&level);
    m_engine->AddGameObject(0, 0, mover);
    // The argument is the object that moved, and the NPC it is called on is met like the rest of
    // the room. Meetings go in id order, 5 then 6, and the mover does not meet itself.
    m_npc->CollideWithObjects(mover.GetPtr());
    // The NPC (sphere at (0, 0.9, 0)) and the near object meet the mover.
    EXPECT_EQ((std::vector<GameObject*>{m_npc.GetPtr(), near.GetPtr()}), mover->touched);
    EXPECT_EQ((std::vector<GameObject*>{mover.GetPtr()}), near->touched);
    EXPECT_TRUE(hidden->touched.empty());
    EXPECT_TRUE(far->touched.empty());
    EXPECT_TRUE(elsewhere->touched.empty());
}

// The mover sends what it meets to room 1, as a portal does, and object 6,
// when met, takes object 7 out of the game, held by nothing else: the walk
// goes over the objects the room held when it began and touches nothing
// freed.
TEST_F(NpcTest, ObjectsMayLeaveTheRoomWhileTheyMeet)
{
    Level level;
    m_npc->SetOrientation(Orientation());
    std::vector<std::string> meetings;
    struct Toucher : TestGameObject {
        Toucher(int id, std::vector<std::string>* log) : TestGameObject(id), log(log)
        {
            hasSphere = true;
            sphere = BoundingSphere(0, 1, 0, 1);
        }
        // The meeting is logged first, since what follows may move the other object or take one
        // out of the game.
        void OnObjectCollision(GameObject* other) override
        {
            SingleEngine* engine = Singleton<SingleEngine>::Instance();
            log->push_back(std::to_string(GetId()) + " meets " + std::to_string(other->GetId()));
            if (isPortal)
                engine->SetGameObjectRoom(other->GetId(), 1);
            if (removedId)
                engine->EraseGameObject(removedId);
        }
        std::vector<std::string>* log;
        bool isPortal = false;
        int removedId = 0;
    };
    // The raw pointer stays usable for the checks below because the engine keeps object 6 to the
    // end.
    Toucher* remover = new Toucher(6, &meetings);
    remover->removedId = 7;
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(remover));
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(new Toucher(7, &meetings)));
    SharedPtr<Toucher> mover(new Toucher(10, &meetings));
    mover->isPortal = true;
    mover->SetLevel(&level);
    m_engine->AddGameObject(0, 0, mover);

    m_npc->CollideWithObjects(mover.GetPtr());
    // The mover's side of a meeting comes first, then the other side; NPC 5 writes no line because
    // it is not a Toucher. Object 7 is erased during "6 meets 10" but is still met afterwards,
    // both ways, so the walk must hold its own references.
    EXPECT_EQ((std::vector<std::string>{"10 meets 5", "10 meets 6", "6 meets 10", "10 meets 7", "7 meets 10"}),
              meetings);
    EXPECT_FALSE(m_engine->GetGameObject(7));
    EXPECT_EQ(1, m_npc->GetRoomId());
    EXPECT_EQ(1, remover->GetRoomId());
    // Objects 5 and 6 were sent to room 1 and 7 was erased, which leaves the mover alone.
    const GameObjectMap& stayed = m_engine->GetGameObjectsInRoom(0, 0);
    EXPECT_EQ(1u, stayed.size());
    EXPECT_EQ(1u, stayed.count(10));
}

// Object 6 stands for a portal: whatever meets it goes to room 1, to
// (20, 1, 0), where object 7 of this room stands. Once the mover has gone
// through, nothing more of its old room meets it.
TEST_F(NpcTest, AnObjectTakenToAnotherRoomMeetsNothingMoreOfItsOldRoom)
{
    Level level;
    // State 2 keeps the NPC out of the meetings, so the list holds Touchers alone. The cast in
    // OnObjectCollision depends on that.
    m_npc->SetState(2);
    std::vector<std::string> meetings;
    struct Toucher : TestGameObject {
        Toucher(int id, float x, std::vector<std::string>* log) : TestGameObject(id), log(log)
        {
            hasSphere = true;
            sphere = BoundingSphere(x, 1, 0, 1);
        }
        void OnObjectCollision(GameObject* other) override
        {
            log->push_back(std::to_string(GetId()) + " meets " + std::to_string(other->GetId()));
            if (!isPortal)
                return;
            static_cast<Toucher*>(other)->sphere = BoundingSphere(20, 1, 0, 1);
            Singleton<SingleEngine>::Instance()->SetGameObjectRoom(other->GetId(), 1);
        }
        std::vector<std::string>* log;
        bool isPortal = false;
    };
    Toucher* portal = new Toucher(6, 0.5f, &meetings);
    portal->isPortal = true;
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(portal));
    // Stands at x = 20, clear of the mover at first but exactly where the portal puts it. Its id
    // comes after the portal's, so a walk that went on would find the two overlapping.
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(new Toucher(7, 20, &meetings)));
    SharedPtr<Toucher> mover(new Toucher(10, 0, &meetings));
    mover->SetLevel(&level);
    m_engine->AddGameObject(0, 0, mover);

    m_npc->CollideWithObjects(mover.GetPtr());
    // The portal's meeting is finished on both sides before the walk stops.
    EXPECT_EQ((std::vector<std::string>{"10 meets 6", "6 meets 10"}), meetings);
    EXPECT_EQ(1, mover->GetRoomId());
    EXPECT_EQ(1u, m_engine->GetGameObjectsInRoom(0, 1).count(10));
}

TEST_F(NpcTest, RecordHoldsTheCurrentPlacementAsTheStart)
{
    TestTempDir dir;
    // Makes file names relative to the temporary folder. It is declared after the folder, so it is
    // undone before the folder goes away.
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    m_npc->GetCharacters().front()->SetName("keeper");
    SharedPtr<SolidComponent> volume = SolidComponent::LoadSolid("empty.comp");
    ASSERT_TRUE(volume);
    m_npc->SetCollisionVolume(volume);
    // Differs from the current state on purpose. The record below shows state 0, so Save writes
    // the current state and placement as the initial ones, and setting an initial state does not
    // change the current one.
    m_npc->SetInitialState(4);
    m_npc->SetPlayerDamage(2.5f);
    // The arguments are the radius, then the x, y and z offsets. The record has the radius, the y
    // offset and one shared number for x and z, so 1.25, 0.5, 0.75, 0.5 is written as 1.25, 0.75,
    // 0.5.
    m_npc->SetSpheres(1.25f, 0.5f, 0.75f, 0.5f);
    m_npc->SetShadowSize(0.6f);
    Orientation moved;
    moved.SetVertex(VertexBase(1, 2, 3));
    moved.SetYRot(45);
    m_npc->SetOrientation(moved);

    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(m_npc->Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("// no of meshes\n1\nkeeper\n"
                          "// NPC initial orientation\n"
                          "// Translation x, y, z\n1.000000\n2.000000\n3.000000\n"
                          "// Rotation x, y, z\n0.000000\n45.000000\n0.000000\n"
                          "// NPC initial state\n0\n"
                          "// NPC player damage\n2.500000\n"
                          "// NPC collision vol\n// collision vol name\nempty.comp\n"
                          "// NPC bounding spheres\n// No of bounding spheres\n1\n"
                          "// Sphere radius, y offset, x/z offset\n1.250000\n0.750000\n0.500000\n"
                          "// NPC shadow size\n0.600000\n"),
              MemoryText(out));
}

TEST_F(NpcTest, RecordIsReadBackWhereTheNpcWasSaved)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    // Load looks meshes up by name in the character manager, so "keeper" must be there before the
    // record is read.
    ASSERT_TRUE(LoadTinyCharacterList(dir, {"keeper"}));
    SharedPtr<Npc> saved(new Npc);
    saved->AddCharacter(Singleton<SingleCharacterManager>::Instance()->GetCharacter("keeper"));
    SharedPtr<File> volume = MemoryFile(FactoryText("empty.comp\n"));
    ASSERT_TRUE(saved->LoadCollisionVolume(volume.GetPtr()));
    saved->SetInitialState(4);
    saved->SetPlayerDamage(2.5f);
    saved->SetSpheres(1.25f, 0.5f, 0.75f, 0.5f);
    saved->SetShadowSize(0.6f);
    Orientation moved;
    moved.SetVertex(VertexBase(1, 2, 3));
    moved.SetYRot(45);
    saved->SetOrientation(moved);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(saved->Save(out.GetPtr()));

    SharedPtr<File> in = MemoryFile(MemoryText(out));
    Npc loaded;
    // A value found nowhere in the saved NPC, so it is clear below that Load left the current
    // state alone.
    loaded.SetState(6);
    ASSERT_TRUE(loaded.Load(in.GetPtr()));
    ASSERT_EQ(1u, loaded.GetCharacters().size());
    EXPECT_EQ("keeper", loaded.GetCharacters().front()->GetName());
    EXPECT_EQ(moved.ToString(), loaded.GetOrientation()->ToString());
    EXPECT_EQ(moved.ToString(), loaded.GetInitialOrientation().ToString());
    // 0 was the current state when saving; the 4 set as initial state is not in the record.
    EXPECT_EQ(0, loaded.GetInitialState());
    // The initial state waits for the room to be entered.
    EXPECT_EQ(6, loaded.GetState());
    EXPECT_FLOAT_EQ(2.5f, loaded.GetPlayerDamage());
    ASSERT_TRUE(loaded.GetCollisionSolid());
    EXPECT_EQ("empty.comp", loaded.GetCollisionSolid()->GetName());
    EXPECT_FLOAT_EQ(1.25f, loaded.GetSphereRadius());
    EXPECT_FLOAT_EQ(0.75f, loaded.GetSphereYOffset());
    // Both offsets come back from the single number stored for them.
    EXPECT_FLOAT_EQ(0.5f, loaded.GetSphereXOffset());
    EXPECT_FLOAT_EQ(0.5f, loaded.GetSphereZOffset());
    EXPECT_FLOAT_EQ(0.6f, loaded.GetShadowSize());
    loaded.OnRoomEntry();
    EXPECT_EQ(0, loaded.GetState());
}

TEST_F(NpcTest, RecordStopsAtTheFirstMissingValue)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    ASSERT_TRUE(LoadTinyCharacterList(dir, {"keeper"}));
    // Each record is the one before with the value it missed.
    const struct {
        const char* values;
        const char* message;
    } kCases[] = {
        {"// no of meshes\n1\nkeeper\n", "Failed to load NPC orientation."},
        {"1\n2\n3\n0\n45\n0\n", "Expected NPC initial state."},
        {"3\n", "Expected NPC player damage."},
        {"2.5\n", "Expected collision volume name."},
        {"empty.comp\n", "Expected number of bounding spheres."},
        {"1\n1\n2\n3\n", "Expected shadow radius."},
    };
    std::string record;
    for (const auto& c : kCases) {
        record += c.values;
        SCOPED_TRACE(record);
        // A new NPC for each case, so nothing half loaded carries over to the next.
        ExpectLoadRefused(record, c.message, [](File* file) {
            Npc npc;
            return npc.Load(file);
        });
    }
    // The shadow size completes the record, which shows that the refusals came from missing values
    // and not from the values given.
    SharedPtr<File> whole = MemoryFile(FactoryText(record + "0.5\n"));
    Npc npc;
    EXPECT_TRUE(npc.Load(whole.GetPtr()));
    EXPECT_EQ(3, npc.GetInitialState());
}

TEST_F(NpcTest, RecordWithAnUnknownMeshIsRefused)
{
    // No character list is loaded here and the fixture emptied the manager, so the name cannot be
    // found. The message must include it.
    ExpectLoadRefused("// no of meshes\n1\nnobody\n", "Bad mesh name: nobody",
                      [&](File* file) { return m_npc->Load(file); });
}

}
}
