/*
 * Checks a water box from loading to destruction: the ripples and splash that touching objects
 * start, the sounds they make, how the surface is drawn and how objects float. The fixture
 * supplies tiny files, a sound player that records its calls and a clock that the tests advance by
 * hand. Objects come into the water through OnObjectCollision, and Draw ages the effects by the
 * time that has passed. Ripple settings are shared by all waters, so they are reset around each
 * test.
 */
#include "world/objects/Water.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"
#include "world/objects/Controller.h"
#include "world/objects/Portal.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Matrix.h"
#include "foundation/sound/SoundPlayer.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestWalker.h"
#include "tests/support/TinyCharacterList.h"
#include "tools/common/BmpWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Keeps the file name without its folders, followed by the volume as to_string prints it, such as
// "splash.wav 1.000000". A name without a slash stays whole, because rfind then gives npos and
// adding 1 wraps it to 0.
class RecordingSoundPlayer : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float volume) override
    {
        calls.push_back(name.substr(name.rfind('/') + 1) + " " + std::to_string(volume));
        return true;
    }
    std::vector<std::string> calls;
};

// Floor handling alone, without the wall tests of a frame's update.
struct FloorOnlyController : Controller {
    void Update(FreeMovingGameObject*) override {}
};

std::string Bmp(int size)
{
    const std::vector<uint8_t> bytes = EncodeBmp(size, size, [](int, int) { return BmpRgb{40, 80, 200}; });
    return std::string(bytes.begin(), bytes.end());
}

// A test level's water data: the three textures, a tiny "splash" character
// and the "waterexplode.txt" burst of one square. The engine's type list
// holds no water; the test registers "water" and removes it again.
class WaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetGameConfigDefaults();
        Water::ResetSharedRippleValues();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        m_files.Write("water1.bmp", Bmp(8));
        m_files.Write("wh256.bmp", Bmp(8));
        m_files.Write("ripple_a.bmp", Bmp(8));
        m_files.Write("square.leaf", LeafLines("4\n", 2,
                                               {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0},
                                                {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
                                               false, 0, 1));
        m_files.Write("waterexplode.txt", "// Solid\nsquare.leaf\n// Particles\n3\n// Max velocity\n1\n// Max time\n1\n");
        // The engine's SharedPtr owns the player; this plain pointer is only for reading the calls
        // and is valid while the engine keeps that player.
        m_player = new RecordingSoundPlayer;
        m_files.Engine()->SetSoundPlayer(SharedPtr<SoundPlayer>(m_player));
        m_files.Engine()->SetTime(0.0);
        Singleton<SingleGameObjectFactory>::Instance()->Add("water", []() -> GameObject* { return new Water; });
    }
    void TearDown() override
    {
        Singleton<SingleGameObjectFactory>::Instance()->Add("water", nullptr);
        Singleton<SingleCharacterManager>::Instance()->Clear();
        Water::ResetSharedRippleValues();
    }
    // Kept out of SetUp so that a test can load a water while the character is missing.
    bool LoadSplash() { return LoadTinyCharacterList(m_files, {"splash"}); }

    // A water object of the "water" type loaded from the record and placed.
    std::unique_ptr<Water> MakeWater(const std::string& record = "-5\n5\n-4\n2\n-5\n5\n")
    {
        GameObject* made = Singleton<SingleGameObjectFactory>::Instance()->Create("water");
        std::unique_ptr<Water> water(dynamic_cast<Water*>(made));
        if (!water)
            return water;
        water->SetId(50);
        // The water is returned even when Load fails, so tests must look at m_loaded. The record
        // holds the lowest and highest x, then y, then z, which puts the surface of the default
        // box at y 2.
        m_loaded = water->Load(MemoryFile(FactoryText(record)).GetPtr());
        water->RecalcTransform(Matrix());
        return water;
    }
    // A walker whose sphere (radius 0.8, centre 0.9 above its feet) is at x.
    std::unique_ptr<TestWalker> Walker(int id, float x, float y)
    {
        // The sphere reaches from 0.1 to 1.7 above the feet. At y 1 it spans 1.1 to 2.7 and breaks
        // a surface at 2; at y -3 it ends at -1.3, fully under.
        std::unique_ptr<TestWalker> walker(new TestWalker(id));
        Orientation placed;
        placed.SetVertex(VertexBase(x, y, 0));
        walker->SetOrientation(placed);
        walker->RecalcTransform(Matrix());
        return walker;
    }
    // A walker falling into the water at 3 per second.
    std::unique_ptr<TestWalker> Faller(int id, float x)
    {
        std::unique_ptr<TestWalker> walker = Walker(id, x, 1.0f);
        walker->SetFalling(true);
        walker->SetVerticalVel(3.0f);
        return walker;
    }
    void Frame(double seconds, Water& water)
    {
        // The engine takes a point in time and not a step, so the steps are summed here. The clock
        // is set first because Draw has no time argument and goes by the engine's.
        m_time += seconds;
        m_files.Engine()->SetTime(m_time);
        water.Draw();
    }

    SolidFiles m_files;
    RecordingSoundPlayer* m_player = nullptr;
    bool m_loaded = false;
    double m_time = 0.0;
};

// Each failing case takes away one thing that loading needs. Such a water must leave the shared
// ripple values as the reset left them, a maximum size of 5 and no texture, where a successful
// load makes the size 8 and sets a texture.
TEST_F(WaterTest, LoadsTheBoxAndTheRippleValuesOrRefusesMissingParts)
{
    const struct {
        const char* name;
        bool withSplash;
        const char* missingFile;
        const char* record;
        bool loads;
    } cases[] = {
        {"complete", true, nullptr, "-5\n5\n-4\n2\n-5\n5\n", true},
        {"short box", true, nullptr, "-5\n5\n-4\n2\n-5\n", false},
        {"no splash character", false, nullptr, "-5\n5\n-4\n2\n-5\n5\n", false},
        {"no surface texture", true, "water1.bmp", "-5\n5\n-4\n2\n-5\n5\n", false},
        {"no ripple texture", true, "wh256.bmp", "-5\n5\n-4\n2\n-5\n5\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Water::ResetSharedRippleValues();
        // Textures loaded in an earlier pass could otherwise stay in memory and hide the missing
        // file.
        SingleTextureServer::ReleaseTextures();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        if (c.withSplash) {
            ASSERT_TRUE(LoadSplash());
        }
        if (c.missingFile)
            m_files.Write(c.missingFile, "");
        std::unique_ptr<Water> water = MakeWater(c.record);
        ASSERT_TRUE(water);
        EXPECT_EQ(m_loaded, c.loads);
        if (c.missingFile)
            m_files.Write(c.missingFile, Bmp(8));
        if (c.loads) {
            EXPECT_EQ(water->GetBox(), BoundingBox(-5, 5, -4, 2, -5, 5));
            EXPECT_FLOAT_EQ(water->GetHeight(), 2.0f);
            EXPECT_FLOAT_EQ(water->GetRippleHeight(), 2.0f);
            EXPECT_EQ(water->GetRipples().size(), 10u);
            EXPECT_FLOAT_EQ(Water::GetMaxRippleSize(), 8.0f);
            EXPECT_FLOAT_EQ(Water::GetRippleExpansionSpeed(), 6.0f);
            EXPECT_NE(Water::GetRippleTexture(), nullptr);
            EXPECT_TRUE(water->IsDrawLast());
            EXPECT_STREQ(water->GetTypeName(), "water");
        } else {
            EXPECT_EQ(Water::GetRippleTexture(), nullptr);
            EXPECT_FLOAT_EQ(Water::GetMaxRippleSize(), 5.0f);
            // A water that failed to load draws nothing, its splash included.
            const size_t before = m_files.Recorder().Calls().size();
            Frame(0.1, *water);
            EXPECT_EQ(m_files.Recorder().Calls().size(), before);
        }
    }
}

TEST_F(WaterTest, ARippleCountThatIsNoWholeNumberGivesNoSlots)
{
    // Configuration values are read as floats; the slot count keeps the
    // integer part of one that fits an int, and none otherwise.
    const struct {
        const char* value;
        size_t slots;
    } cases[] = {{"2.9", 2u}, {"-3", 0u}, {"nan", 0u}, {"1e30", 0u}, {"-1e30", 0u}, {"inf", 0u}};
    ASSERT_TRUE(LoadSplash());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The count is read while the water loads, so it has to be set first. With 2.9 the
        // fraction is cut off and 2 remain; -3 fits an int but is below zero and gives no slots;
        // nan compares false with both ends of a range, so it cannot count as inside.
        m_files.Engine()->SetConfigValue("water_num_ripples", c.value);
        std::unique_ptr<Water> water = MakeWater();
        ASSERT_TRUE(water);
        EXPECT_TRUE(m_loaded);
        EXPECT_EQ(water->GetRipples().size(), c.slots);
    }
}

// The limit caps the count without making the load fail: 1000 passes silently and 1001 is
// reported. 2e9 still fits an int, so unlike 1e30 in the test above it is cut to 1000 and not to
// none.
TEST_F(WaterTest, ARippleCountAboveAThousandIsReportedAndGivesAThousandSlots)
{
    // 2e9 slots would ask for 40 GB.
    const struct {
        const char* value;
        size_t slots;
        bool isReported;
    } cases[] = {{"1000", 1000u, false}, {"1001", 1000u, true}, {"2e9", 1000u, true}};
    ASSERT_TRUE(LoadSplash());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_files.Engine()->SetConfigValue("water_num_ripples", c.value);
        testing::internal::CaptureStdout();
        std::unique_ptr<Water> water = MakeWater();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(water);
        EXPECT_TRUE(m_loaded);
        EXPECT_EQ(water->GetRipples().size(), c.slots);
        EXPECT_EQ(output.find("water_num_ripples of ") != std::string::npos, c.isReported) << output;
        if (c.isReported) {
            EXPECT_NE(output.find("above the limit of 1000"), std::string::npos) << output;
        }
    }
}

// Slots are limited but contact is not: the eleventh walker is put in the water like the others,
// yet finds no free slot and makes no ripple.
TEST_F(WaterTest, TheEleventhRippleIsDroppedAndEachObjectRipplesOncePerWait)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    auto active = [&] {
        int count = 0;
        for (const Water::Ripple& ripple : water->GetRipples())
            count += ripple.active ? 1 : 0;
        return count;
    };
    // Feet at 1: the sphere top, 2.7, breaks the surface at 2.
    std::vector<std::unique_ptr<TestWalker>> walkers;
    for (int id = 1; id <= 11; ++id) {
        walkers.push_back(Walker(id, -4.0f + 0.5f * id, 1.0f));
        water->OnObjectCollision(walkers.back().get());
        EXPECT_EQ(walkers.back()->GetWater(), water.get());
        EXPECT_EQ(active(), std::min(id, 10));
    }
    EXPECT_FLOAT_EQ(water->GetRipples()[0].x, -3.5f);
    EXPECT_FLOAT_EQ(water->GetRipples()[0].y, 2.0f);

    // Entering the room clears the ripples and also the waits: the first walker has rippled
    // before, yet its next touch starts a new one without any message.
    water->OnRoomEntry();
    EXPECT_EQ(active(), 0);
    // Once per wait: a second touch before the "ripple wait" adds none.
    water->OnObjectCollision(walkers[0].get());
    water->OnObjectCollision(walkers[0].get());
    EXPECT_EQ(active(), 1);
    // The message is handed over directly, so the test need not wait for it; 50 is the id that
    // MakeWater gives the water.
    Message wait("ripple wait", 0.5f, 50, 50, 0);
    water->ReceiveMessage(&wait);
    water->OnObjectCollision(walkers[0].get());
    EXPECT_EQ(active(), 2);

    // Fully under: sphere top at -3 + 1.7 = -1.3, below the surface.
    std::unique_ptr<TestWalker> diver = Walker(20, 0, -3.0f);
    // Being in the water and making ripples are separate: a sphere wholly under the surface gets
    // its water but disturbs nothing.
    water->OnObjectCollision(diver.get());
    EXPECT_EQ(diver->GetWater(), water.get());
    EXPECT_EQ(active(), 2);
}

// The sound depends on how the object enters. Falling at 3 splashes, while falling at 1 or walking
// in only drips, so the limit lies between 1 and 3.
TEST_F(WaterTest, AFastFallSplashesAndAWalkInDrips)
{
    const struct {
        const char* name;
        bool falling;
        float verticalSpeed;
        const char* sound;
        bool splash;
    } cases[] = {
        {"falls fast", true, 3.0f, "splash.wav 1.000000", true},
        {"falls slowly", true, 1.0f, "waterdrop.wav 1.000000", false},
        {"walks in", false, 0.0f, "waterdrop.wav 1.000000", false},
    };
    ASSERT_TRUE(LoadSplash());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_player->calls.clear();
        std::unique_ptr<Water> water = MakeWater();
        ASSERT_TRUE(m_loaded);
        std::unique_ptr<TestWalker> walker = Walker(1, 0, 1.0f);
        walker->SetFalling(c.falling);
        walker->SetVerticalVel(c.verticalSpeed);
        water->OnObjectCollision(walker.get());
        EXPECT_EQ(m_player->calls, std::vector<std::string>{c.sound});
        EXPECT_EQ(water->GetSplash().active, c.splash);
        // Already in the water: no second sound.
        water->OnObjectCollision(walker.get());
        EXPECT_EQ(m_player->calls.size(), 1u);
    }
}

TEST_F(WaterTest, ARippleOfMaximumEightAtSpeedSixLivesEightSixthsOfASecond)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    std::unique_ptr<TestWalker> walker = Walker(1, 0, 1.0f);
    water->OnObjectCollision(walker.get());
    // 33 frames of 0.04 s (1.32 s): size 7.92, still there; the 34th
    // (1.36 s) takes it to 8.16, past the maximum.
    for (int frame = 1; frame <= 33; ++frame)
        Frame(0.04, *water);
    EXPECT_TRUE(water->GetRipples()[0].active);
    EXPECT_NEAR(water->GetRipples()[0].size, 7.92f, 1e-3f);
    Frame(0.04, *water);
    EXPECT_FALSE(water->GetRipples()[0].active);
    // An ended ripple has its size set back to 0, so a later one in this slot does not begin at
    // the old size.
    EXPECT_FLOAT_EQ(water->GetRipples()[0].size, 0.0f);
}

TEST_F(WaterTest, TheSplashLastsFourSecondsAndCannotRestartMeanwhile)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    std::unique_ptr<TestWalker> first = Faller(1, 0);
    water->OnObjectCollision(first.get());
    ASSERT_TRUE(water->GetSplash().active);
    // 99 frames of 0.04 s make 3.96 s, within the life; two more (4.04 s)
    // end it.
    for (int frame = 1; frame <= 99; ++frame)
        Frame(0.04, *water);
    EXPECT_TRUE(water->GetSplash().active);
    // This walker is new to the water and falls fast enough, so the running splash is all that
    // keeps it from starting one. The timer still at 3.96 shows that it was not set back to 0.
    std::unique_ptr<TestWalker> second = Faller(2, 3);
    water->OnObjectCollision(second.get());
    EXPECT_NEAR(water->GetSplash().timer, 3.96f, 1e-3f);
    // The next frame lands on about 4.00, where rounding decides; the one after, at 4.04, is
    // clearly past the end.
    Frame(0.04, *water);
    Frame(0.04, *water);
    EXPECT_FALSE(water->GetSplash().active);
}

TEST_F(WaterTest, TheSurfaceTextureRepeatsFourTimesWhateverTheBoxSize)
{
    const struct {
        const char* record;
        float xMin, xMax, y, zMin, zMax;
    } cases[] = {
        {"-5\n5\n-4\n2\n-5\n5\n", -5, 5, 2, -5, 5},
        {"0\n100\n-1\n0.5\n-30\n10\n", 0, 100, 0.5f, -30, 10},
    };
    ASSERT_TRUE(LoadSplash());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::unique_ptr<Water> water = MakeWater(c.record);
        ASSERT_TRUE(m_loaded);
        const size_t before = m_files.Recorder().Quads().size();
        Frame(0.04, *water);
        // With no ripple or splash active, the surface is the only quad of the frame.
        ASSERT_EQ(m_files.Recorder().Quads().size(), before + 1);
        const TovuGL::Vert* corners = m_files.Recorder().Quads().back().verts;
        const float expected[4][4] = {
            {c.xMax, c.zMax, 0, 0}, {c.xMax, c.zMin, 4, 0}, {c.xMin, c.zMin, 4, 4}, {c.xMin, c.zMax, 0, 4}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
            EXPECT_FLOAT_EQ(corners[i].z, expected[i][1]) << i;
            EXPECT_FLOAT_EQ(corners[i].y, c.y) << i;
            EXPECT_FLOAT_EQ(corners[i].u, expected[i][2]) << i;
            EXPECT_FLOAT_EQ(corners[i].v, expected[i][3]) << i;
            EXPECT_FLOAT_EQ(corners[i].ny, 1.0f) << i;
        }
    }
}

TEST_F(WaterTest, LeavingTheBoxClearsTheObjectsWater)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    std::unique_ptr<TestWalker> walker = Walker(7, 0, 1.0f);
    water->OnObjectCollision(walker.get());
    ASSERT_EQ(walker->GetWater(), water.get());
    // A second walker with the same id plays the first after it has left the box; its water is set
    // by hand, as contact at x 20 would not do so.
    walker = Walker(7, 20, 1.0f);
    walker->SetWater(water.get());
    testing::internal::CaptureStdout();
    water->OnObjectCollision(walker.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Obj: 7 Set water 0!!!!\n");
    EXPECT_EQ(walker->GetWater(), nullptr);
}

TEST_F(WaterTest, AWaterThatGoesTakesItsObjectsOutOfIt)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    std::unique_ptr<TestWalker> floating = Walker(1, 0, -3.0f);
    std::unique_ptr<TestWalker> gone = Walker(2, 1, -3.0f);
    water->OnObjectCollision(floating.get());
    water->OnObjectCollision(gone.get());
    ASSERT_EQ(floating->GetWater(), water.get());
    // An object that goes first is forgotten by the water.
    gone.reset();
    water.reset();
    EXPECT_EQ(floating->GetWater(), nullptr);
    // Out of the water it falls instead of floating at a surface.
    floating->SetFalling(true);
    FloorOnlyController controller;
    // The same call on an object still in the water would lift it to 1.5, so an unchanged -3 shows
    // that the link is gone.
    controller.HandleFloor(floating.get(), 0.5f);
    EXPECT_FLOAT_EQ(floating->GetOrientation()->GetY(), -3.0f);
}

TEST_F(WaterTest, SavesTheBoxAsItsRecord)
{
    ASSERT_TRUE(LoadSplash());
    // The last value is 5.5 so that the highest z cannot be mistaken for the highest x.
    std::unique_ptr<Water> water = MakeWater("-5\n5\n-4\n2\n-5\n5.5\n");
    ASSERT_TRUE(m_loaded);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(water->Save(out.GetPtr()));
    EXPECT_NE(MemoryText(out).find("// Bounding box\n-5.000000\n5.000000\n-4.000000\n2.000000\n-5.000000\n5.500000\n"), std::string::npos) << MemoryText(out);
}

TEST_F(WaterTest, AnObjectInWaterFloatsHalfAUnitUnderTheSurface)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    std::unique_ptr<TestWalker> walker = Walker(1, 0, -3.0f);
    walker->SetFalling(true);
    walker->SetWater(water.get());
    FloorOnlyController controller;
    // A single call lifts it from -3 straight to the float level, the surface at 2 less 0.5, and
    // ends the fall.
    controller.HandleFloor(walker.get(), 0.5f);
    EXPECT_FLOAT_EQ(walker->GetOrientation()->GetY(), 1.5f);
    EXPECT_FALSE(walker->IsFalling());
}

TEST_F(WaterTest, AnObjectAPortalSendsOutOfTheWaterNoLongerFloats)
{
    ASSERT_TRUE(LoadSplash());
    std::unique_ptr<Water> water = MakeWater();
    ASSERT_TRUE(m_loaded);
    // Destination 11 stands on dry ground at (20, 0, 0), far outside the box,
    // where no contact test with the water will run again.
    PortalDestination* destination = new PortalDestination;
    // This id matches the 11 that ends the portal's record, and the destination is registered
    // before the portal is loaded and used.
    destination->SetId(11);
    Orientation ground;
    ground.SetVertex(VertexBase(20, 0, 0));
    destination->SetOrientation(ground);
    m_files.Engine()->AddGameObject(1, 0, SharedPtr<GameObject>(destination));
    Portal portal;
    ASSERT_TRUE(portal.Load(MemoryFile(FactoryText("0\n1\n0\n1\n11\n")).GetPtr()));

    std::unique_ptr<TestWalker> walker = Walker(1, 0, 1.0f);
    water->OnObjectCollision(walker.get());
    ASSERT_EQ(walker->GetWater(), water.get());
    // The portal must clear the water itself: moving the object alone would leave the link in
    // place, and HandleFloor would later lift it from 0 to 1.5.
    portal.OnObjectCollision(walker.get());

    EXPECT_FLOAT_EQ(walker->GetOrientation()->GetX(), 20.0f);
    EXPECT_EQ(walker->GetWater(), nullptr);
    // Standing at 0, below the pool's float level of 1.5, it is not lifted.
    FloorOnlyController controller;
    controller.HandleFloor(walker.get(), 0.5f);
    EXPECT_FLOAT_EQ(walker->GetOrientation()->GetY(), 0.0f);
}

}
}
