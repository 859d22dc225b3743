/*
 * Shows a title picture with a start button and plays the title song. Load makes the picture and
 * both buttons, activation restarts the clock and the song, and the two draw methods render the
 * picture and then the start button, which also gets the mouse input.
 */
#include "gui/screens/EngineStateTitle.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "gui/buttons/GuiButton.h"
#include "gui/buttons/GuiTextButton.h"

namespace Tovu {

namespace {

void GoToMainMenu()
{
    Singleton<SingleEngine>::Instance()->ChangeState(EngineStateTitle::kMainMenuStateName, 1);
}

}

EngineStateTitle::EngineStateTitle()
{
    SetTimeLimit(kTimeout);
    // Cancels the base's raise of 1.2. The Draw below leaves the text composite out, so this
    // matters to a derived state that draws it.
    m_textHeight = 0.0f;
}

EngineStateTitle::~EngineStateTitle() = default;

bool EngineStateTitle::Load()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (!m_background.Load("wh8.bmp", "")) {
        engine->ReportError("Failed to load title bg.");
        return false;
    }

    SharedPtr<GuiElement> start(new GuiTextButton);
    if (!start->OpenAndLoad("start-button.txt")) {
        engine->ReportError("Failed to load title start button.");
        return false;
    }
    // Size is width then height, position top then left: the button covers columns 8.25 to 16 and
    // rows 12 to 14.
    start->SetSize(7.75f, 2.0f);
    start->SetLocalPos(12.0f, 8.25f);
    start->SetCommandFunc(GoToMainMenu);

    SharedPtr<GuiElement> exit(new GuiButton);
    if (!exit->OpenAndLoad("exit-button.txt")) {
        engine->ReportError("Failed to load title exit button.");
        return false;
    }
    exit->SetSize(1.0f, 1.0f);
    exit->SetLocalPos(1.0f, 1.0f);
    exit->SetCommandFunc(RequestQuit);
    exit->SetEscapeAction(true);

    // Stored only after both have loaded, so a failed first Load leaves both members null; the
    // drawing and mouse methods test for that.
    m_startButton = start;
    m_exitButton = exit;
    return true;
}

void EngineStateTitle::SetActive(bool active)
{
    // Does the base's work itself instead of calling it, and restarts the clock on leaving too.
    SetElapsedTime(0.0f);
    if (!active)
        return;
    m_light.Reset();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PlaySong(engine->GetConfigValue("title_song"));
}

void EngineStateTitle::Draw()
{
    TovuGL::PushMatrix();
    // Drawn before the camera is applied, so the camera's position does not move the picture.
    DrawBackground();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    TovuGL::PopMatrix();
}

void EngineStateTitle::Draw2d()
{
    if (m_startButton)
        m_startButton->Render();
}

void EngineStateTitle::OnButton1(bool) {}

void EngineStateTitle::OnMousePos(int x, int y)
{
    if (m_startButton)
        m_startButton->OnMousePos(x, y);
}

void EngineStateTitle::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_startButton)
        m_startButton->OnMouseButton(down, ctrl, shift);
}

void EngineStateTitle::OnTimeout() {}

}
