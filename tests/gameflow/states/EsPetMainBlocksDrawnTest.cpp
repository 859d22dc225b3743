// Blocks and a gate in the running zoo ("pet-main") on the first level,
// drawn for real on a hidden window and played through the engine's entry
// points as a player plays: clicks on the ground walk the keeper, the
// action key (the space bar) picks up, drops and closes the tutorial's
// notes. The keeper carries the level's crate 201, whose striped landing
// mark shows on a free cell; it lands on the grid and stands in his way;
// and the level's gate 214 swings open as he walks into it and swings shut
// when he walks away again. (Along the gate's middle the open door stops
// him, so he is not sent through it here.) The pictures go into the build
// folder.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/SingleEngine.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Orientation.h"
#include "foundation/sound/SoundPlayer.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/SolidComponent.h"
#include "world/cameras/Camera.h"
#include "world/levels/Level.h"
#include "zoo/blocks/BoxMap.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/gameflow/states/ZooCameraProjection.h"
#include "tests/gameflow/states/ZooKeeperDrawnTest.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;
// The keeper falls from its start place (5, 2, 10) onto the ground; ten
// seconds see it at rest, the camera settled behind it.
constexpr int kLandingFrames = 320;
constexpr int kCrateId = 201;
constexpr int kGateId = 214;

// Where the point shows in this test's window.
Pixel Project(const VertexBase& point)
{
    return ProjectToWindow(point, kWidth, kHeight);
}

// A rectangle of the window, y from the top.
struct WindowRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool Holds(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The smallest window rectangle around where the points show.
WindowRect AroundPoints(const std::vector<VertexBase>& points)
{
    WindowRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (const VertexBase& point : points) {
        const Pixel pixel = Project(point);
        rect.left = std::min(rect.left, pixel.x);
        rect.top = std::min(rect.top, pixel.y);
        rect.right = std::max(rect.right, pixel.x);
        rect.bottom = std::max(rect.bottom, pixel.y);
    }
    return rect;
}

// Where the grid cell of the middle (x, z) shows: its ground square, and
// up to the height.
WindowRect AroundCell(float x, float z, float height)
{
    std::vector<VertexBase> corners;
    for (float dx : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f})
            for (float y : {0.0f, height})
                corners.push_back(VertexBase(x + dx, y, z + dz));
    return AroundPoints(corners);
}

// Pixels inside the rectangle near black (a dark stripe) and near white (a
// light one).
struct StripeCount {
    int dark = 0;
    int light = 0;
};

StripeCount CountStripes(const std::vector<unsigned char>& pixels, const WindowRect& rect)
{
    StripeCount count;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const size_t pixel = i / 3;
        const float x = float(pixel % size_t(kWidth));
        const float y = float(kHeight - 1 - int(pixel / size_t(kWidth)));
        if (!rect.Holds(x, y))
            continue;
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

// The pixels that differ between the two frames inside the rectangle.
int ChangedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const WindowRect& rect)
{
    int count = 0;
    for (const FramePixel& pixel : ChangedPixels(a, b, kWidth)) {
        if (rect.Holds(float(pixel.x), float(kHeight - 1 - pixel.y)))
            ++count;
    }
    return count;
}

// As the other drawn tests of the running zoo: a fresh engine drawing
// through OpenGL into a 600 by 400 window, the build's data archive, and
// "pet-main" loaded and current, playing "level0.tovu2"; the keeper has
// landed at its start place. What the running zoo prints while its frames
// run is kept off the test's output.
class EsPetMainBlocksDrawn : public ZooKeeperDrawnTest {
protected:
    EsPetMainBlocksDrawn() : ZooKeeperDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        // The shadows' texture, as the start-up loading makes it.
        ASSERT_TRUE(BasicShadow::Init());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_engine->SetSoundPlayer(m_sounds);
        m_isFrameOutputHidden = true;
        ASSERT_NO_FATAL_FAILURE(FindKeeper());
        m_engine->SetTime(0.0);
        // The mouse rests in the middle of the window, off the escape
        // button, which grows under the mouse.
        m_engine->OnMousePos(kWidth / 2, kHeight / 2);
        RunFrames(kLandingFrames);
        ASSERT_FALSE(m_keeper->IsFalling());
    }
    void TearDown() override
    {
        EndPetMain();
    }

    // The stripes the frame shows inside the rectangle against the same
    // frame without the carried block.
    StripeCount StripesOf(PetBlock* carried, const WindowRect& rect, const std::string& pictureName)
    {
        const StripeCount with = CountStripes(DrawFrame(pictureName), rect);
        carried->SetState(GameObject::kStateHidden);
        const StripeCount without = CountStripes(DrawFrame(), rect);
        carried->SetState(PetTakeable::kStateCarried);
        return StripeCount{with.dark - without.dark, with.light - without.light};
    }

    int Creaks() const
    {
        return static_cast<int>(std::count(m_sounds->played.begin(), m_sounds->played.end(), "doorcreak.wav"));
    }

    // The pixels inside the rectangle that the object adds to the
    // picture, which is saved when named.
    int PixelsAdded(VisibleGameObject* object, const WindowRect& rect, const std::string& pictureName)
    {
        const std::vector<unsigned char> with = DrawFrame(pictureName);
        const int state = object->GetState();
        object->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        object->SetState(state);
        return ChangedIn(with, without, rect);
    }

    // The pixels of the gate's door panel, x 5.6 to 6.4 and y 0.15 to 0.9
    // at z -6 where the door stands shut, that change when the door is
    // turned to the angle, the keeper out of the way; the frame as it is
    // is saved when named.
    int DoorPanelChangeAt(PetGate* gate, float angle, const std::string& pictureName)
    {
        DrawFrame(pictureName);
        const WindowRect panel = AroundPoints({VertexBase(5.6f, 0.15f, -6), VertexBase(6.4f, 0.9f, -6)});
        Orientation& door = gate->GetDoor()->GetOrientation();
        const float shown = door.GetYRot();
        m_keeper->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> asItIs = DrawFrame();
        door.SetYRot(angle);
        const std::vector<unsigned char> turned = DrawFrame();
        door.SetYRot(shown);
        m_keeper->SetState(0);
        return ChangedIn(asItIs, turned, panel);
    }

    SharedPtr<RecordingSounds> m_sounds{new RecordingSounds};
};

// The box map's entries under the key: each box's x, y and z ranges.
std::vector<BoundingBox> BoxesOf(const BoxMap& map, int key)
{
    std::vector<BoundingBox> boxes;
    const auto range = map.GetBoxes().equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        boxes.push_back(it->second.box);
    return boxes;
}

TEST_F(EsPetMainBlocksDrawn, TheKeeperCarriesACrateWhoseStripesShowWhereItLandsOnTheGridInHisWay)
{
    // The welcome's three pages and the building note's two, closed with
    // the action key: closing the welcome completes its task, which starts
    // the building task, whose awards let the keeper move the zoo's blocks.
    RunFrames(2);
    ASSERT_TRUE(Singleton<Tutorial>::Instance()->IsVisible());
    EXPECT_EQ(CloseNotes(), 5);
    ASSERT_TRUE(PetTakeable::IsTypeActivated("block-crate.comp"));
    Level* level = m_state->GetLevel();
    PetBlock* crate = dynamic_cast<PetBlock*>(m_engine->GetGameObject(kCrateId).GetPtr());
    ASSERT_NE(crate, nullptr);
    BoxMap* map = GetRoomBoxMap(level, 0);
    ASSERT_NE(map, nullptr);
    // The crate stands in its cell at (-4, -4), between the second crate
    // (west), the stone (south) and the ramp (north).
    ASSERT_EQ(BoxesOf(*map, kCrateId).size(), 1u);
    EXPECT_FLOAT_EQ(BoxesOf(*map, kCrateId)[0].GetXMin(), -4.5f);
    EXPECT_FLOAT_EQ(BoxesOf(*map, kCrateId)[0].GetZMax(), -3.5f);

    // Round the pencil to the free east side of the crate, and up to it
    // from the east: it is at hand, and its first note shows.
    WalkTo(VertexBase(0, 0, 2));
    WalkTo(VertexBase(-2.6f, 0, -4));
    WalkTo(VertexBase(-3.3f, 0, -4));
    ASSERT_EQ(m_keeper->GetObjectAtHand(), crate);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(tutorial->GetShowingText().rfind("You can pick this up and carry it, or position it exactly.", 0), 0u)
        << tutorial->GetShowingText();
    // The action key closes the note (two pages); then it picks the crate
    // up, out of the box map, and the note on the stripes shows.
    CloseNotes();
    EXPECT_EQ(m_keeper->GetObjectAtHand(), crate);
    PressActionKey();
    ASSERT_EQ(m_keeper->GetCarried(), crate);
    EXPECT_EQ(crate->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(map->GetNumBoxes(kCrateId), 0);
    ASSERT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(tutorial->GetShowingText().rfind("When you pick something up, the black and white stripes", 0), 0u)
        << tutorial->GetShowingText();
    CloseNotes();
    EXPECT_EQ(m_keeper->GetCarried(), crate);

    // Carried north-north-east to (-2, -1) on the open ground: the crate
    // rides two units above the keeper, and its stripes show on the free
    // cell under him, whose square covers some 900 pixels of the window,
    // the keeper's feet a few of them.
    WalkTo(VertexBase(-2, 0, -1));
    EXPECT_NEAR(crate->GetOrientation()->GetY(), m_keeper->GetPosition().y + 2, 1e-3);
    const WindowRect cell = AroundCell(-2, -1, 0);
    const StripeCount free = StripesOf(crate, cell, "zoo-main-block-carried.png");
    EXPECT_EQ(crate->GetStripesBrightness(), 1.0f);
    EXPECT_GT(free.dark, 60);
    EXPECT_GT(free.light, 60);

    // The action key puts it down on the grid cell (-2, -1), square to the
    // grid (the keeper's heading of some 15 degrees snapped to 0), where it
    // stands in the box map; he stands on it.
    PressActionKey();
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    RunFrames(96);
    EXPECT_FALSE(crate->IsFalling());
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetX(), -2);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetY(), 0);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetZ(), -1);
    EXPECT_FLOAT_EQ(crate->GetOrientation()->GetYRot(), 0);
    EXPECT_EQ(crate->GetState(), 0);
    const std::vector<BoundingBox> boxes = BoxesOf(*map, kCrateId);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].GetXMin(), -2.5f, 1e-4);
    EXPECT_NEAR(boxes[0].GetXMax(), -1.5f, 1e-4);
    EXPECT_NEAR(boxes[0].GetYMin(), 0, 1e-4);
    EXPECT_NEAR(boxes[0].GetYMax(), 1, 1e-4);
    EXPECT_NEAR(boxes[0].GetZMin(), -1.5f, 1e-4);
    EXPECT_NEAR(boxes[0].GetZMax(), -0.5f, 1e-4);

    // Off it to the north-east, round to the north of it, then sent south
    // through it: he is stopped at its north face (z -0.5, his radius 0.4
    // short of it) and does not climb it.
    WalkTo(VertexBase(1.5f, 0, 0.5f));
    EXPECT_LT(m_keeper->GetPosition().y, 0.1f);
    WalkTo(VertexBase(-2, 0, 2));
    WalkTo(VertexBase(-2, 0, -4));
    const VertexBase stopped = m_keeper->GetPosition();
    EXPECT_GT(stopped.z, -0.3f);
    EXPECT_LT(stopped.z, 0.5f);
    EXPECT_LT(stopped.y, 0.1f);
    EXPECT_NEAR(m_keeper->GetDestination().z, -4, 0.2f);
    // The crate shows where it stands, in its cell ahead of the keeper.
    const int shown = PixelsAdded(crate, AroundCell(-2, -1, 1), "zoo-main-block-in-the-way.png");
    EXPECT_GT(shown, 300);
}

TEST_F(EsPetMainBlocksDrawn, TheLevelsGateSwingsOpenWhenTheKeeperWalksIntoItAndShutsWhenHeLeaves)
{
    RunFrames(2);
    EXPECT_EQ(CloseNotes(), 5);
    ASSERT_TRUE(PetTakeable::IsTypeActivated("gate.comp"));
    // The level's gate at (6, -6) in its fence run along z -6, from x 3
    // to 9, unlocked and shut.
    PetGate* gate = dynamic_cast<PetGate*>(m_engine->GetGameObject(kGateId).GetPtr());
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->GetDoor(), nullptr);
    EXPECT_FALSE(gate->IsLocked());
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(gate->GetDoor()->GetOrientation().GetYRot(), 0);

    // The keeper walks up to it from the north, three units short of it.
    WalkTo(VertexBase(6, 0, -3));
    EXPECT_EQ(Creaks(), 0);
    DrawFrame("zoo-main-gate-before.png");

    // Sent through it to (6, -9): touched, the door swings open with a
    // creak, a quarter turn away from him; turned shut it would fill its
    // panel.
    ClickGround(VertexBase(6, 0, -9));
    int frames = 0;
    for (; frames < 96 && gate->GetSwingState() != PetGate::kOpen; ++frames)
        RunFrames(1);
    ASSERT_EQ(gate->GetSwingState(), PetGate::kOpen);
    EXPECT_EQ(Creaks(), 1);
    EXPECT_FLOAT_EQ(gate->GetDoor()->GetOrientation().GetYRot(), 90);
    const int openShown = DoorPanelChangeAt(gate, 0, "zoo-main-gate-open.png");
    EXPECT_GT(openShown, 100);
    // It stays open while he stands in it. The gate he touches is at hand
    // and shows its first note, which the action key closes.
    RunFrames(32);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    CloseNotes();
    RunFrames(32);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kOpen);
    EXPECT_EQ(Creaks(), 1);

    // Walked back north, away from it: it swings shut, creaking again;
    // turned open it would leave its panel.
    WalkTo(VertexBase(6, 0, -3.5f));
    EXPECT_GT(m_keeper->GetPosition().z, -4.1f);
    RunFrames(64);
    EXPECT_EQ(gate->GetSwingState(), PetGate::kClosed);
    EXPECT_EQ(gate->GetDoor()->GetOrientation().GetYRot(), 0);
    EXPECT_EQ(Creaks(), 2);
    const int shutShown = DoorPanelChangeAt(gate, 90, "zoo-main-gate-closed.png");
    EXPECT_GT(shutShown, 100);
}

// Sent from the zoo's side of the fence through the gate to the far side,
// the keeper opens it by walking into it and goes on through its middle,
// past the open door lying along the neighbouring panel, to his point
// 3 beyond the fence.
TEST_F(EsPetMainBlocksDrawn, TheKeeperSentThroughTheGateWalksThroughItsMiddleOnceItIsOpen)
{
    RunFrames(2);
    CloseNotes();
    PetGate* gate = dynamic_cast<PetGate*>(m_engine->GetGameObject(kGateId).GetPtr());
    ASSERT_NE(gate, nullptr);
    WalkTo(VertexBase(6, 0, -3));
    ClickGround(VertexBase(6, 0, -9));
    for (int frame = 0; frame < 96 && gate->GetSwingState() != PetGate::kOpen; ++frame)
        RunFrames(1);
    ASSERT_EQ(gate->GetSwingState(), PetGate::kOpen);
    CloseNotes();
    // Sent on again, as a player would, now the door stands open.
    if (!m_keeper->IsWalking())
        ClickGround(VertexBase(6, 0, -9));
    for (int frame = 0; frame < 160 && m_keeper->IsWalking(); ++frame)
        RunFrames(1);
    const BoundingBox& door = gate->GetCollisionVolume()->GetBox();
    EXPECT_LT(m_keeper->GetPosition().z, -8.4f)
        << "stopped at " << m_keeper->GetPosition().x << ", " << m_keeper->GetPosition().z
        << "; the open door's box x " << door.GetXMin() << " to " << door.GetXMax() << ", z " << door.GetZMin()
        << " to " << door.GetZMax();
    EXPECT_EQ(m_keeper->GetStuckCount(), 0);
    DrawFrame("zoo-main-gate-walked-through.png");
}

}
}
