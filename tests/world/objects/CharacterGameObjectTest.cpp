/*
 * Checks a character object: how its speed, turning and lean drive the animation and drawing of
 * its meshes, how player messages and jumps move it, and how its meshes, spheres and collision
 * volume are loaded and saved. The meshes are recording characters that write their calls into the
 * same log as the renderer, so one list shows the order of both. A test sets the time step, gives
 * the object velocities or messages, calls Move, Update or Draw, and then reads the log or the
 * object's state.
 */
#include "world/objects/CharacterGameObject.h"

#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/WallPoly.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/RecordingCharacter.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A controller that moves its object a chosen distance along +x.
class SteppingController : public Controller {
public:
    // The orientation is copied, changed and handed back through SetOrientation, so the object
    // learns of the move. Height, z and the rest of the orientation stay as they were.
    void Update(FreeMovingGameObject* object) override
    {
        ++updateCount;
        Orientation moved = *object->GetOrientation();
        moved.SetVertex(VertexBase(moved.GetX() + step, moved.GetY(), moved.GetZ()));
        object->SetOrientation(moved);
    }
    // A distance for each call, not a speed: the time step does not scale it, so a test can make
    // the object fall short of what its velocity asks for.
    float step = 0;
    int updateCount = 0;
};

// A fresh engine with the built-in configuration and a time step the test
// chooses (up to 1 second), an empty character manager, and a character
// object drawn by one recording character "a" whose calls go into the
// renderer's log.
class CharacterObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWorldTestConfig(m_engine));
        // The manager is shared by the whole process, so it is emptied before and after each test
        // to keep characters from one test out of the next.
        Singleton<SingleCharacterManager>::Instance()->Clear();
        m_character = AddMesh("a");
    }
    void TearDown() override { Singleton<SingleCharacterManager>::Instance()->Clear(); }

    // The object owns the character; the raw pointer returned lets a test steer it, and may be
    // used only while the object still holds the mesh. Clearing or loading the meshes lets go of
    // it.
    RecordingCharacter* AddMesh(const std::string& id)
    {
        RecordingCharacter* character = new RecordingCharacter(&Log(), id);
        m_object.AddCharacter(SharedPtr<Character>(character));
        return character;
    }
    // SetTime takes an absolute time, so the step is added to what has already elapsed. One call
    // serves all the Moves after it, which reuse the same step until it is set again.
    void SetTimeStep(float step) { m_engine->SetTime(m_engine->GetElapsedTime() + step); }
    std::vector<std::string>& Log() { return m_engine.GlCalls(); }
    // The log entries of the character with the id.
    std::vector<std::string> CallsOf(const std::string& id)
    {
        std::vector<std::string> calls;
        // Only entries that begin with the id and a colon count, and that prefix is cut off:
        // "a:Draw" becomes "Draw" for "a". Renderer calls have no such prefix and fall out.
        for (const std::string& call : Log())
            if (call.rfind(id + ":", 0) == 0)
                calls.push_back(call.substr(id.size() + 1));
        return calls;
    }

    // Declared before the object, so it is destroyed after it: the meshes hold a pointer to the
    // engine's log.
    FreshEngine m_engine;
    CharacterGameObject m_object;
    RecordingCharacter* m_character = nullptr;
};

TEST_F(CharacterObjectTest, AnimationFollowsSpeedAndTurningWhileItRepeats)
{
    // Speed comes before turning: 2 with a turn of 30 walks, and only a character without speed
    // uses the turning walk. Between 3.5 and 5 the walk becomes a run, going backwards at -1 is a
    // walk too, and speeds as small as 0.00001 count as standing.
    const struct {
        float speed;
        float turn;
        bool isRepeating;
        std::vector<std::string> calls;
    } kCases[] = {
        {2, 0, true, {"SetAnimWalk", "Update"}},
        {3.5f, 0, true, {"SetAnimWalk", "Update"}},
        {5, 0, true, {"SetAnimRun", "Update"}},
        {-1, 0, true, {"SetAnimWalk", "Update"}},
        {0, 30, true, {"SetAnimWalkAlt", "Update"}},
        {0, -30, true, {"SetAnimWalkAlt", "Update"}},
        {2, 30, true, {"SetAnimWalk", "Update"}},
        {0, 0, true, {"SetAnimStand", "Update"}},
        {0.00001f, 0.00001f, true, {"SetAnimStand", "Update"}},
        // A jump (or pain, death) that does not repeat plays to its end.
        {2, 0, false, {"Update"}},
        {5, 0, false, {"Update"}},
        {0, 30, false, {"Update"}},
        {0, 0, false, {"Update"}},
    };
    SetTimeStep(0.1f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.turn << " " << c.isRepeating);
        m_character->isRepeating = c.isRepeating;
        m_object.SetForwardVel(c.speed);
        m_object.SetTurnVel(c.turn);
        // Clears what the earlier cases left, so the list compared below holds the calls of one
        // Move.
        Log().clear();
        m_object.Move();
        EXPECT_EQ(c.calls, CallsOf("a"));
    }
}

TEST_F(CharacterObjectTest, EveryMeshIsAnimatedButOnlyTheFirstDecides)
{
    RecordingCharacter* second = AddMesh("b");
    // The second mesh does not repeat, which on its own would block a new animation. The first one
    // does repeat, and its answer counts for both.
    second->isRepeating = false;
    m_object.SetForwardVel(5);
    SetTimeStep(0.1f);
    m_object.Move();
    // All meshes get the new animation before any of them is updated.
    EXPECT_EQ((std::vector<std::string>{"a:SetAnimRun", "b:SetAnimRun", "a:Update", "b:Update"}), Log());
}

TEST_F(CharacterObjectTest, MovingWithoutMeshesDoesNotCrash)
{
    m_object.ClearCharacters();
    m_object.SetForwardVel(2);
    // Heading 0 faces +z, so 2 units a second for half a second end at z 1, with or without
    // meshes.
    m_object.SetHeading(0);
    SetTimeStep(0.5f);
    m_object.Move();
    EXPECT_FLOAT_EQ(1, m_object.GetOrientation()->GetZ());
}

TEST_F(CharacterObjectTest, TurningLeansToTheMaximumAndBack)
{
    // Turning at 90 degrees per second for one second at 10 frames a second.
    const float kTurning[] = {-5, -10, -10, -10, -10, -10, -10, -10, -10, -10};
    // The lean changes by 50 degrees a second, 5 in a frame of 0.1 seconds. From -10 it takes two
    // frames to stand upright, and the third shows that it does not swing past 0.
    const float kStraight[] = {-5, 0, 0};
    SetTimeStep(0.1f);
    m_object.SetTurnVel(90);
    for (float lean : kTurning) {
        m_object.Move();
        EXPECT_FLOAT_EQ(lean, m_object.GetLean());
    }
    // Only the turn changes here; the lean carries on from the -10 where the turning left it.
    m_object.SetTurnVel(0);
    for (float lean : kStraight) {
        m_object.Move();
        EXPECT_FLOAT_EQ(lean, m_object.GetLean());
    }
    // Turning the other way leans the other way.
    m_object.SetTurnVel(-90);
    // Starts from 0, so one step of 5 to the other side is all there is.
    m_object.Move();
    EXPECT_FLOAT_EQ(5, m_object.GetLean());
    // Slow turning straightens up.
    m_object.SetTurnVel(5);
    // A turn of 5 degrees a second is too slow to lean into, so the lean of 5 goes back to 0 in
    // one step.
    m_object.Move();
    EXPECT_FLOAT_EQ(0, m_object.GetLean());
}

TEST_F(CharacterObjectTest, LeanPassesTheMaximumByOneStep)
{
    // Steps of 1.5 degrees: -9 after six frames is still above -10, so the
    // seventh goes to -10.5, and there it stays.
    SetTimeStep(0.03f);
    m_object.SetTurnVel(90);
    // The maximum is tested before the step and not after it, which is why a step that does not
    // divide 10 evenly can end beyond it.
    for (int frame = 0; frame < 6; ++frame)
        m_object.Move();
    EXPECT_NEAR(-9, m_object.GetLean(), 1e-4);
    m_object.Move();
    EXPECT_NEAR(-10.5, m_object.GetLean(), 1e-4);
    m_object.Move();
    EXPECT_NEAR(-10.5, m_object.GetLean(), 1e-4);
    // Within 0.1 of upright it snaps to 0.
    m_object.SetLean(0.05f);
    // A lean that is already this small takes no step and is left as it is: 0.05 stays 0.05.
    m_object.SetTurnVel(0);
    m_object.Move();
    EXPECT_FLOAT_EQ(0.05f, m_object.GetLean());
    // One step of 1.5 brings 1.55 down to 0.05, and this remainder is what gets set to 0.
    m_object.SetLean(1.55f);
    m_object.Move();
    EXPECT_FLOAT_EQ(0, m_object.GetLean());
}

TEST_F(CharacterObjectTest, PainTintsRedForHalfASecond)
{
    // A second mesh, to show that the pain animation goes to both.
    AddMesh("b");
    m_object.Pain();
    EXPECT_EQ((std::vector<std::string>{"a:SetAnimPain", "b:SetAnimPain"}), Log());
    // 0.125 has an exact binary value, so four frames add up to exactly 0.5 and the fourth is the
    // first one without the tint.
    SetTimeStep(0.125f);
    // Drawn after each frame of 0.125 seconds: red until 0.5 seconds have
    // passed.
    const char* kColours[] = {"SetColour(1,0,0,1)", "SetColour(1,0,0,1)", "SetColour(1,0,0,1)",
                              "SetColour(1,1,1,1)"};
    for (const char* colour : kColours) {
        m_object.Move();
        // Move has logged animation calls; they are dropped so that the search below sees one Draw
        // only.
        Log().clear();
        m_object.Draw();
        SCOPED_TRACE(colour);
        const auto drawn = std::find(Log().begin(), Log().end(), "a:Draw");
        ASSERT_NE(Log().end(), drawn);
        // Searches only up to the mesh's own draw call, so getting that position back means the
        // colour was not set in time. The reset to white that follows the meshes cannot be taken
        // for the tint.
        const auto tint = std::find(Log().begin(), drawn, std::string(colour));
        EXPECT_NE(drawn, tint);
    }
}

TEST_F(CharacterObjectTest, DrawLeansTheMeshesInsideTheTint)
{
    TovuGL::Init();
    TovuGL::Enable(TovuGL::Lighting);
    Orientation placed;
    placed.SetVertex(VertexBase(1, 2, 3));
    m_object.SetOrientation(placed);
    m_object.SetLean(-7);
    // The last three values are red, green and blue; they reach the renderer as 0, 1, 0 with an
    // alpha of 1.
    m_object.SetColour(2, 0, 1, 0);
    AddMesh("b");
    Log().clear();
    m_object.Draw();
    // The outer matrix places the object, and the inner one adds the lean about z for both meshes
    // together. The lean is popped before the colour goes back to white, so neither reaches what
    // is drawn next.
    const std::vector<std::string> expected = {
        "PushAttrib(2)", "Disable(2)", "PushMatrix()", "Translate(1,2,3)", "RotateX(0)", "RotateY(0)",
        "RotateZ(0)", "SetColour(0,1,0,1)", "PushMatrix()", "RotateZ(-7)", "a:Draw", "b:Draw",
        "PopMatrix()", "SetColour(1,1,1,1)", "PopMatrix()", "Enable(2)", "PopAttrib()"};
    EXPECT_EQ(expected, Log());
}

TEST_F(CharacterObjectTest, PlayerMessagesCommandTheCharacter)
{
    m_object.SetState(3);
    // A plain message's clone carries no argument: not a command.
    SharedPtr<Message> plain(PlayerMessage("go", 0, 1, 1, 10002, 4).Clone());
    // Neither the speed nor the state may change: the number 10002 must not be taken for a state
    // either.
    m_object.ReceiveMessage(plain.GetPtr());
    EXPECT_FLOAT_EQ(0, m_object.GetForwardVel());
    EXPECT_EQ(3, m_object.GetState());

    PlayerMessage forward("go", 0, 1, 1, 10002, 4);
    m_object.ReceiveMessage(&forward);
    EXPECT_FLOAT_EQ(4, m_object.GetForwardVel());
    PlayerMessage turn("turn", 0, 1, 1, 10003, -30);
    m_object.ReceiveMessage(&turn);
    EXPECT_FLOAT_EQ(-30, m_object.GetTurnVel());
    // A command number that is not known is ignored, its argument of 9 included.
    PlayerMessage unknown("what", 0, 1, 1, 10004, 9);
    m_object.ReceiveMessage(&unknown);
    EXPECT_EQ(3, m_object.GetState());

    // A message without a player's argument sets the state to its number.
    Message state("state", 0, 1, 1, 7);
    m_object.ReceiveMessage(&state);
    EXPECT_EQ(7, m_object.GetState());
    // The top of the range that is taken as a state; the player commands used here start right
    // above it at 10001.
    Message highest("state", 0, 1, 1, 10000);
    m_object.ReceiveMessage(&highest);
    EXPECT_EQ(10000, m_object.GetState());

    // While falling the speed is left alone.
    m_object.SetFalling(true);
    PlayerMessage faster("go", 0, 1, 1, 10002, 6);
    // The speed stays at 4 from the earlier command, not 6.
    m_object.ReceiveMessage(&faster);
    EXPECT_FLOAT_EQ(4, m_object.GetForwardVel());
}

TEST_F(CharacterObjectTest, JumpRisesAtOnceInOpenSpaceButNotWhileFalling)
{
    Orientation placed;
    placed.SetVertex(VertexBase(0, 2, 0));
    m_object.SetOrientation(placed);
    Log().clear();
    PlayerMessage jump("jump", 0, 1, 1, 10001, 0);
    // The whole rise of 1, from 2 to 3, happens while the message is handled; no Move is needed.
    m_object.ReceiveMessage(&jump);
    EXPECT_FLOAT_EQ(3, m_object.GetY());
    EXPECT_TRUE(m_object.IsFalling());
    EXPECT_EQ((std::vector<std::string>{"SetAnimJump"}), CallsOf("a"));

    Log().clear();
    // The object is still falling from the first jump, so this one neither lifts it nor starts the
    // animation.
    m_object.Jump();
    EXPECT_FLOAT_EQ(3, m_object.GetY());
    EXPECT_TRUE(CallsOf("a").empty());
}

TEST_F(CharacterObjectTest, JumpIsLowerUnderALowCeilingAndNoneUnderALower)
{
    // The sphere (radius 0.8, 0.9 above the feet at 0) reaches up to 1.7.
    const struct {
        // A value of 0 stands for no ceiling at all. With 0.7 of room the full rise of 1 does not
        // fit but half of it does; with 0.3 not even the half fits.
        float ceilingAboveSphere;
        float rise;
    } kCases[] = {{0, 1}, {0.7f, 0.5f}, {0.3f, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ceilingAboveSphere);
        // Each case needs an object of its own, because one that has jumped counts as falling and
        // would ignore the next jump.
        CharacterGameObject object;
        object.SetOrientation(Orientation());
        if (c.ceilingAboveSphere > 0) {
            const float y = 1.7f + c.ceilingAboveSphere;
            WallPoly ceiling;
            ceiling.SetVertex(VertexBase(-40, y, -40), 0);
            ceiling.SetVertex(VertexBase(40, y, -40), 1);
            ceiling.SetVertex(VertexBase(-40, y, 40), 2);
            // The order of the corners makes the polygon face down, as a ceiling must; the other
            // order would make it a floor.
            ASSERT_LT(ceiling.GetB(), 0);
            object.GetHeights()->AddPoly(ceiling);
        }
        object.Jump();
        EXPECT_FLOAT_EQ(c.rise, object.GetY());
        // A jump without room does not start a fall either, so the character can try again.
        EXPECT_EQ(c.rise > 0, object.IsFalling());
    }
}

TEST_F(CharacterObjectTest, SphereFollowsThePositionWithItsOffsets)
{
    // Radius first, then the offsets in x, y and z. The x offset is scaled by the sine of the
    // heading and the z offset by the cosine, so the centre lies at 10 + 2 * 1 = 12, 1 + 0.5 = 1.5
    // and 20 + 3 * 0 = 20.
    m_object.SetSpheres(1.5f, 2, 0.5f, 3);
    m_object.SetHeading(90);
    Orientation placed;
    placed.SetVertex(VertexBase(10, 1, 20));
    m_object.SetOrientation(placed);
    // Heading 90: sine 1, cosine 0.
    const BoundingSphere* sphere = m_object.GetBoundingSphere();
    EXPECT_FLOAT_EQ(1.5f, sphere->GetRadius());
    // Compared with a tolerance, since the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(12, sphere->GetCentre().x, 1e-5);
    EXPECT_FLOAT_EQ(1.5f, sphere->GetCentre().y);
    EXPECT_NEAR(20, sphere->GetCentre().z, 1e-5);
}

TEST_F(CharacterObjectTest, StuckFramesAreCountedUntilANormalFrame)
{
    // The object takes ownership through the shared pointer; the raw pointer is kept to change the
    // step and read the count.
    SteppingController* controller = new SteppingController;
    m_object.SetController(SharedPtr<Controller>(controller));
    m_object.SetForwardVel(3);
    SetTimeStep(0.1f);
    // It asks for 0.3 a frame: moving 0.1 is stuck, 0.2 is not.
    controller->step = 0.1f;
    for (int frame = 0; frame < 3; ++frame)
        m_object.Update();
    EXPECT_EQ(3, m_object.GetStuckCount());
    controller->step = 0.2f;
    m_object.Update();
    // One frame of normal movement sets the count back to 0 instead of lowering it by one.
    EXPECT_EQ(0, m_object.GetStuckCount());

    // Frozen: not updated at all.
    m_object.SetState(GameObject::kStateFrozen);
    m_object.Update();
    // Three stuck frames and one normal one make 4; the frozen Update never reached the
    // controller.
    EXPECT_EQ(4, controller->updateCount);
}

TEST_F(CharacterObjectTest, DyingCharactersLendNoCollisionVolume)
{
    // Without a collision solid or polygons there is none in any state.
    EXPECT_EQ(m_object.GetCollisionVolume(), nullptr);
    // Polygons alone are enough for a volume; no collision solid has been set.
    AddFloorSquare(m_object.CollisionVolume(), 0, 1, 0, 1, 0);
    const struct {
        int state;
        bool hasVolume;
    } kCases[] = {{0, true}, {2, true}, {9, false}, {10, false}, {19, true}};
    // States 9 and 10 only hide the volume. The polygons stay, so in state 19 it is there again.
    for (const auto& c : kCases) {
        m_object.SetState(c.state);
        EXPECT_EQ(c.hasVolume, m_object.GetCollisionVolume() != nullptr) << c.state;
    }
}

TEST_F(CharacterObjectTest, BrokenMeshSectionsAreRefused)
{
    // The last record promises two names but holds one: the unknown first name ends the load
    // before the second is asked for.
    const struct {
        const char* body;
        const char* message;
    } kCases[] = {
        {"", "Expected number of meshes."},
        {"1\n", "Expected mesh name."},
        {"2\nnobody\n", "Bad mesh name: nobody"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return m_object.Load(file); });
        // SetUp gave the object a mesh, so a refused load does not keep the old meshes.
        EXPECT_TRUE(m_object.GetCharacters().empty());
    }
}

TEST_F(CharacterObjectTest, MeshlessCharacterSavesAndLoadsBack)
{
    // The manager has no "nobody": the object is left without a mesh, as a
    // characters worker or the game leaves it when a name is unknown.
    CharacterGameObject meshless;
    meshless.AddCharacter(Singleton<SingleCharacterManager>::Instance()->GetCharacter("nobody"));
    ASSERT_TRUE(meshless.GetCharacters().empty());
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(meshless.Save(out.GetPtr()));
    const std::string saved = MemoryText(out);
    EXPECT_EQ(FactoryText("// no of meshes\n0\n"), saved);

    // What the save wrote reads back (a count below 0 too), replacing the
    // meshes the object had, and saves the same again.
    for (const std::string& text : {saved, FactoryText("-1\n")}) {
        SCOPED_TRACE(text);
        SharedPtr<File> in = MemoryFile(text);
        // There must be a mesh to replace, or the empty list checked after the load would prove
        // nothing.
        ASSERT_FALSE(m_object.GetCharacters().empty());
        EXPECT_TRUE(m_object.Load(in.GetPtr()));
        EXPECT_TRUE(m_object.GetCharacters().empty());
        SharedPtr<File> again = MemoryOutput();
        ASSERT_TRUE(m_object.Save(again.GetPtr()));
        // Both texts save as a count of 0, so the -1 does not survive a load and a save.
        EXPECT_EQ(saved, MemoryText(again));
        // The load released the earlier mesh; the next pass needs a new one, and the member must
        // not keep pointing at the old.
        m_character = AddMesh("a");
    }
}

TEST_F(CharacterObjectTest, SpheresAreReadAsRadiusHeightAndSideOffset)
{
    // Two spheres of three values each: (1, 2, 3) and then (0.5, 1.25, 0.75). Each one read
    // overwrites the one before.
    SharedPtr<File> file = MemoryFile(FactoryText("// No of bounding spheres\n2\n1\n2\n3\n0.5\n1.25\n0.75\n"));
    EXPECT_TRUE(m_object.LoadSpheres(file.GetPtr()));
    // The last sphere stays.
    EXPECT_FLOAT_EQ(0.5f, m_object.GetSphereRadius());
    EXPECT_FLOAT_EQ(1.25f, m_object.GetSphereYOffset());
    // The single side offset in the file is used for both x and z.
    EXPECT_FLOAT_EQ(0.75f, m_object.GetSphereXOffset());
    EXPECT_FLOAT_EQ(0.75f, m_object.GetSphereZOffset());

    // A count of 0 is accepted and leaves the sphere from the earlier load alone.
    SharedPtr<File> none = MemoryFile(FactoryText("0\n"));
    EXPECT_TRUE(m_object.LoadSpheres(none.GetPtr()));
    EXPECT_FLOAT_EQ(0.5f, m_object.GetSphereRadius());

    // The second record has a radius and a height but stops before the side offset.
    const struct {
        const char* body;
        const char* message;
    } kCases[] = {
        {"", "Expected number of bounding spheres."},
        {"1\n1\n2\n", "Failed to load bounding sphere."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return m_object.LoadSpheres(file); });
    }
}

TEST_F(CharacterObjectTest, CollisionVolumeIsReadByFileName)
{
    TestTempDir dir;
    // File names are looked up in the temporary folder for as long as this object lives.
    ScopedFileRoot root(dir.Path());
    // A composite without any parts is enough, since only its name is checked.
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    SharedPtr<File> file = MemoryFile(FactoryText("// collision vol name\nempty.comp\n"));
    EXPECT_TRUE(m_object.LoadCollisionVolume(file.GetPtr()));
    ASSERT_TRUE(m_object.GetCollisionSolid());
    EXPECT_EQ("empty.comp", m_object.GetCollisionSolid()->GetName());

    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(m_object.SaveCollisionVolume(out.GetPtr()));
    // Only the name is written, not the geometry, so the saved text equals the text that was
    // loaded.
    EXPECT_EQ(FactoryText("// collision vol name\nempty.comp\n"), MemoryText(out));

    const struct {
        const char* body;
        const char* message;
    } kCases[] = {
        {"", "Expected collision volume name."},
        {"nowhere.comp\n", "Bad collision volume name."},
        // These files exist: only the folders in their names refuse them.
        {"sub/empty.comp\n", "Bad file name, folders are not allowed: sub/empty.comp"},
        {"sub\\empty.comp\n", "Bad file name, folders are not allowed: sub\\empty.comp"},
        {"../up.comp\n", "Bad file name, folders are not allowed: ../up.comp"},
    };
    dir.Write("sub/empty.comp", "// File version\n11\n\n0\n");
    dir.Write("sub\\empty.comp", "// File version\n11\n\n0\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return m_object.LoadCollisionVolume(file); });
    }
}

TEST_F(CharacterObjectTest, SavingWithoutAnyCollisionVolumeFails)
{
    // No solid of its own and no "coll_hex2.leaf" to fall back on: there is
    // no name to write.
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    SharedPtr<File> out = MemoryOutput();
    // What the failing save prints is caught and dropped; only its answer matters here.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_object.SaveCollisionVolume(out.GetPtr()));
    testing::internal::GetCapturedStdout();
    // The failed search for a fallback leaves no solid behind on the object.
    EXPECT_FALSE(m_object.GetCollisionSolid());
}

}
}
