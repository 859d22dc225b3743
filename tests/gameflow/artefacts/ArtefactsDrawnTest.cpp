// The camera and the organ in the running zoo ("pet-main" on
// "level0.tovu2"), drawn for real on a hidden 640 by 480 window and played
// as a player does: the keeper walks to the object that a task of the new
// zoo brought (carried over from the meadow to the first room for the
// test), keys and HUD buttons use it. The camera looks through its lens,
// takes pictures into the save folder, darkens the view as a shutter and
// lets the view go; it can go from the zoo while in use. The organ plays
// from the keys, slides its keyboard in and takes mouse presses on its
// keys. The frames are written into the build folder.
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/artefacts/ArtefactOrgan.h"

#include "foundation/math/Orientation.h"
#include "foundation/files/GlueFile.h"
#include "foundation/sound/BassSoundPlayer.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiSendable.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/progress/PictureInfo.h"
#include "gameflow/screenshots/TakeScreenshot.h"
#include "tests/gameflow/states/ZooKeeperDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 32;
// The ids the new zoo's task gives the camera and the organ.
constexpr int kCameraId = 261;
constexpr int kOrganId = 262;
// Where the test puts the object, in front of the keeper's start.
const VertexBase kPlace(6, 0, 7);

bool HasGmFont()
{
    struct stat info;
    return stat(BassSoundPlayer::GetFallbackSoundFont().c_str(), &info) == 0;
}

bool IsNearBlack(const unsigned char* p)
{
    return p[0] < 12 && p[1] < 12 && p[2] < 12;
}

template <class Test>
int CountPixels(const std::vector<unsigned char>& frame, Test test)
{
    int count = 0;
    for (size_t i = 0; i + 2 < frame.size(); i += 3)
        count += test(&frame[i]) ? 1 : 0;
    return count;
}

class ArtefactsDrawn : public ZooKeeperDrawnTest {
protected:
    ArtefactsDrawn() : ZooKeeperDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        ASSERT_NO_FATAL_FAILURE(FindKeeper());
        m_isFrameOutputHidden = true;
        // The welcome and the building tasks, then the one that brings the
        // artefacts into the meadow.
        for (int frame = 0; frame < 100 && !m_engine->GetGameObject(kOrganId); ++frame)
            RunFrames(1);
        ASSERT_TRUE(m_engine->GetGameObject(kCameraId));
        ASSERT_TRUE(m_engine->GetGameObject(kOrganId));
        EXPECT_EQ(m_engine->GetGameObject(kCameraId)->GetRoomId(), 1);
        EXPECT_EQ(m_engine->GetGameObject(kOrganId)->GetRoomId(), 1);
        // The tasks' notes, which other tests page through; the keeper
        // lands and the camera settles behind him.
        Singleton<Tutorial>::Instance()->Clear();
        RunFrames(120);
    }
    void TearDown() override
    {
        for (int note : std::vector<int>(ArtefactOrgan::GetHeldNotes().begin(), ArtefactOrgan::GetHeldNotes().end()))
            ArtefactOrgan::NoteOff(note);
        FinishScreenshots(true);
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        EndPetMain();
    }

    // The object brought from the meadow to the place in the first room,
    // and the keeper walked onto it: it is his used object from then on.
    void WalkOnto(int id)
    {
        GameObject* object = m_engine->GetGameObject(id).GetPtr();
        ASSERT_NE(object, nullptr);
        m_engine->SetGameObjectRoom(id, 0);
        Orientation at = *object->GetOrientation();
        at.SetVertex(kPlace);
        object->SetOrientation(at);
        RunFrames(10);
        // A click on the object sends the keeper to its middle.
        m_clickTolerance = 0.3f;
        ASSERT_NO_FATAL_FAILURE(WalkTo(VertexBase(kPlace.x, 0, kPlace.z + 0.3f)));
        RunFrames(4);
        ASSERT_EQ(m_keeper->GetUsedObject(), object);
    }

    PetCamera* ZooCamera() const { return dynamic_cast<PetCamera*>(GetPlayerCamera(0)); }

    // A press and release of a key as the window's keyboard events bring
    // them, a frame after each.
    void TypeKey(char key)
    {
        m_engine->OnKey(key, true);
        RunFrames(1);
        m_engine->OnKey(key, false);
        RunFrames(1);
    }

    // Long enough for the view's switch (one second) to end.
    void LetViewSwitch() { RunFrames(40); }

    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> texts;
        Hud* hud = Singleton<Hud>::Instance();
        for (int i = 0; i < hud->GetNumButtons(); ++i)
            if (hud->IsShown(i))
                texts.push_back(hud->GetText(i));
        return texts;
    }

    PictureInfo& Pictures() const
    {
        return *dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))->GetPictureInfo();
    }

    // The mouse, as the window's mouse events bring it, over the point of
    // the overlay's text-cell grid.
    void MouseAtCell(float row, float column)
    {
        double fromLeft = 0;
        double fromTop = 0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        const PictureRect picture = m_engine->GetPicture();
        m_engine->OnMousePos(int(std::lround(picture.x + fromLeft * picture.width)),
                             int(std::lround(picture.TopIn(kHeight) + fromTop * picture.height)));
    }
};

TEST_F(ArtefactsDrawn, CameraKeysLookThroughItTakeAPictureThereAndLeave)
{
    ASSERT_NO_FATAL_FAILURE(WalkOnto(kCameraId));
    // The tutorial tells of the find once.
    EXPECT_EQ(Singleton<Tutorial>::Instance()->GetShowingText().find("You have found a camera!"), 0u);
    RunFrames(30);
    DrawFrame("artefacts-camera-found.png");
    Singleton<Tutorial>::Instance()->Clear();

    TypeKey('z');
    LetViewSwitch();
    ASSERT_TRUE(ZooCamera()->IsFirstPerson());
    DrawFrame("artefacts-camera-first-person.png");
    // Releases do nothing, in the first-person view as outside it.
    m_engine->OnKey('x', false);
    m_engine->OnKey('z', false);
    LetViewSwitch();
    EXPECT_TRUE(ZooCamera()->IsFirstPerson());
    EXPECT_EQ(Pictures().GetNumPictures(), 0);

    // 'z' there takes the picture, without the shutter.
    TypeKey('Z');
    EXPECT_EQ(Pictures().GetNumPictures(), 1);
    const ArtefactCamera* camera = dynamic_cast<ArtefactCamera*>(m_engine->GetGameObject(kCameraId).GetPtr());
    EXPECT_EQ(camera->GetShutterTimer(), -1.0f);
    const std::vector<unsigned char> frame = RunFrameRead();
    EXPECT_LT(CountPixels(frame, IsNearBlack), kWidth * kHeight / 2);
    FinishScreenshots(true);
    const std::string picture = m_engine.Dir() + "/Tovu Kolbrin/name1-img-0.png";
    struct stat info;
    EXPECT_EQ(stat(picture.c_str(), &info), 0) << picture;
    std::error_code error;
    std::filesystem::copy_file(picture, DemoBuildDir() + "/artefacts-camera-picture.png",
                               std::filesystem::copy_options::overwrite_existing, error);

    TypeKey('x');
    LetViewSwitch();
    EXPECT_FALSE(ZooCamera()->IsFirstPerson());
    // And 'z' twice more: in, then a second picture.
    TypeKey('z');
    LetViewSwitch();
    TypeKey('z');
    EXPECT_EQ(Pictures().GetNumPictures(), 2);
}

// Then the camera in use goes from the zoo (sold in the shop, or taken
// out): the keeper uses nothing, the view comes back from first person, and
// drawing, keys and its HUD buttons touch nothing of it.
TEST_F(ArtefactsDrawn, CameraHudUsesItTakesAPictureBehindAShutterAndCanGoWhileInUse)
{
    ASSERT_NO_FATAL_FAILURE(WalkOnto(kCameraId));
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    tutorial->Clear();
    Hud* hud = Singleton<Hud>::Instance();
    EXPECT_EQ(Buttons(), std::vector<std::string>{"pick up camera"});
    hud->PressButton(0);
    RunFrames(2);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"drop", "use"}));

    hud->PressButton(1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"take picture", "done"}));
    EXPECT_EQ(tutorial->GetShowingText(), "Drag the mouse to move the camera around.");
    tutorial->Clear();
    LetViewSwitch();
    ASSERT_TRUE(ZooCamera()->IsFirstPerson());

    hud->PressButton(0);
    EXPECT_EQ(Pictures().GetNumPictures(), 1);
    // Black from the next frame for about half a second (16 frames).
    const std::vector<unsigned char> shut = RunFrameRead();
    SavePicture(shut, "artefacts-camera-shutter.png");
    EXPECT_GT(CountPixels(shut, IsNearBlack), kWidth * kHeight * 95 / 100);
    RunFrames(12);
    EXPECT_GT(CountPixels(RunFrameRead(), IsNearBlack), kWidth * kHeight * 95 / 100);
    RunFrames(4);
    EXPECT_LT(CountPixels(RunFrameRead(), IsNearBlack), kWidth * kHeight / 2);

    hud->PressButton(1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"drop", "use"}));
    LetViewSwitch();
    EXPECT_FALSE(ZooCamera()->IsFirstPerson());

    hud->PressButton(1);
    LetViewSwitch();
    ASSERT_TRUE(ZooCamera()->IsFirstPerson());
    m_engine->EraseGameObject(kCameraId);
    DrawFrame();
    TypeKey('z');
    TypeKey('x');
    hud->PressButton(0);
    EXPECT_EQ(Pictures().GetNumPictures(), 1);
    EXPECT_EQ(m_keeper->GetUsedObject(), nullptr);
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    LetViewSwitch();
    LetViewSwitch();
    EXPECT_FALSE(ZooCamera()->IsFirstPerson());
    hud->PressButton(1);
    EXPECT_TRUE(Buttons().empty());
    DrawFrame("artefacts-camera-gone.png");
}

TEST_F(ArtefactsDrawn, OrganPlaysFromTheKeysAndItsKeyboardSlidesInForTheMouse)
{
    const bool hasSynthesiser = HasGmFont();
    if (hasSynthesiser)
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new BassSoundPlayer));
    else
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(kOrganId));
    ArtefactOrgan* organ = dynamic_cast<ArtefactOrgan*>(m_engine->GetGameObject(kOrganId).GetPtr());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"pick up organ", "play"}));

    TypeKey('c');
    if (hasSynthesiser) {
        m_engine->OnKey('c', true);
        EXPECT_EQ(BassSoundPlayer::GetMidiNotesOn(), std::vector<int>{64});
        m_engine->OnKey('c', false);
    }
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());

    m_engine->GetSoundPlayer()->SetSongMaxVolume(0.5f);
    Singleton<Hud>::Instance()->PressButton(1);
    EXPECT_EQ(m_engine->GetSoundPlayer()->GetSongMaxVolume(), 0.0f);
    RunFrames(40);
    float top = 0;
    float left = 0;
    organ->GetKeyboardPanel()->GetLocalPos(top, left);
    EXPECT_FLOAT_EQ(top, 3);
    EXPECT_FLOAT_EQ(left, 4);
    const std::vector<unsigned char> keyboard = DrawFrame("artefacts-organ-keys.png");
    // The white keys fill rows 3 to 8 of columns 4 to 19.4.
    auto isKeyWhite = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 180; };
    EXPECT_GT(CountPixels(keyboard, isKeyWhite), 25000);

    // A press on the black key over the join of the first two white keys
    // (C sharp): that note alone, and the keeper does not walk.
    MouseAtCell(3 + 1.5f, 4 + 1.1f);
    DrawFrame();
    ASSERT_TRUE(organ->IsMouseOverInUse());
    m_engine->OnMouseButton(true, false, false);
    EXPECT_FALSE(m_keeper->IsMouseDown());
    if (hasSynthesiser)
        EXPECT_EQ(BassSoundPlayer::GetMidiNotesOn(), std::vector<int>{61});
    EXPECT_EQ(ArtefactOrgan::GetHeldNotes(), std::set<int>{1});
    RunFrames(2);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());

    // The OK button under the keys: the keyboard goes, the music comes back.
    MouseAtCell(3 + 5.5f + 0.6f, 4 + 6.2f + 1.5f);
    DrawFrame();
    m_engine->OnMouseButton(true, false, false);
    RunFrames(1);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_EQ(m_engine->GetSoundPlayer()->GetSongMaxVolume(), 0.5f);
    RunFrames(40);
    organ->GetKeyboardPanel()->GetLocalPos(top, left);
    EXPECT_FLOAT_EQ(top, -10);
}

}
}
