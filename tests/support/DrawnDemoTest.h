#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "world/cameras/SimpleCamera.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/running/EngineRunningBase.h"
#include "world/running/PlayerScreen.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/TovuGLRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Tovu {

// A pixel of a frame read back, x from the left and y from the bottom, as
// TovuGL::GetScreenshot lays the rows out.
struct FramePixel {
    int x = 0;
    int y = 0;
};

// The pixels whose colour differs between two frames of the same size
// (three bytes a pixel, rows from the bottom), row by row from the bottom.
inline std::vector<FramePixel> ChangedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                             int width)
{
    std::vector<FramePixel> changed;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2])
            continue;
        const size_t pixel = i / 3;
        changed.push_back({int(pixel % size_t(width)), int(pixel / size_t(width))});
    }
    return changed;
}

// Writes the frame into the build folder as a PNG of that name, for a
// person to look at (quickly compressed: the best took a tenth of some drawn
// tests' time); false when it could not be written.
inline bool SaveDemoPicture(const std::vector<unsigned char>& pixels, int width, int height, const std::string& name)
{
    return SavePng(width, height, pixels.data(), (DemoBuildDir() + "/" + name).c_str(), kPngFastestCompression);
}

// The running world of a drawn test: one screen over the whole window
// through a camera the test points; the room's scenery, then the early pass
// (where pets and blocks are drawn), the rest, the shadows and the draw-last
// pass, as the zoo-play state draws. Room 0 is played.
class DemoViewState : public EngineRunningBase {
public:
    // With isDrawingLastEarly, the early draw-last objects are drawn at the
    // very end as well.
    explicit DemoViewState(bool isDrawingLastEarly = false) : m_isDrawingLastEarly(isDrawingLastEarly) {}

    // Where the camera stands and what it looks at: at once if the game has
    // started, and for the camera each new game makes. Until it is first
    // called the camera keeps the place it is made with.
    void Look(const VertexBase& eye, const VertexBase& at)
    {
        m_eye = eye;
        m_at = at;
        m_isLooking = true;
        if (m_camera)
            AimCamera();
    }

    void OnNewGame() override
    {
        ClearPlayers();
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetRect(0, 0, 1, 1);
        m_camera = new SimpleCamera;
        if (m_isLooking)
            AimCamera();
        screen->SetCamera(m_camera);
        AddPlayerScreen(screen);
    }
    void OnNewLevel() override
    {
        if (Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr())
            level->SetRoom(0);
    }
    void DrawPlayerScene() override
    {
        Level* level = GetLevel();
        if (!level)
            return;
        PrepareScene();
        Singleton<Frustum>::Instance()->Update();
        level->DrawRoom();
        DrawObjects(false, true);
        DrawObjects(false, false);
        DrawShadows();
        DrawObjects(true, false);
        if (m_isDrawingLastEarly)
            DrawObjects(true, true);
    }

private:
    void AimCamera()
    {
        Orientation eye;
        eye.SetVertex(m_eye);
        m_camera->SetOrientation(eye);
        m_camera->SetLookAt(m_at);
    }

    bool m_isDrawingLastEarly = false;
    bool m_isLooking = false;
    VertexBase m_eye;
    VertexBase m_at;
    SimpleCamera* m_camera = nullptr;  // owned by the player screen
};

// The fixture of the tests that draw the build's packed demo data for real
// on a hidden window under Xvfb and read the pixels back: a real OpenGL
// context of the given size, a fresh engine, and the frames run at a fixed
// step. The context is made before the engine and goes after it, so that
// whatever GL objects the engine still holds are released while it lives.
//
// A test's SetUp calls BeginDemo, then its own steps that come before the
// data (configuration values), then OpenDemoData, then the rest of its own.
// Its TearDown lets go of everything of its own that keeps textures (game
// objects, level, fonts, overlay, sky, shadows), then calls CloseDemoData.
// The two Begin/Open steps assert: call them under ASSERT_NO_FATAL_FAILURE.
class DrawnDemoTest : public testing::Test {
protected:
    DrawnDemoTest(int width, int height, double frameSeconds)
        : m_width(width), m_height(height), m_frameSeconds(frameSeconds), m_context(width, height)
    {
    }

    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }

    // A window and the build folder are there; the level server (and the
    // level it may hold) is new and the scene's caches are empty; the
    // built-in configuration is back, with the controls' settings read
    // from it.
    void BeginDemo()
    {
        ASSERT_TRUE(m_context.IsReady());
        ASSERT_FALSE(DemoBuildDir().empty());
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        SetGameConfigDefaults();
        Controller::LoadSettings();
    }

    // The objects made from now on fall with the configuration's gravity,
    // as after the start-up loading; CloseDemoData puts the old one back.
    void UseConfigGravity()
    {
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        m_isGravitySet = true;
        FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
    }

    // Every data file is read from the build's archive "data.glue"; the
    // window's OpenGL is the renderer (the textures are made by the renderer
    // that is current when they load), drawing the whole window; the
    // characters of "charlist.txt" are loaded.
    void OpenDemoData()
    {
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        m_context.StartDrawing();
        Engine()->InitRenderer();
        Engine()->SetViewport(m_width, m_height);
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
    }

    // Empties the scene's caches while the window's context still lives,
    // closes the archive, and puts back the file root, a recording renderer
    // and the gravity.
    void CloseDemoData()
    {
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
        if (m_isGravitySet)
            FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
        m_isGravitySet = false;
    }

    // Frames of the program at the fixed step: the engine's time, its
    // drawing, its update.
    void RunFrames(int count)
    {
        auto run = [&] {
            for (int frame = 0; frame < count; ++frame) {
                AdvanceTime();
                Engine()->Draw();
                Engine()->Update();
            }
        };
        if (m_isFrameOutputHidden)
            Printed(run);
        else
            run();
    }

    // One frame at the fixed step, answering what its drawing showed.
    std::vector<unsigned char> RunFrameRead()
    {
        AdvanceTime();
        Engine()->Draw();
        std::vector<unsigned char> pixels = Screenshot();
        Engine()->Update();
        return pixels;
    }

    // The frame drawn once more, without an update: what it shows. Named,
    // the picture goes into the build folder too.
    std::vector<unsigned char> DrawFrame(const std::string& pictureName = "")
    {
        if (m_isFrameOutputHidden)
            Printed([&] { Engine()->Draw(); });
        else
            Engine()->Draw();
        std::vector<unsigned char> pixels = Screenshot();
        if (!pictureName.empty())
            SavePicture(pixels, pictureName);
        return pixels;
    }

    // The window's pixels as they are: three bytes a pixel, rows from the
    // bottom.
    std::vector<unsigned char> Screenshot() const
    {
        std::vector<unsigned char> pixels(size_t(m_width) * size_t(m_height) * 3, 0);
        TovuGL::GetScreenshot(pixels.data(), m_width, m_height);
        return pixels;
    }

    bool SavePicture(const std::vector<unsigned char>& pixels, const std::string& name) const
    {
        return SaveDemoPicture(pixels, m_width, m_height, name);
    }

    const int m_width;
    const int m_height;
    const double m_frameSeconds;
    TestGLContext m_context;
    FreshEngine m_engine;
    double m_time = 0;
    // Set, what the engine prints while RunFrames and DrawFrame run is kept
    // off the test's output.
    bool m_isFrameOutputHidden = false;

    // The engine's time one fixed step on.
    void AdvanceTime()
    {
        m_time += m_frameSeconds;
        Engine()->SetTime(m_time);
    }

private:
    float m_oldGravity = 0;
    bool m_isGravitySet = false;
};

}
