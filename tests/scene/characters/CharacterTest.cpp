/*
 * Drives animated MD2 characters through simulated time and checks which frame, animation and skin
 * they end up with. The fixture writes a small mesh and a list with one character, loads them
 * through the character manager and hands back a copy, which the tests then move on with Tick and
 * Step. Tick moves the engine clock before it calls Update, so the character sees the new length
 * of time. Frames are numbered through the whole mesh, animations in the order of their runs.
 * Skins are observed from outside, by the texture id in the last call the recording renderer
 * received.
 */
#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2Chicken.h"
#include "scene/characters/CharacterMd2Regular.h"
#include "scene/textures/Texture.h"
#include "tests/scene/characters/CharacterTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// "stand" frames 0-2, "walk" 3-6, "run" 7-8.
std::vector<std::string> StandWalkRun()
{
    // The order of the runs fixes the animation indices: stand is 0, walk 1 and run 2. The tests
    // use these numbers and the frame ranges directly, so a new run can only go at the end.
    std::vector<std::string> names = FrameRun("stand", 3);
    for (const std::string& name : FrameRun("walk", 4))
        names.push_back(name);
    for (const std::string& name : FrameRun("run", 2))
        names.push_back(name);
    return names;
}

// Loads pets whose frames, flags, type and skins each test chooses. A failed load is recorded as a
// failure and gives a null pointer, so a test has to check the pointer before it uses the pet.
class CharacterMd2Test : public CharacterTest {
protected:
    // Loads a list of the one mesh "m.md2" with the given extra-info lines
    // and the one character "pet" of the type with the given skin lines, and
    // answers a copy of it.
    SharedPtr<Character> LoadPet(const std::vector<std::string>& frames, const std::string& extraInfo = "0\n",
                                 const std::string& type = "md2", const std::string& skins = "0\n")
    {
        WriteMesh("m.md2", frames);
        // The character count follows extraInfo directly, so extraInfo has to end with a line
        // break or the count would run into its last line. The skins text begins with its own
        // count.
        if (!LoadList("1\nm.md2\n" + extraInfo + "1\npet\n" + type + "\nm.md2\n" + skins)) {
            ADD_FAILURE() << m_output;
            return SharedPtr<Character>();
        }
        return Manager()->GetCharacter("pet");
    }
    static CharacterMd2* Md2(const SharedPtr<Character>& character)
    {
        // Null for a character of another class. The raw pointer is good only as long as the
        // character is held elsewhere.
        return dynamic_cast<CharacterMd2*>(character.GetPtr());
    }
    // The texture id the character's skin binding for its current frame uses.
    std::string BoundSkin(const CharacterMd2& character) const
    {
        // Loading skins leaves calls in the recorder too. Clearing them first makes the last call
        // one that BindSkin made; with no call the answer is an empty string, which equals no
        // UseTexture text.
        m_files.Recorder().ClearCalls();
        character.BindSkin();
        const std::vector<std::string>& calls = m_files.Recorder().Calls();
        return calls.empty() ? "" : calls.back();
    }
    std::string WriteSkin(const std::string& name, Bgr colour) const
    {
        // The 0 line after the name says that no alpha image follows.
        m_files.Write(name, SolidBmp(4, 4, colour));
        return name + "\n0\n";
    }
};

TEST_F(CharacterMd2Test, FrameStepsOnEveryThirdUpdateAtFortyMilliseconds)
{
    SharedPtr<Character> pet = LoadPet(FrameRun("stand", 10));
    ASSERT_TRUE(pet);
    CharacterMd2* md2 = Md2(pet);
    // 0.04, 0.08, then 0.12 s passes the 0.1 s of a step, which starts the
    // count again from 0.
    const struct {
        int current, previous;
        float time;
    } kAfterUpdate[] = {{0, 0, 0.04f}, {0, 0, 0.08f}, {1, 0, 0.0f}, {1, 0, 0.04f}, {1, 0, 0.08f}, {2, 1, 0.0f}};
    // Entry 2 expects 0 and not 0.02: what 0.12 s has beyond the 0.1 s of a step is dropped, not
    // carried over. The tolerance is there because 0.04 has no exact float value.
    for (size_t i = 0; i < std::size(kAfterUpdate); ++i) {
        SCOPED_TRACE(i);
        Tick(*pet, 0.04f);
        EXPECT_EQ(md2->GetCurrentFrame(), kAfterUpdate[i].current);
        EXPECT_EQ(md2->GetPreviousFrame(), kAfterUpdate[i].previous);
        EXPECT_NEAR(md2->GetTimeSinceFrameStep(), kAfterUpdate[i].time, 1e-5);
    }
}

TEST_F(CharacterMd2Test, PausedCharacterNeitherAdvancesNorCountsTime)
{
    SharedPtr<Character> pet = LoadPet(FrameRun("stand", 10));
    ASSERT_TRUE(pet);
    pet->SetPaused(true);
    // Six updates, 0.24 s in all, would move a running character on by two frames.
    Step(*pet, 2);
    EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 0);
    EXPECT_EQ(Md2(pet)->GetTimeSinceFrameStep(), 0.0f);
    pet->SetPaused(false);
    // Exactly one frame further, so the paused 0.24 s is not made up afterwards.
    Step(*pet);
    EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 1);
}

TEST_F(CharacterMd2Test, EndedAnimationFollowsQueueThenRepeatThenFreezeThenStand)
{
    // "walk" (frames 3-6) ends on its fourth step, when the frame reaches 7.
    const struct {
        const char* what;
        std::string extraInfo;
        bool queueRun;
        int anim, current, previous;
        const char* animName;
    } kCases[] = {
        // Built-in flags: nothing repeats, only 17-19 freeze.
        {"falls back to stand", "0\n", false, 0, 0, 6, "stand"},
        {"queue first", "1\n1\nwalk\n1\nwalk\n", true, 2, 7, 7, "run"},
        {"repeat", "1\n1\nwalk\n1\nwalk\n", false, 1, 3, 6, "walk"},
        {"freeze", "1\n0\n1\nwalk\n", false, 1, 6, 6, "walk"},
    };
    // In the second and third cases walk has both a repeat and a freeze flag. The queued run wins
    // over both, and without a queue the repeat wins over the freeze, so the table fixes the
    // precedence as well as the single outcomes.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        SharedPtr<Character> pet = LoadPet(StandWalkRun(), c.extraInfo);
        ASSERT_TRUE(pet);
        pet->SetAnimWalk();
        EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 3);
        if (c.queueRun)
            pet->QueueAnim(pet->GetAnimId("run"));
        // Three steps take walk from frame 3 to its last frame, 6, without ending it. The step
        // after that ends it, and the previous frame is then 6 in all four cases, so whatever
        // follows blends from the pose last shown.
        Step(*pet, 3);
        EXPECT_EQ(pet->GetAnim(), 1);
        EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 6);
        Step(*pet);
        EXPECT_EQ(pet->GetAnim(), c.anim);
        EXPECT_EQ(pet->GetCurrentAnimName(), c.animName);
        EXPECT_EQ(Md2(pet)->GetCurrentFrame(), c.current);
        EXPECT_EQ(Md2(pet)->GetPreviousFrame(), c.previous);
        EXPECT_TRUE(pet->GetAnimQueue().empty());
    }
}

TEST_F(CharacterMd2Test, EndedStandHoldsItsLastFrame)
{
    SharedPtr<Character> pet = LoadPet(StandWalkRun());
    ASSERT_TRUE(pet);
    // Two steps reach frame 2 and the third ends stand. Animation 0 is already the current one, so
    // falling back to it does not start it again: current stays 2 instead of returning to 0, and
    // previous catches up with it.
    Step(*pet, 3);
    EXPECT_EQ(pet->GetAnim(), 0);
    EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 2);
    EXPECT_EQ(Md2(pet)->GetPreviousFrame(), 2);
    // A copy keeps "<never set?>" until an animation other than 0 starts.
    EXPECT_EQ(pet->GetCurrentAnimName(), "<never set?>");
}

TEST_F(CharacterMd2Test, SetAnimKeepsTheBlendTimeAndStartsAtTheAnimationsFirstFrame)
{
    SharedPtr<Character> pet = LoadPet(StandWalkRun());
    ASSERT_TRUE(pet);
    // Frame 1 with 0.04 s counted is a state that a restart would change. The jump request has to
    // leave it alone, while SetAnim(2) moves current to 7 and previous to 1 but keeps the 0.04 s.
    Step(*pet);
    Tick(*pet, 0.04f);
    pet->SetAnimJump();  // no "jump": index 0, the current one
    EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 1);
    pet->SetAnim(2);
    EXPECT_EQ(pet->GetCurrentAnimName(), "run");
    EXPECT_EQ(Md2(pet)->GetCurrentFrame(), 7);
    EXPECT_EQ(Md2(pet)->GetPreviousFrame(), 1);
    EXPECT_NEAR(Md2(pet)->GetTimeSinceFrameStep(), 0.04f, 1e-5);
}

TEST_F(CharacterMd2Test, RunWithoutRunWalksExceptFromTheFirstAnimation)
{
    // Frames 0-1 are stand, 2-3 walk and 4-5 jump, which makes jump animation 2.
    std::vector<std::string> standWalkJump = FrameRun("stand", 2);
    for (const std::string& name : FrameRun("walk", 2))
        standWalkJump.push_back(name);
    for (const std::string& name : FrameRun("jump", 2))
        standWalkJump.push_back(name);
    const struct {
        const char* what;
        std::vector<std::string> frames;
        int from, expected;
    } kCases[] = {
        {"no run, from stand: nothing", standWalkJump, 0, 0},
        {"no run, from jump: walk", standWalkJump, 2, 1},
        {"run, from stand: run", StandWalkRun(), 0, 2},
        {"run, from walk: run", StandWalkRun(), 1, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        SharedPtr<Character> pet = LoadPet(c.frames);
        ASSERT_TRUE(pet);
        pet->SetAnim(c.from);
        pet->SetAnimRun();
        EXPECT_EQ(pet->GetAnim(), c.expected);
    }
}

TEST_F(CharacterMd2Test, ChickenShowsSkinZeroExactlyAtFramesEightAndFifteen)
{
    // The order in the list sets the index, so open.bmp becomes skin 0 and shut.bmp skin 1.
    const std::string skins = "2\n" + WriteSkin("open.bmp", {0, 255, 0}) + WriteSkin("shut.bmp", {0, 0, 255});
    SharedPtr<Character> chicken = LoadPet(FrameRun("stand", 20), "0\n", "md2blinkeyes", skins);
    ASSERT_TRUE(chicken);
    auto* md2 = dynamic_cast<CharacterMd2Chicken*>(chicken.GetPtr());
    ASSERT_NE(md2, nullptr);
    ASSERT_EQ(md2->GetSkins().size(), 2u);
    const std::string skin0 = "UseTexture(" + std::to_string(md2->GetSkins()[0]->GetRendererId()) + ")";
    const std::string skin1 = "UseTexture(" + std::to_string(md2->GetSkins()[1]->GetRendererId()) + ")";
    // With equal ids the loop could not tell the skins apart, and id 0 is what a missing skin
    // binds.
    ASSERT_NE(skin0, skin1);
    ASSERT_NE(skin0, "UseTexture(0)");
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        // Checked before the skin, so that a slip in the timing stops the test here instead of
        // looking like a wrong skin.
        ASSERT_EQ(md2->GetCurrentFrame(), frame);
        EXPECT_EQ(BoundSkin(*md2), frame == 8 || frame == 15 ? skin0 : skin1);
        Step(*chicken);
    }
}

TEST_F(CharacterMd2Test, MissingSkinBindsNoTexture)
{
    const std::string one = "1\n" + WriteSkin("one.bmp", {0, 255, 0});
    const struct {
        const char* what;
        const char* type;
        std::string skins;
        int uploads;
        bool isFirstSkinAtFrameZero;
    } kCases[] = {
        {"regular without skins", "md2", "0\n", 0, false},
        {"chicken with one skin", "md2blinkeyes", one, 1, false},
        {"regular with one skin", "md2", one, 1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The second and third cases use the same one.bmp. If it were still held from the case
        // before, the third could count no upload of its own.
        SingleTextureServer::ReleaseTextures();
        m_files.Recorder().ClearCalls();
        SharedPtr<Character> pet = LoadPet(FrameRun("stand", 10), "0\n", c.type, c.skins);
        ASSERT_TRUE(pet);
        EXPECT_EQ(m_files.CountCalls("CreateTexture("), c.uploads);
        auto* skinned = dynamic_cast<CharacterMd2MultiSkin*>(pet.GetPtr());
        ASSERT_NE(skinned, nullptr);
        const std::string first = skinned->GetSkins().empty()
                                      ? ""
                                      : "UseTexture(" + std::to_string(skinned->GetSkins()[0]->GetRendererId()) + ")";
        // The chicken wants skin 1 at frame 0, so its single skin is uploaded but not bound there.
        // A missing skin binds texture 0 explicitly, which keeps the texture of an earlier draw
        // from staying in use.
        EXPECT_EQ(BoundSkin(*skinned), c.isFirstSkinAtFrameZero ? first : "UseTexture(0)");
    }
}

TEST_F(CharacterMd2Test, SetSkinsDressesACopyAndUploadsWhatItDraws)
{
    SharedPtr<Character> pet = LoadPet(FrameRun("stand", 10));
    ASSERT_TRUE(pet);
    auto* regular = dynamic_cast<CharacterMd2Regular*>(pet.GetPtr());
    ASSERT_NE(regular, nullptr);
    m_files.Write("red.bmp", SolidBmp(4, 4, {0, 0, 255}));
    m_files.Write("blue.bmp", SolidBmp(4, 4, {255, 0, 0}));
    SingleTextureServer* server = Singleton<SingleTextureServer>::Instance();
    // Get alone does not upload: blue comes from the same call and is still not uploaded at the
    // end. The upload of red therefore belongs to SetSkins.
    Texture* red = server->Get("red.bmp", "");
    Texture* blue = server->Get("blue.bmp", "");
    ASSERT_TRUE(red && blue);
    regular->SetSkins({red, blue});
    // A regular character draws skin 0 only.
    EXPECT_TRUE(red->IsUploaded());
    EXPECT_FALSE(blue->IsUploaded());
    EXPECT_EQ(BoundSkin(*regular), "UseTexture(" + std::to_string(red->GetRendererId()) + ")");
}

TEST_F(CharacterMd2Test, CopyConstructorCopiesEveryCharacterField)
{
    SharedPtr<Character> pet = LoadPet(StandWalkRun());
    ASSERT_TRUE(pet);
    pet->SetAnimWalk();
    pet->QueueAnim(2);
    pet->QueueAnim(0);
    pet->SetPaused(true);
    pet->SetOwnerFlag(7);
    // This copy has no SharedPtr to it, so its reference count has to start at 0 although the
    // count of pet is in use. The queue of 2 before 0 shows that the order is copied too.
    const CharacterMd2Regular copy(*dynamic_cast<CharacterMd2Regular*>(pet.GetPtr()));
    EXPECT_EQ(copy.GetAnim(), 1);
    EXPECT_EQ(copy.GetCurrentAnimName(), "walk");
    EXPECT_EQ(copy.GetAnimQueue(), (std::deque<int>{2, 0}));
    EXPECT_TRUE(copy.IsPaused());
    EXPECT_EQ(copy.GetOwnerFlag(), 7);
    EXPECT_EQ(copy.GetName(), "pet");
    EXPECT_EQ(copy.RefCount(), 0);
    // A clone starts the animation afresh but keeps the rest.
    SharedPtr<Character> clone = copy.Clone();
    EXPECT_EQ(clone->GetAnim(), 0);
    EXPECT_EQ(clone->GetCurrentAnimName(), "<never set?>");
    EXPECT_EQ(clone->GetAnimQueue(), (std::deque<int>{2, 0}));
    EXPECT_EQ(clone->GetOwnerFlag(), 7);
    // The same pointer means that a clone shares the mesh and does not duplicate it.
    EXPECT_EQ(Md2(clone)->GetModel(), copy.GetModel());
}

}
}
