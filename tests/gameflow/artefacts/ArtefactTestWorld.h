#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/sound/BassSoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/text/FontManager.h"
#include "gui/elements/GuiElement.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/registration/PetGameTypes.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

namespace Tovu {

// The artefacts over the build's data without a window: the archive open,
// its fonts and characters loaded, the zoo's types registered, a 640 by 480
// picture and the mouse outside it; a fresh engine with a recording
// renderer. Everything is put back afterwards.
class ArtefactTestWorld : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        m_oldMouseX = MouseX;
        m_oldMouseY = MouseY;
        m_oldButton = LeftButtonDown;
        ClearSceneCaches();
        SetGameConfigDefaults();
        m_engine->SetViewport(kWidth, kHeight);
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        bool isLoaded = false;
        Printed([&] { isLoaded = Singleton<FontManager>::Instance()->Init(); });
        ASSERT_TRUE(isLoaded);
        RegisterPetGameTypes();
        MouseX = -1000;
        MouseY = -1000;
        LeftButtonDown = false;
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        Singleton<Hud>::Destroy();
        Singleton<Tutorial>::Destroy();
        Singleton<FontManager>::Destroy();
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        MouseX = m_oldMouseX;
        MouseY = m_oldMouseY;
        LeftButtonDown = m_oldButton;
    }

    // The object of the type made from its level record (the lines after
    // the id, type and room lines) and put in the registry under the id;
    // null, with what was printed kept, when it did not load.
    template <class T>
    SharedPtr<T> Make(const char* type, int id, const std::string& record, std::string* printed = nullptr)
    {
        SharedPtr<GameObject> object(Singleton<SingleGameObjectFactory>::Instance()->Create(type));
        T* made = dynamic_cast<T*>(object.GetPtr());
        if (!made)
            return SharedPtr<T>();
        object->SetId(id);
        bool isLoaded = false;
        const std::string said = Printed([&] {
            File file(true, File::kImplMemory);
            static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(DataFile(record));
            file.OpenRead("record.txt", false, false);
            isLoaded = object->Load(&file);
        });
        if (printed)
            *printed = said;
        if (!isLoaded)
            return SharedPtr<T>();
        m_engine->AddGameObject(-1, 0, object);
        return SharedPtr<T>(made);
    }

    // What the object writes as its level record.
    static std::string Saved(GameObject& object)
    {
        TestTempDir dir;
        {
            File file(false, File::kImplPlain);
            EXPECT_TRUE(file.OpenWrite(dir.Path() + "saved.txt", 0, false, false));
            EXPECT_TRUE(object.Save(&file));
            EXPECT_TRUE(file.Close());
        }
        return dir.Read("saved.txt");
    }

    // The mouse over the point of the overlay's text-cell grid.
    static void MouseAtCell(float row, float column)
    {
        double fromLeft = 0;
        double fromTop = 0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        const SingleEngine* engine = Singleton<SingleEngine>::Instance();
        const PictureRect picture = engine->GetPicture();
        MouseX = int(std::lround(picture.x + fromLeft * picture.width));
        MouseY = int(std::lround(picture.TopIn(engine->GetWindowHeight()) + fromTop * picture.height));
    }

    // The General MIDI font the setup script installs, which the organ's
    // synthesiser falls back on.
    static bool HasGmFont()
    {
        struct stat info;
        return stat(BassSoundPlayer::GetFallbackSoundFont().c_str(), &info) == 0;
    }

    void Step(double seconds)
    {
        m_time += seconds;
        m_engine->SetTime(m_time);
    }

    FreshEngine m_engine;
    double m_time = 0;

private:
    int m_oldMouseX = 0;
    int m_oldMouseY = 0;
    bool m_oldButton = false;
};

}
