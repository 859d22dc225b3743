#include "gameflow/states/EsPetGameOver.h"

#include "foundation/core/Colour.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/FontManager.h"
#include "scene/text/SingleTextFactory.h"
#include "scene/text/TextColourizer.h"
#include "scene/text/TextWriter.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiMenu.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/hud/Tutorial.h"

#include <cstdio>
#include <string>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetGameOver::kStateName, new EsPetGameOver), true);

constexpr const char* kStartStateName = "pet-start";
constexpr const char* kTitleStateName = "pet-title";
// The line above the buttons, and the buttons: 4 by 2 cells side by side.
constexpr float kQuestionRow = 9.0f;
constexpr float kButtonRow = 11.0f;
constexpr float kYesColumn = 8.0f;
constexpr float kNoColumn = 12.0f;
constexpr float kButtonWidth = 4.0f;
constexpr float kButtonHeight = 2.0f;
// The title stands this far behind the text screens' usual place.
constexpr float kTitleZ = -2.0f;

Tutorial* GetTutorial()
{
    return Singleton<Tutorial>::Instance();
}

// A new start of the player's zoo.
void PlayAgain()
{
    Engine()->ChangeState(kStartStateName, 1);
}

void BackToTheTitle()
{
    Engine()->ChangeState(kTitleStateName, 0);
}

// A caption button of the file at its place on the screen, added to the
// buttons; false when the file does not load (it says why).
bool AddButton(GuiMenu& buttons, Font* font, const char* fileName, float left, GuiElement::CommandFunc action)
{
    SharedPtr<GuiTextButton> button =
        LoadTextButton(fileName, font, kButtonWidth, kButtonHeight, kButtonRow, left, action);
    if (button)
        buttons.AddChild(button);
    return bool(button);
}

}

EsPetGameOver::EsPetGameOver() = default;

EsPetGameOver::~EsPetGameOver() = default;

bool EsPetGameOver::Load()
{
    SharedPtr<TextColourizerColourList> colours(new TextColourizerColourList);
    colours->AddColour(Colour(1.0f, 1.0f, 0.0f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.7f, 0.1f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.5f, 0.0f, 1.0f));
    m_textComposite = Singleton<SingleTextFactory>::Instance()->Create(Localise("$$$15"), colours.GetPtr(), true, 1.0f);

    m_buttons = new GuiMenu;
    Font* font = GetGameFont();
    // Both are tried, so that one start-up names every file that is wrong.
    const bool isYesLoaded = AddButton(*m_buttons, font, "button-yes.txt", kYesColumn, &PlayAgain);
    const bool isNoLoaded = AddButton(*m_buttons, font, "button-no.txt", kNoColumn, &BackToTheTitle);
    return isYesLoaded && isNoLoaded;
}

void EsPetGameOver::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (!active)
        return;
    Trace("Game over.");
    // The zoo's last message stays until the player has read and closed it.
    GetTutorial()->EndHold();
    static const float s_titleY = Engine()->GetConfigFloat("tkn-game-over-y");
    VertexBase place = m_sceneOrientation.GetVertex();
    place.y = s_titleY;
    place.z = kTitleZ;
    m_sceneOrientation.SetVertex(place);
}

void EsPetGameOver::Update()
{
    EngineState::Update();
    GetTutorial()->Update();
}

void EsPetGameOver::Draw()
{
    ScreenStyleDrawBg();
    if (GetTutorial()->IsVisible()) {
        // The title fades in from nothing once the message is closed.
        m_fadeLevel = 0.0f;
        SetElapsedTime(0.0f);
    } else {
        if (m_fadeLevel < 1.0f) {
            m_fadeLevel += kFadePerSecond * Engine()->GetDeltaTime();
            if (m_fadeLevel > 1.0f)
                m_fadeLevel = 1.0f;
        }
        TovuGL::Enable(TovuGL::Blend);
        TovuGL::SetAlphaBlend();
        Engine()->PushColour(1.0f, 1.0f, 1.0f, m_fadeLevel);
        EngineStateText::Draw();
        Engine()->PopColour();
        TovuGL::Disable(TovuGL::Blend);
    }
    ScreenStyleDrawFg();
}

void EsPetGameOver::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (GetTutorial()->IsVisible()) {
        GetTutorial()->Draw();
    } else {
        if (TextWriter* writer = TextWriter::Get())
            writer->PrintCentre(kQuestionRow, Localise("$$$16"));
        if (m_buttons)
            m_buttons->Render();
    }
    ScreenStyleDraw2dFg();
}

void EsPetGameOver::OnMouseButton(bool down, bool, bool)
{
    if (GetTutorial()->IsVisible()) {
        GetTutorial()->OnMouseButton(down);
        return;
    }
    if (m_buttons)
        m_buttons->OnMouseButton(down, false, false);
}

}
