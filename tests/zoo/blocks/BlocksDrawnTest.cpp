// Blocks and a gate drawn for real on a hidden window, in the first level
// of the shipped data with its solids and textures: the keeper (moved by
// the test, as the zoo-play state would move him) carries a crate whose
// striped landing mark shows on the ground, dimmed over a taken cell; the
// crate lands on the grid and stands in his way; the level's gate in its
// fence run swings open as he walks through it and closes behind him; and
// the level's furniture stands where the level places it. The frames go
// into the build folder.
#include "zoo/blocks/PetBlock.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/files/File.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/lighting/Lighting.h"
#include "scene/shadows/BasicShadow.h"
#include "world/levels/Level.h"
#include "world/objects/Portal.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/registration/PetGameTypes.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/InertShopDoor.h"
#include "tests/zoo/InertTasks.h"
#include "tests/zoo/ZooDrawnTest.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;

// Plain daylight over the outdoor rooms.
class DaylightSky : public DayNightSkyBase {
public:
    bool Load() { return m_light.Load("Normal.lite"); }
    void SetLighting() override { m_light.Draw(); }

private:
    Lighting m_light;
};

// Pixels of the frame near black (a dark stripe) and near white (a light
// one; nothing else in this view is as bright in all three channels).
struct StripeCount {
    int dark = 0;
    int light = 0;
};

StripeCount CountStripes(const std::vector<unsigned char>& pixels)
{
    StripeCount count;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int r = pixels[i];
        const int g = pixels[i + 1];
        const int b = pixels[i + 2];
        if (r < 40 && g < 40 && b < 40)
            ++count.dark;
        if (r > 165 && g > 165 && b > 165)
            ++count.light;
    }
    return count;
}

class BlocksDrawn : public ZooDrawnTest {
protected:
    BlocksDrawn() : ZooDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        UseConfigGravity();
        m_oldShadowMaxHeight = GetShadowMaxHeight();
        LoadShadowMaxHeight();
        m_isSetUp = true;
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        Engine()->SetSoundPlayer(m_sounds);
        // The shadows' own texture, as the start-up loading loads it.
        ASSERT_TRUE(BasicShadow::Init());
        SharedPtr<DaylightSky> sky(new DaylightSky);
        ASSERT_TRUE(sky->Load());
        Engine()->SetSky(sky);
        Engine()->SetClearColour(0.55f, 0.75f, 0.95f);
        RegisterPortal();
        RegisterPortalDestination();
        // The zoo's types the level holds.
        RegisterPetGameTypes();
        // The early draw-last pass drawn again at the end; the camera is
        // pointed by each test.
        ASSERT_NO_FATAL_FAILURE(StartZooLevel(std::unique_ptr<DemoViewState>(new DemoViewState(true))));

        // The keeper of the level's characters worker gives way to the
        // zookeeper, as round as the zoo's (a radius of 0.4).
        Engine()->EraseGameObject(PetPlayer::kPlayerId);
        SharedPtr<Character> mesh = Singleton<SingleCharacterManager>::Instance()->GetCharacter("keeper");
        ASSERT_TRUE(mesh);
        mesh->SetName("keeper");
        PetPlayer* keeper = new PetPlayer;
        keeper->AddCharacter(mesh);
        keeper->SetSpheres(0.4f, 0, 0.9f, 0);
        AddKeeper(keeper, VertexBase(0, 0, 6));
        for (const char* type : {"block-crate.comp", "block-stone.comp", "gate.comp", "pet-fence"})
            PetTakeable::ActivateType(type);
    }

    void TearDown() override
    {
        Engine()->SetSky(SharedPtr<DayNightSkyBase>());
        ReleaseZooLevel();
        Singleton<SingleGameObjectFactory>::Instance()->Add("portal", nullptr);
        Singleton<SingleGameObjectFactory>::Instance()->Add("portaldest", nullptr);
        ForgetShadowTextures();
        CloseDemoData();
        if (m_isSetUp) {
            Engine()->SetConfigValue("shadow_max_height", std::to_string(m_oldShadowMaxHeight).c_str());
            LoadShadowMaxHeight();
        }
        ResetZooSingletons();
    }

    void Look(const VertexBase& eye, const VertexBase& at) { m_state->Look(eye, at); }

    // An object of the kind loaded from its record and put in room 0.
    template <class T>
    T* Add(int id, const std::string& record)
    {
        T* object = new T;
        SharedPtr<GameObject> held(object);
        object->SetId(id);
        object->SetRoomId(0);
        SharedPtr<File> file = MemoryFile(FactoryText(record));
        const bool isLoaded = object->Load(file.GetPtr());
        EXPECT_TRUE(isLoaded) << record;
        if (!isLoaded)
            return nullptr;
        m_level->AddGameObject(held);
        return object;
    }

    static std::string Record(float x, float z, float yRotation, const std::string& solid)
    {
        auto number = [](float value) { return std::to_string(value) + "\n"; };
        return "// Translation x, y, z\n" + number(x) + "0\n" + number(z) + "// Rotation x, y, z\n0\n" +
               number(yRotation) + "0\n// Solid name\n" + solid + "\n";
    }

    // The stripes the frame shows against the same frame without the
    // carried block.
    StripeCount StripesOf(PetBlock* carried, const std::string& pictureName)
    {
        const StripeCount with = CountStripes(DrawFrame(pictureName));
        carried->SetState(GameObject::kStateHidden);
        const StripeCount without = CountStripes(DrawFrame());
        carried->SetState(PetTakeable::kStateCarried);
        return StripeCount{with.dark - without.dark, with.light - without.light};
    }

    int Creaks() const
    {
        return static_cast<int>(std::count(m_sounds->played.begin(), m_sounds->played.end(), "doorcreak.wav"));
    }

    InertTasks m_tasks;
    InertShopDoors m_shopDoors;
    SharedPtr<RecordingSounds> m_sounds{new RecordingSounds};
    float m_oldShadowMaxHeight = 1;
    bool m_isSetUp = false;
};

TEST_F(BlocksDrawn, ACarriedCrateShowsWhereItLandsOnTheGridAndThenStandsInTheKeepersWay)
{
    Look(VertexBase(0.5f, 6.5f, 7), VertexBase(0.5f, 0, -0.5f));
    PetBlock* stone = Add<PetBlock>(7001, Record(2, -2, 0, "block-stone.comp"));
    PetBlock* crate = Add<PetBlock>(7002, Record(12, 10, 0, "block-crate.comp"));
    ASSERT_TRUE(stone && crate);
    RunFrames(16);
    BuildBoxMaps();

    // Carried over free ground: the cell under the keeper is striped.
    PlaceKeeper(VertexBase(-1.2f, 0, -0.35f), 30);
    m_keeper->SetCarried(crate);
    RunFrames(4);
    ASSERT_EQ(crate->GetState(), PetTakeable::kStateCarried);
    EXPECT_NEAR(crate->GetOrientation()->GetY(), 2, 1e-3);
    const StripeCount free = StripesOf(crate, "zoo-block-carried.png");
    EXPECT_EQ(crate->GetStripesBrightness(), 1.0f);
    // The cell covers some two thousand pixels from here, the keeper's feet
    // a few of them; about half the stripes are dark and half light.
    EXPECT_GT(free.dark, 300);
    EXPECT_GT(free.light, 300);

    // Standing on the stone, the crate will not go down into it (its
    // stripes, dimmed, lie inside the stone).
    PlaceKeeper(VertexBase(2.2f, 1, -1.9f), 30);
    RunFrames(2);
    DrawFrame("zoo-block-taken.png");
    EXPECT_EQ(crate->GetStripesBrightness(), 0.5f);
    m_keeper->DoAction();
    EXPECT_EQ(m_keeper->GetCarried(), crate);

    // Back on free ground it goes down onto the grid.
    PlaceKeeper(VertexBase(-1.2f, 0, -0.35f), 30);
    RunFrames(2);
    m_keeper->DoAction();
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    RunFrames(96);
    EXPECT_FALSE(crate->IsFalling());
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetX(), -1);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetY(), 0);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetZ(), 0);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetYRot(), 0);
    EXPECT_EQ(crate->GetState(), 0);

    // The keeper walks at it from the front and is stopped at its face.
    PlaceKeeper(VertexBase(-1, 0, 2.5f), 180);
    m_keeper->SetHeading(180);
    m_keeper->SetForwardVel(2);
    RunFrames(64);
    DrawFrame("zoo-block-landed.png");
    EXPECT_GT(m_keeper->GetOrientation()->GetZ(), 0.6f);
    EXPECT_LT(m_keeper->GetOrientation()->GetY(), 0.5f);
}

TEST_F(BlocksDrawn, AGateInAFenceRunSwingsOpenAsTheKeeperWalksThroughAndClosesBehindHim)
{
    // The first level's own gate (214, at (6, 0, -6)) in its fence run
    // along z -6, from x 3 to 9.
    Look(VertexBase(10, 5, 0), VertexBase(6, 0, -6));
    PetGate* gate = dynamic_cast<PetGate*>(Engine()->GetGameObject(214).GetPtr());
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->GetDoor(), nullptr);
    EXPECT_FALSE(gate->IsLocked());
    for (int id = 211; id <= 217; ++id) {
        if (id != 214) {
            EXPECT_NE(dynamic_cast<PetFence*>(Engine()->GetGameObject(id).GetPtr()), nullptr) << id;
        }
    }
    RunFrames(16);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);

    PlaceKeeper(VertexBase(6, 0, -3.5f), 180);
    m_keeper->SetHeading(180);
    m_keeper->SetForwardVel(1);
    int framesToOpen = 0;
    for (; framesToOpen < 96 && gate->GetSwingState() != PetGate::kOpen; ++framesToOpen)
        RunFrames(1);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    EXPECT_EQ(Creaks(), 1);
    EXPECT_FLOAT_EQ(std::fabs(gate->GetDoor()->GetOrientation().GetYRot()), 90);
    // Through the opening, the door still open beside him.
    for (int frame = 0; frame < 64 && m_keeper->GetOrientation()->GetZ() > -6.5f; ++frame)
        RunFrames(1);
    EXPECT_LT(m_keeper->GetOrientation()->GetZ(), -6.4f);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    DrawFrame("zoo-gate-open.png");
    // He goes on through and away; the gate closes behind him.
    RunFrames(160);
    EXPECT_LT(m_keeper->GetOrientation()->GetZ(), -7.5f);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(gate->GetDoor()->GetOrientation().GetYRot(), 0);
    EXPECT_EQ(Creaks(), 2);
    m_keeper->SetForwardVel(0);
    DrawFrame("zoo-gate-closed.png");
}

// The zoo's furniture as the first level places it in room 0: each
// object's id, type, place on the ground and turn.
struct FurnitureCase {
    int id;
    const char* type;
    float x, z, yRotation;
};
const FurnitureCase kFurniture[] = {
    {201, "pet-block", -4, -4, 0}, {202, "pet-block", -5, -4, 90}, {203, "pet-block", -4, -5, 0},
    {204, "ramp", -4, -3, 180},    {211, "pet-fence", 3, -6, 0},   {212, "pet-fence", 4, -6, 0},
    {213, "pet-fence", 5, -6, 0},  {214, "pet-gate", 6, -6, 0},    {215, "pet-fence", 7, -6, 0},
    {216, "pet-fence", 8, -6, 0},  {217, "pet-fence", 9, -6, 0},   {221, "pet-rock", -8, 3, 0},
    {231, "pencil", 2, 3, 0},      {241, "pet-doorway", 12, -1, 0}, {251, "pet-house", 12, -1, 0},
    {252, "pet-house", 12, -1, 0},
};

TEST_F(BlocksDrawn, TheFirstLevelsFurnitureStandsInTheZoo)
{
    for (const FurnitureCase& c : kFurniture) {
        SCOPED_TRACE(c.id);
        const SharedPtr<GameObject> object = Engine()->GetGameObject(c.id);
        ASSERT_TRUE(object);
        EXPECT_EQ(std::string(object->GetTypeName()), c.type);
        EXPECT_EQ(object->GetRoomId(), 0);
        const VertexBase at = object->GetPosition();
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, 0);
        EXPECT_FLOAT_EQ(at.z, c.z);
        if (const Orientation* o = object->GetOrientation()) {
            EXPECT_FLOAT_EQ(o->GetYRot(), c.yRotation);
        }
    }
    // The lower storey's box is its inside, around the house's place.
    PetHouse* lower = dynamic_cast<PetHouse*>(Engine()->GetGameObject(251).GetPtr());
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetNextStoreyId(), 252);
    const BoundingBox& inside = lower->GetBox();
    EXPECT_LT(inside.GetXMin(), 12);
    EXPECT_GT(inside.GetXMax(), 12);
    EXPECT_LT(inside.GetZMin(), -1);
    EXPECT_GT(inside.GetZMax(), -1);
    RunFrames(32);
    BuildBoxMaps();
    PetGate* gate = dynamic_cast<PetGate*>(Engine()->GetGameObject(214).GetPtr());
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->GetDoor(), nullptr);
    Look(VertexBase(0, 14, 18), VertexBase(1, 0, -1));
    PlaceKeeper(VertexBase(1, 0, 1));
    RunFrames(2);
    DrawFrame("zoo-furniture.png");

    // Inside the house the storey above fades and the keeper shows.
    PetHouse* upper = dynamic_cast<PetHouse*>(Engine()->GetGameObject(252).GetPtr());
    ASSERT_NE(upper, nullptr);
    PlaceKeeper(VertexBase(12, 0, -1));
    for (int frame = 0; frame < 40; ++frame) {
        Occluder::SetAllOpaque();
        Engine()->GetGameObject(251)->OnPlayerCollision(m_keeper);
        RunFrames(1);
    }
    EXPECT_NEAR(upper->GetAlpha(), 0.1f, 1e-4);
    Look(VertexBase(12, 12, 7), VertexBase(12, 0, -1));
    DrawFrame("zoo-house-inside.png");
}

}
}
