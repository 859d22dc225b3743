#include "gameflow/states/EsPetTitle.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/CharacterGameObject.h"
#include "gui/elements/GuiElement.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/styles/PetStyle.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetTitle::kStateName, new EsPetTitle), true);

constexpr const char* kMascotName = "tovu";
// The mascot stands this much higher than the letters would without it.
constexpr float kMascotTextRaise = 1.0f;

}

EsPetTitle::EsPetTitle() = default;

EsPetTitle::~EsPetTitle() = default;

bool EsPetTitle::Load()
{
    if (!EngineStateTitle::Load())
        return false;
    SingleEngine* engine = Engine();
    m_textComposite = SolidComponent::LoadSolid(engine->GetConfigValue("title_comp"));
    if (!m_textComposite) {
        engine->ReportError("Failed to load title letters.");
        return false;
    }
    // Drawn in black, so a picture that cannot be had changes nothing.
    m_background.Load(engine->GetConfigValue("word-bg"), "");
    if (!m_mascot.Add(kMascotName)) {
        std::printf("Failed to load character\n");
        return false;
    }
    m_textHeight += kMascotTextRaise;
    return true;
}

void EsPetTitle::SetActive(bool active)
{
    EngineStateTitle::SetActive(active);
    if (!active)
        return;
    SetTimeLimit(kWaitSeconds);
    SetElapsedTime(0.0f);
}

void EsPetTitle::Draw()
{
    SingleEngine* engine = Engine();
    TovuGL::PushMatrix();
    engine->PushColour(0.0f, 0.0f, 0.0f, 1.0f);
    DrawBackground();
    engine->PopColour();
    if (auto* style = dynamic_cast<PetStyle*>(GetScreenStyle().GetPtr())) {
        style->DrawBackground();
        style->DrawHearts();
    }
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();

    TovuGL::Translate(0.0f, m_textHeight, 0.0f);
    TovuGL::RotateX(90.0f);
    if (m_textComposite)
        m_textComposite->Draw();

    static const float s_mascotX = engine->GetConfigFloat("char-x-pos");
    static const float s_mascotY = engine->GetConfigFloat("char-y-pos");
    if (m_mascot.GetSize() > 0) {
        TovuGL::PushMatrix();
        TovuGL::RotateX(-90.0f);
        TovuGL::Translate(s_mascotX, s_mascotY, 0.0f);
        m_mascot.DrawOne(0);
        TovuGL::PopMatrix();
    }
    TovuGL::PopMatrix();
}

void EsPetTitle::Draw2d()
{
    EngineStateTitle::Draw2d();
    if (m_exitButton)
        m_exitButton->Render();
}

void EsPetTitle::OnMousePos(int x, int y)
{
    EngineStateTitle::OnMousePos(x, y);
    if (m_exitButton)
        m_exitButton->OnMousePos(x, y);
}

void EsPetTitle::OnMouseButton(bool down, bool ctrl, bool shift)
{
    // The start button's action changes the screen at once; the exit
    // button still hears the release, so that it forgets a press of its own.
    EngineStateTitle::OnMouseButton(down, ctrl, shift);
    if (m_exitButton)
        m_exitButton->OnMouseButton(down, ctrl, shift);
}

void EsPetTitle::OnTimeout()
{
    // The wait starts again, so that the time-out is not met on every frame
    // while the change cannot happen: during a fade, or while no demo is
    // registered (the title then stays, unchanged and silent).
    SetElapsedTime(0.0f);
    if (Engine()->GetEngineState(kDemoState))
        Engine()->ChangeState(kDemoState, 1);
}

}
