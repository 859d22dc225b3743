#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/FontManager.h"
#include "gui/commands/GuiCommand.h"
#include "gui/commands/SingleGuiCommandHandler.h"
#include "gui/elements/GuiElement.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {

// What a GUI test saw happen, in order: sounds as "wav:<name>", actions and
// hooks as the test names them.
inline std::vector<std::string>& GuiLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

// Plain actions for elements (a plain action takes nothing).
inline void LogAction()
{
    GuiLog().push_back("action");
}

inline void LogParentAction()
{
    GuiLog().push_back("parent action");
}

// A sound player that plays nothing and logs each effect it is asked for,
// by its name under File's root.
class LoggingSoundPlayer : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float) override
    {
        const std::string& root = File::GetRoot();
        GuiLog().push_back("wav:" + (name.rfind(root, 0) == 0 ? name.substr(root.size()) : name));
        return true;
    }
};

// A command that logs "do <name>" and "undo <name>", answers a chosen Do
// result and counts the commands alive.
class LogCommand : public GuiCommand {
public:
    explicit LogCommand(const std::string& name, bool isRecorded = false) : m_name(name), m_isRecorded(isRecorded)
    {
        ++s_alive;
    }
    ~LogCommand() override { --s_alive; }
    bool Do() override
    {
        GuiLog().push_back("do " + m_name);
        return m_isRecorded;
    }
    void Undo() override { GuiLog().push_back("undo " + m_name); }
    const std::string& Name() const { return m_name; }

    static inline int s_alive = 0;

private:
    std::string m_name;
    bool m_isRecorded;
};

// An element whose Draw and hooks log themselves, Draw with the absolute
// position it was drawn at.
class LogElement : public GuiElement {
public:
    void Draw() override
    {
        float top = 0.0f;
        float left = 0.0f;
        GetAbsPos(top, left);
        char text[64];
        std::snprintf(text, sizeof text, "draw %g %g", top, left);
        GuiLog().push_back(text);
    }
    void OnPressed() override { GuiLog().push_back("pressed"); }
    void OnReleased() override { GuiLog().push_back("released"); }
    void OnDragOut() override { GuiLog().push_back("drag out"); }
    void OnDragIn() override { GuiLog().push_back("drag in"); }
};

// A fresh engine with the built-in configuration, a window of 640 by 480
// pixels, a logging sound player and a recording renderer, File's root in a
// temporary folder, the clock at 0 and the mouse far outside the window;
// the mouse state, the command handler and the font manager are left as
// they were found.
class GuiTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        m_oldMouseX = MouseX;
        m_oldMouseY = MouseY;
        m_oldButton = LeftButtonDown;
        m_hadHandler = Singleton<SingleGuiCommandHandler>::Exists();
        m_hadFontManager = Singleton<FontManager>::Exists();
        // The built-in configuration, as start-up installs it: the toolkit
        // reads its settings once, on first use.
        SetGameConfigDefaults();
        m_engine->SetViewport(kWidth, kHeight);
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new LoggingSoundPlayer));
        m_engine->SetTime(0.0);
        MoveMouse(-1000, -1000);
        LeftButtonDown = false;
        GuiLog().clear();
    }
    void TearDown() override
    {
        MouseX = m_oldMouseX;
        MouseY = m_oldMouseY;
        LeftButtonDown = m_oldButton;
        if (!m_hadHandler)
            Singleton<SingleGuiCommandHandler>::Destroy();
        GetLoadStepHooks().releaseTextures();
        if (!m_hadFontManager)
            Singleton<FontManager>::Destroy();
        GuiLog().clear();
    }

    static void MoveMouse(int x, int y)
    {
        MouseX = x;
        MouseY = y;
    }
    // Moves the engine's clock on by dt seconds (at most its largest time
    // step, 0.04).
    void Step(float dt)
    {
        m_time += dt;
        m_engine->SetTime(m_time);
    }
    // Loads the font manager's fonts from a list of one font, "cheri-1.0":
    // the test font of square glyphs, each of the codes 64 to 79 one
    // column (0.26 units at size 1) wide.
    Font* LoadFont()
    {
        m_engine->SetConfigValue("fonts", "fonts.txt");
        std::string widths;
        for (int code = 64; code < 80; ++code)
            widths += std::to_string(code) + "=16\n";
        m_files.Write("fonts.txt", DataFile("1\ncheri-1.0\n" + m_files.WriteBlockFont(widths)));
        FontManager* manager = Singleton<FontManager>::Instance();
        const std::string printed = Printed([&] { EXPECT_TRUE(manager->Init()); });
        EXPECT_EQ(printed, "FONT: Successfully loaded cheri-1.0\n");
        return manager->GetFont("cheri-1.0");
    }
    // Loads the element from a memory file holding a version line and the
    // lines; what was printed, without the file and line lines, goes to
    // m_output. The file stays open in m_file, to be read on.
    bool LoadRecord(GuiElement& element, const std::string& lines)
    {
        m_file.reset(new File(true, File::kImplMemory));
        static_cast<FileImplMem*>(m_file->GetImpl().GetPtr())->SetData("11\n" + lines);
        EXPECT_TRUE(m_file->OpenRead("record.txt"));
        bool isLoaded = false;
        m_output = WithoutFileLines(Printed([&] { isLoaded = element.Load(m_file.get()); }));
        return isLoaded;
    }
    // The next data line of the file LoadRecord read, "<end>" at its end.
    std::string NextLine()
    {
        std::string line;
        return m_file->GetDataLine(line) ? line : "<end>";
    }
    const std::vector<std::string>& GlCalls() const { return m_files.Recorder().Calls(); }
    void ClearGlCalls() { m_files.Recorder().ClearCalls(); }
    // The renderer calls beginning with the text.
    std::vector<std::string> GlCallsOf(const std::string& start) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : GlCalls()) {
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    FreshEngine m_engine;
    SceneFiles m_files;
    std::unique_ptr<File> m_file;
    std::string m_output;
    double m_time = 0.0;

private:
    int m_oldMouseX = 0;
    int m_oldMouseY = 0;
    bool m_oldButton = false;
    bool m_hadHandler = false;
    bool m_hadFontManager = false;
};

}
