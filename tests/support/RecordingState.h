/*
 * Provides what a test needs to watch the engine drive its states. FreshEngine installs a
 * recording renderer and drops the old engine; the test then reaches the new one through
 * operator-> and can give it RecordingState and RecordingTextWriter objects. These write into
 * vectors the test owns, which must outlive them. Several states may share one vector, with the
 * name prefix telling their entries apart.
 */
#pragma once
#include "engine/core/EngineState.h"
#include "engine/core/SingleEngine.h"
#include "engine/core/TextWriterBase.h"
#include "foundation/render/TovuGL.h"
#include "tests/support/TovuGLRecorder.h"
#include "tests/support/TestTempDir.h"

#include <string>
#include <vector>

namespace Tovu {

// An engine state that writes every call it receives into a shared log, as
// "name:Call" or "name:Call(args)".
class RecordingState : public EngineState {
public:
    RecordingState(std::vector<std::string>* log, const std::string& name) : m_log(log), m_name(name) {}

    void Record(const std::string& call) { m_log->push_back(m_name + ":" + call); }
    static std::string Flag(bool b) { return b ? "1" : "0"; }

    void OnNewLevel() override { Record("OnNewLevel"); }
    void OnNewGame() override { Record("OnNewGame"); }
    void OnNewRoom() override { Record("OnNewRoom"); }
    void SetActive(bool active) override
    {
        // Logged before the base class runs, so anything the base call adds to the same log comes
        // after this entry.
        Record("SetActive(" + Flag(active) + ")");
        EngineState::SetActive(active);
    }
    bool Load() override
    {
        Record("Load");
        // Lets a test play a state whose loading fails, by setting m_loadResult to false.
        return m_loadResult;
    }
    // Reads the object's id, so the pointer must not be null.
    void Hook40(SharedPtr<GameObject> object) override { Record("Hook40(" + std::to_string(object->GetId()) + ")"); }
    void Draw() override
    {
        Record("Draw");
        // Makes the state leave the engine's colour stack uneven on purpose. With m_pushesInDraw
        // at 2 and m_popsInDraw at 1, one extra colour remains after the draw; with 0 and 1, the
        // state pops a colour it didn't push.
        for (int i = 0; i < m_pushesInDraw; ++i)
            Singleton<SingleEngine>::Instance()->PushColour(1, 1, 1, 1);
        for (int i = 0; i < m_popsInDraw; ++i)
            Singleton<SingleEngine>::Instance()->PopColour();
    }
    void Update() override
    {
        Record("Update");
        EngineState::Update();
    }
    void OnResize(int width, int height) override
    {
        Record("OnResize(" + std::to_string(width) + "," + std::to_string(height) + ")");
    }
    void OnButton1(bool down) override { Record("OnButton1(" + Flag(down) + ")"); }
    void OnButton2(bool down) override { Record("OnButton2(" + Flag(down) + ")"); }
    void OnButton3(bool down) override { Record("OnButton3(" + Flag(down) + ")"); }
    // std::to_string writes six decimals, so 0.25 is logged as "OnJoyX(0.250000)".
    void OnJoyX(float x) override { Record("OnJoyX(" + std::to_string(x) + ")"); }
    void OnJoyY(float y) override { Record("OnJoyY(" + std::to_string(y) + ")"); }
    void OnUp(bool down) override { Record("OnUp(" + Flag(down) + ")"); }
    void OnDown(bool down) override { Record("OnDown(" + Flag(down) + ")"); }
    void OnLeft(bool down) override { Record("OnLeft(" + Flag(down) + ")"); }
    void OnRight(bool down) override { Record("OnRight(" + Flag(down) + ")"); }
    void OnMousePos(int x, int y) override { Record("OnMousePos(" + std::to_string(x) + "," + std::to_string(y) + ")"); }
    void OnMouseButton(bool down, bool ctrl, bool shift) override
    {
        // Only down goes into the log; ctrl and shift still reach the base class when
        // m_passMouseToBase is set.
        Record("OnMouseButton(" + Flag(down) + ")");
        if (m_passMouseToBase)
            EngineState::OnMouseButton(down, ctrl, shift);
    }
    void OnDoubleClick() override { Record("OnDoubleClick"); }
    void OnRightButton(bool down, bool, bool) override { Record("OnRightButton(" + Flag(down) + ")"); }
    void OnMiddleButton(bool down, bool, bool) override { Record("OnMiddleButton(" + Flag(down) + ")"); }
    void OnKey(char key, bool down) override { Record(std::string("OnKey(") + key + "," + Flag(down) + ")"); }
    void OnQuit() override { Record("OnQuit"); }
    void OnTimeout() override { Record("OnTimeout"); }

    int m_pushesInDraw = 0;
    int m_popsInDraw = 0;
    bool m_passMouseToBase = false;
    bool m_loadResult = true;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A text writer that counts what the engine asks of it.
class RecordingTextWriter : public TextWriterBase {
public:
    explicit RecordingTextWriter(std::vector<std::string>* lines) : m_lines(lines) {}
    void AddLine(const std::string& line) override { m_lines->push_back(line); }
    // The marker goes into the same list as the lines, so a test sees which lines came before and
    // after a clear.
    void Clear() override { m_lines->push_back("<clear>"); }
    void Draw() override {}

private:
    std::vector<std::string>* m_lines;
};

// Gives each test a fresh engine and a recording renderer, with the save folder in a temporary
// folder, and deletes the engine afterwards.
class FreshEngine {
public:
    // The recorder is in place before the old engine goes, so renderer calls from its destruction,
    // or from building the next one, go to the recorder.
    FreshEngine() : m_saveDir(m_dir.Path()), m_gl(new TovuGLRecorder)
    {
        TovuGL::SetImpl(m_gl);
        Singleton<SingleEngine>::Destroy();
    }
    ~FreshEngine()
    {
        // The engine goes first, while the recorder and the temporary folder still exist. The
        // renderer is detached next, and the members are destroyed only after this body.
        Singleton<SingleEngine>::Destroy();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>());
    }
    // Looks the engine up on each use, so it stays valid even if a test destroys the engine in
    // between.
    SingleEngine* operator->() const { return Singleton<SingleEngine>::Instance(); }
    // The folder XDG_DATA_HOME names meanwhile, without a final "/".
    std::string Dir() const { return m_dir.Path().substr(0, m_dir.Path().size() - 1); }
    // The calls the frame made to the renderer.
    std::vector<std::string>& GlCalls() { return m_gl->Calls(); }

private:
    // The order matters: m_saveDir is built from m_dir's path, and since members are destroyed in
    // reverse, it is gone before the folder is.
    TestTempDir m_dir;
    ScopedSaveDir m_saveDir;
    SharedPtr<TovuGLRecorder> m_gl;
};

}
