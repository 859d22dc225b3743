/*
 * Shows a menu over a halted zoo and carries out its items. Each item is a free function that
 * changes the engine's state, and those that open another screen first tell it through
 * OpenReturningTo where to go afterwards. Saving is left to the state that plays the zoo;
 * m_isZooSaved records that it has been done, is cleared at each opening and is read when the
 * program quits.
 */
#include "gameflow/states/EsPetPaused.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "gui/containers/GuiMenu.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/achievements/EsAchievements.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/UploadScreen.h"
#include "gameflow/states/EsPetMain.h"
#include "gameflow/states/PetMenu.h"
#include "gameflow/styles/PetStyle.h"

namespace Tovu {

namespace {

// Registering is a side effect of initialising this constant; the comma operator then gives it the
// value true.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetPaused::kStateName, new EsPetPaused), true);

constexpr const char* kMenuFile = "pet-pause-menu.txt";
constexpr const char* kTitleState = "pet-title";
constexpr float kItemWidth = 10.0f;
constexpr float kItemHeight = 2.0f;
constexpr float kMenuTop = 5.0f;
constexpr float kMenuLeft = 8.0f;
constexpr float kItemSpacing = 2.125f;
constexpr float kFlightSeconds = 0.2f;

// The screen is changed to at once, after its next state becomes the one
// given.
void OpenReturningTo(const char* screen, const char* nextState)
{
    if (const SharedPtr<EngineState> state = Engine()->GetEngineState(screen))
        state->SetNextState(nextState);
    Engine()->ChangeState(screen, 1);
}

void Resume()
{
    Engine()->ChangeState(kZooPlayStateName, 1);
}

void OpenOptions()
{
    OpenReturningTo(EngineStateOptions::kStateName, EsPetPaused::kStateName);
}

void SaveAndLeave()
{
    // The zoo is saved by the state that plays it, which knows whether a
    // game has started there.
    auto* zoo = dynamic_cast<EsPetMain*>(Engine()->GetEngineState(kZooPlayStateName).GetPtr());
    // Only a failed save stops here, before any change of state. With no game started
    // SaveStartedZoo returns true, and the player leaves without anything being written.
    if (zoo && !zoo->SaveStartedZoo())
        return;
    // The mark outlasts the closing of the menu, since SetActive clears it only on opening.
    if (auto* paused = dynamic_cast<EsPetPaused*>(Engine()->GetEngineState(EsPetPaused::kStateName).GetPtr()))
        paused->SetZooSaved(true);
    OpenReturningTo(EsAchievements::kStateName, kTitleState);
    SharedPtr<PetPlayerInfo> player(dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)));
    Singleton<PetOnline>::Instance()->SendStats(player);
}

void OpenAchievements()
{
    OpenReturningTo(EsAchievements::kStateName, EsPetPaused::kStateName);
}

void OpenUpload()
{
    OpenReturningTo(kUploadStateName, EsPetPaused::kStateName);
}

}

EsPetPaused::EsPetPaused() = default;

EsPetPaused::~EsPetPaused() = default;

bool EsPetPaused::Load()
{
    m_menu = LoadPetMenu(kMenuFile, "Pause menu", kItemWidth, kItemHeight,
                         {&Resume, &OpenOptions, &SaveAndLeave, &OpenAchievements, &OpenUpload});
    if (!m_menu)
        return false;
    m_menu->SetLocalPos(kMenuTop, kMenuLeft);
    return true;
}

void EsPetPaused::SetActive(bool active)
{
    EngineState::SetActive(active);
    if (!active)
        return;
    // The zoo may have been played on since the last opening, and a mark left set would make
    // OnQuit skip the saving of that play.
    m_isZooSaved = false;
    if (m_menu)
        FlyPetMenuIn(*m_menu, kItemSpacing, kFlightSeconds, 0.0f);
}

void EsPetPaused::Update()
{
    Singleton<PetOnline>::Instance()->Update();
}

void EsPetPaused::Draw()
{
    SingleEngine* engine = Engine();
    // Red and green at half strength, blue at full. The colour is popped before the hearts, which
    // are drawn without the tint.
    engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    if (const SharedPtr<EngineState> zoo = engine->GetEngineState(kZooPlayStateName))
        zoo->Draw();
    engine->PopColour();
    // Only a PetStyle has hearts to draw; under another screen style, or none, this step is
    // skipped.
    if (auto* style = dynamic_cast<PetStyle*>(GetScreenStyle().GetPtr()))
        style->DrawHearts();
}

void EsPetPaused::Draw2d()
{
    if (m_menu)
        m_menu->Render();
}

void EsPetPaused::OnMousePos(int x, int y)
{
    if (m_menu)
        m_menu->OnMousePos(x, y);
}

void EsPetPaused::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (m_menu)
        m_menu->OnMouseButton(down, ctrl, shift);
}

void EsPetPaused::OnQuit()
{
    if (m_isZooSaved)
        return;
    if (const SharedPtr<EngineState> zoo = Engine()->GetEngineState(kZooPlayStateName))
        zoo->OnQuit();
}

}
