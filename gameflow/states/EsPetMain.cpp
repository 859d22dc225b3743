#include "gameflow/states/EsPetMain.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Orientation.h"
#include "world/cameras/SimpleCamera.h"
#include "engine/core/DayNightSkyBase.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "world/running/MouseWorldPosition.h"
#include "world/running/PlayerScreen.h"
#include "gameflow/progression/GameProgression.h"
#include "gameflow/states/StandInKeyboardStyle.h"
#include "scene/lighting/Lighting.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-main", new EsPetMain), true);

// A level of n workers needs 2n calls of the level server; no level of ours
// comes near this many, and a server that never finishes must not hang the
// start-up.
constexpr int kMaxLevelLoadCalls = 100000;

// The camera: above and behind the middle of the zoo ground (x -24 to 24,
// z -24 to 16), looking down at it.
const VertexBase kEye(0, 21, 27);
const VertexBase kLookAt(0, 0, -3);

// STAND-IN for the zoo's day-night sky: always plain daylight, and nothing
// drawn over the clear colour, which is the sky's blue.
class StandInSky : public DayNightSkyBase {
public:
    bool Load()
    {
        if (!m_light.Load("Normal.lite")) {
            Singleton<SingleEngine>::Instance()->ReportError("Failed to load sky lighting.");
            return false;
        }
        return true;
    }
    void SetLighting() override { m_light.Draw(); }

private:
    Lighting m_light;
};

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

// Runs the level server's load of the first level to its end; 0 failed,
// 1 done.
int LoadLevelWhole()
{
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    for (int call = 0; result == 2 && call < kMaxLevelLoadCalls; ++call)
        result = server->Load(EsPetMain::kLevelName, false, 0, false);
    return result == 1 ? 1 : 0;
}

}

EsPetMain::EsPetMain() = default;

EsPetMain::~EsPetMain() = default;

bool EsPetMain::Load()
{
    SharedPtr<StandInSky> sky(new StandInSky);
    if (!sky->Load())
        return false;
    Engine()->SetSky(sky);
    if (LoadLevelWhole() != 1) {
        Engine()->ReportError("Failed to load level.");
        return false;
    }
    return true;
}

void EsPetMain::SetActive(bool active)
{
    EngineRunningBase::SetActive(active);
    if (!active)
        return;
    Engine()->SetClearColour(0.55f, 0.75f, 0.95f);
    if (m_isGameStarted)
        return;
    // The start-up loading went on to the demo level after this state had
    // loaded, which emptied the object registry: asking for the first level
    // again takes it from the level server's cache and registers its objects
    // anew.
    if (LoadLevelWhole() != 1) {
        Engine()->ReportError("Failed to load level.");
        return;
    }
    m_isGameStarted = true;
    Engine()->StartGame(false);
    std::printf("Playing %s.\n", kLevelName);
}

void EsPetMain::OnNewGame()
{
    ClearPlayers();
    SharedPtr<PlayerScreen> screen(new PlayerScreen);
    screen->SetRect(0, 0, 1, 1);
    SimpleCamera* camera = new SimpleCamera;
    Orientation eye;
    eye.SetVertex(kEye);
    camera->SetOrientation(eye);
    camera->SetLookAt(kLookAt);
    screen->SetCamera(camera);
    AddPlayerScreen(screen);
    SharedPtr<ControlStyle> style(new StandInKeyboardStyle);
    style->SetCamera(camera);
    AddControlStyle(style);
}

void EsPetMain::OnNewLevel()
{
    if (Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr())
        level->SetRoom(kStartRoom);
}

void EsPetMain::OnNewRoom()
{
    // The player goes where the level's current room is before the room's
    // objects are set up, so that it is set up with them.
    if (Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr())
        Engine()->SetGameObjectRoom(kPlayerId, level->GetRoomId());
    EngineRunningBase::OnNewRoom();
    const SharedPtr<GameObject> object = Engine()->GetGameObject(kPlayerId);
    FreeMovingGameObject* player = dynamic_cast<FreeMovingGameObject*>(object.GetPtr());
    for (const SharedPtr<ControlStyle>& style : m_controlStyles)
        style->SetPlayer(player);
}

void EsPetMain::Update()
{
    // The room's objects in id order: the pets (5000 to 5999) before the
    // tasks (level tasks from 29000, pet tasks from 30000), so that a task
    // watching a pet sees what the pet did in this frame.
    EngineRunningBase::Update();
    TellWhatThePlayerTouches();
    if (GetLevel())
        Singleton<GameProgression>::Instance()->Update();
}

void EsPetMain::TellWhatThePlayerTouches()
{
    Level* level = GetLevel();
    // Held, so that whatever a contact does cannot free the player meanwhile.
    const SharedPtr<GameObject> held = Engine()->GetGameObject(kPlayerId);
    CharacterGameObject* player = dynamic_cast<CharacterGameObject*>(held.GetPtr());
    if (!level || !player)
        return;
    const int room = level->GetRoomId();
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& object : objects) {
        if (object.GetPtr() == player || object->GetState() == GameObject::kStateHidden)
            continue;
        if (player->SpheresIntersect(object.GetPtr()))
            object->OnPlayerCollision(player);
        // A portal took the player into another room: what is left of this
        // room's list no longer meets it.
        if (level->GetRoomId() != room)
            return;
    }
}

void EsPetMain::DrawPlayerScene()
{
    Level* level = GetLevel();
    if (!level)
        return;
    PrepareScene();
    Singleton<Frustum>::Instance()->Update();
    const bool isInWater = IsCameraInWater();
    if (isInWater)
        Engine()->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    level->DrawRoom();
    DrawObjects(false, true);
    m_mousePoint = GetMouseWorldPosition();
    if (m_isPointWanted) {
        m_isPointWanted = false;
        std::printf("Mouse on the ground at %.2f, %.2f, %.2f.\n", m_mousePoint.x, m_mousePoint.y, m_mousePoint.z);
    }
    DrawObjects(false, false);
    DrawShadows();
    DrawObjects(true, false);
    if (isInWater)
        Engine()->PopColour();
}

void EsPetMain::OnMouseButton(bool down, bool ctrl, bool shift)
{
    EngineRunningBase::OnMouseButton(down, ctrl, shift);
    if (!down)
        m_isPointWanted = true;
}

}
