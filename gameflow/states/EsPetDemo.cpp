#include "gameflow/states/EsPetDemo.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "world/controls/ControlStyle.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/running/PlayerScreen.h"
#include "zoo/controls/ControlStyleDemo.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/states/ZooBeginning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetDemo::kStateName, new EsPetDemo), true);

constexpr const char* kTitleStateName = "pet-title";
constexpr const char* kMainMenuStateName = "pet-main-menu";
constexpr const char* kPlayerName = "game over";
constexpr int kNumDemoRooms = 4;
// The title picture over the zoo, in text cells.
constexpr float kTitleTop = 2.0f;
constexpr float kTitleLeft = 9.5f;
constexpr float kTitleBottom = 7.0f;
constexpr float kTitleRight = 14.5f;

// The same as the title's start button.
void OpenTheMainMenu()
{
    Engine()->ChangeState(kMainMenuStateName, 1);
}

// The screen's share of the part of the picture the 3-D pass draws into.
void SetViewportWithin(const PlayerScreen& screen, const PictureRect& area)
{
    float y0 = 0;
    float x0 = 0;
    float y1 = 1;
    float x1 = 1;
    screen.GetRect(&y0, &x0, &y1, &x1);
    const float w = static_cast<float>(area.width);
    const float h = static_cast<float>(area.height);
    TovuGL::Viewport(area.x + static_cast<int>(x0 * w), area.y + static_cast<int>(y0 * h),
                     static_cast<int>((x1 - x0) * w), static_cast<int>((y1 - y0) * h));
}

}

EsPetDemo::EsPetDemo() = default;

EsPetDemo::~EsPetDemo() = default;

bool EsPetDemo::PlaysTheGame() const
{
    return Engine()->GetCurrentState().GetPtr() == this;
}

bool EsPetDemo::Load()
{
    if (!m_title.Load("tkn1.bmp", "tkn1-a.bmp")) {
        Engine()->ReportError("Failed to load title TQ");
        return false;
    }
    SharedPtr<GuiLayout> layout(new GuiLayout);
    if (!layout->OpenAndLoad("demo-gui-layout.txt")) {
        std::printf("Failed to load demo gui\n");
        return false;
    }
    const SharedPtr<GuiElement> start = layout->GetElementByName("start-button");
    if (!start) {
        Engine()->ReportError("demo-gui-layout.txt has no element \"start-button\".");
        std::printf("Failed to load demo gui\n");
        return false;
    }
    start->SetCommandFunc(&OpenTheMainMenu);
    m_layout = layout;
    return true;
}

void EsPetDemo::SetActive(bool active)
{
    if (!active) {
        m_beginning.Stop();
        Engine()->SetLetterbox(false);
        EngineState::SetActive(false);
        // Nothing of the demo zoo is kept for the next game: its screens,
        // cameras, control styles and the level itself.
        ClearPlayers();
        ForgetLevel();
        return;
    }
    SetTimeLimit(Engine()->GetConfigFloat("demo-max-time"));

    // A player of the demo's own, who saves nothing.
    GameState* game = Engine()->GetGameState();
    game->ClearPlayers();
    PetPlayerInfo* player = CreatePetPlayerInfo(0, kPlayerName, false, false);
    player->SetNoSave(true);
    game->AddPlayer(player);

    // The demo zoo afresh every time: whatever was played in it last time
    // is forgotten. It loads over the frames that follow, the title
    // picture and the start button shown meanwhile.
    Singleton<LevelServeOnFly>::Instance()->ClearCache();
    m_beginning.Begin(kPlayerName, false, [] {
        return Singleton<LevelServeOnFly>::Instance()->Load(kLevelName, false, kLevelId, false);
    });
    Engine()->SetLetterbox(true);
    // What the zoo leaves uncovered shows the daylight blue, as in the zoo.
    Engine()->SetClearColour(0.55f, 0.75f, 0.95f);
    EngineState::SetActive(true);
}

void EsPetDemo::WorkOnTheLoad()
{
    const ZooBeginning::Result result = m_beginning.Work();
    if (result == ZooBeginning::kLoading)
        return;
    // The demo plays on with whatever the level server holds. Every state
    // hears of the new game; only this one, the current state, sets itself
    // up for it.
    if (result == ZooBeginning::kFailed) {
        Engine()->ReportError("Failed to load demo level");
        StartLoadedZoo();
    }
    // Its time counts from the start of its zoo.
    SetElapsedTime(0.0f);
    Trace("Playing the demo in room " + std::to_string(m_chosenRoom) + ".");
}

SharedPtr<ControlStyle> EsPetDemo::CreateControlStyle()
{
    SharedPtr<ControlStyleDemo> style(new ControlStyleDemo);
    m_chosenRoom = std::rand() % kNumDemoRooms;
    if (GameObject* player = GetPlayerObject(0))
        Engine()->SetGameObjectRoom(player->GetId(), m_chosenRoom);
    // A level with fewer rooms keeps its room, and its script is played.
    // Without a level (its failure is reported) there is no room to script.
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!level)
        return style;
    level->SetRoom(m_chosenRoom);
    if (!style->Load())
        Engine()->ReportError("Failed to load demo script " + ControlStyleDemo::GetScriptName(level->GetRoomId()));
    return style;
}

void EsPetDemo::OnNewLevel()
{
    if (!PlaysTheGame())
        return;
    EsPetMain::OnNewLevel();
    if (GameObject* player = GetPlayerObject(0)) {
        Orientation start;
        start.SetVertex(VertexBase(0, 2, 0));
        player->SetOrientation(start);
    }
}

void EsPetDemo::Update()
{
    if (m_beginning.IsLoading()) {
        WorkOnTheLoad();
        return;
    }
    // Without a level the zoo's frame does nothing, but the demo still ends
    // in its time.
    if (!GetLevel()) {
        EngineState::Update();
        return;
    }
    UpdateZoo();
}

void EsPetDemo::Draw()
{
    // The letterbox's bars: black over the picture above and below the zoo.
    const PictureRect picture = Engine()->GetPicture();
    const PictureRect area = Engine()->GetScenePicture();
    if (area.y > picture.y)
        TovuGL::ClearRect(picture.x, picture.y, picture.width, area.y - picture.y, 0, 0, 0);
    const int areaTop = area.y + area.height;
    const int pictureTop = picture.y + picture.height;
    if (pictureTop > areaTop)
        TovuGL::ClearRect(picture.x, areaTop, picture.width, pictureTop - areaTop, 0, 0, 0);
    const float b = GetNightBrightness();
    Engine()->PushColour(b, b, 1, 1);
    for (int i = 0; i < GetNumPlayerScreens(); ++i) {
        const SharedPtr<PlayerScreen> screen = GetPlayerScreen(i);
        if (!screen)
            continue;
        SetCurrentPlayer(i);
        TovuGL::PushMatrix();
        // The screen's part of the letterboxed view, not of the whole
        // picture.
        SetViewportWithin(*screen, area);
        DrawPlayerScene();
        TovuGL::PopMatrix();
        Engine()->SetViewport(Engine()->GetWindowWidth(), Engine()->GetWindowHeight());
    }
    Engine()->PopColour();
}

void EsPetDemo::Draw2d()
{
    if (m_layout)
        m_layout->Render();
    if (GetNumControlStyles() > 0 && GetControlStyle(0))
        GetControlStyle(0)->Draw();
    m_title.Draw(kTitleTop, kTitleLeft, kTitleBottom, kTitleRight);
}

void EsPetDemo::OnButton1(bool down)
{
    OnKey(' ', down);
}

void EsPetDemo::OnMouseButton(bool down, bool, bool)
{
    if (m_layout)
        m_layout->OnMouseButton(down, false, false);
}

void EsPetDemo::OnKey(char, bool down)
{
    if (!down)
        Engine()->ChangeState(kTitleStateName, 1);
}

void EsPetDemo::OnTimeout()
{
    SetElapsedTime(0.0f);
    Engine()->ChangeState(kTitleStateName, 0);
}

}
