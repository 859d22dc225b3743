#include "gameflow/states/EsPetMain.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "world/running/MouseWorldPosition.h"
#include "world/running/PlayerScreen.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/sky/PetDayNightSky.h"
#include "gameflow/states/StandInKeeperWorker.h"
#include "gameflow/states/StandInKeyboardStyle.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-main", new EsPetMain), true);

// A level of n workers needs 2n calls of the level server; no level of ours
// comes near this many, and a server that never finishes must not hang the
// start-up.
constexpr int kMaxLevelLoadCalls = 100000;

// Read once per process: the look-up the camera starts with, and how far
// from the middle of the zoo it starts.
float StartLookUp()
{
    static const float s_lookUp = Singleton<SingleEngine>::Instance()->GetConfigFloat("look-up");
    return s_lookUp;
}

float StartDistance()
{
    static const float s_distance = Singleton<SingleEngine>::Instance()->GetConfigFloat("tower_cam_dist");
    return s_distance;
}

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
    RegisterStandInKeeperWorker();
    // Without its boxes the sky draws nothing; the zoo plays on under the
    // clear colour.
    SharedPtr<PetDayNightSky> sky(new PetDayNightSky);
    sky->Load();
    Engine()->SetSky(sky);
    if (!Singleton<Floaters>::Instance()->Load()) {
        std::printf("Failed to load floaters\n");
        return false;
    }
    if (!Singleton<Flowers>::Instance()->Load()) {
        std::printf("Failed to load flowers\n");
        return false;
    }
    // The keeper's own trail ignores a failed load: it only draws nothing.
    m_trail.Load();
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
    PetCamera* camera = new PetCamera;
    camera->SetId(PetCamera::NewCameraId());
    const SharedPtr<GameObject> held(camera);
    if (Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr())
        level->AddGameObject(held);
    camera->SetLookUp(StartLookUp());
    Orientation start;
    start.SetVertex(VertexBase(0, 10, StartDistance()));
    start.SetYRot(180);
    camera->SetOrientation(start);
    GameObject* player = GetPlayerObject(0);
    camera->SetAttachedObject(player);
    camera->ResetControls();
    camera->SetTarget(SharedPtr<GameObject>(player));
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
    // A walk to a click does not go on into the new room.
    m_isClickPending = false;
    if (PetPlayer* keeper = dynamic_cast<PetPlayer*>(player))
        keeper->SetMouseDown(false);
}

void EsPetMain::Update()
{
    if (!GetLevel())
        return;
    // The one update of each camera in a frame, screen 0's first; then
    // whatever needs the top view asks for it again in its own update.
    for (int i = 0; i < GetNumPlayerScreens(); ++i) {
        SetCurrentPlayer(i);
        if (const SharedPtr<Camera> camera = GetPlayerCamera())
            camera->Update();
    }
    SetCurrentPlayer(0);
    if (PetCamera* camera = dynamic_cast<PetCamera*>(GetPlayerCamera().GetPtr()))
        camera->SetTopView(false);
    m_trail.Update();
    EngineRunningBase::Update();
    TellWhatThePlayerTouches();
    Singleton<Floaters>::Instance()->Update();
    Singleton<Flowers>::Instance()->Update();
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

void EsPetMain::SetUpView()
{
    const SharedPtr<Camera> camera = GetPlayerCamera();
    if (!camera)
        return;
    TovuGL::PushMatrix();
    camera->SetView();
    DrawSky();
    TovuGL::PopMatrix();
    camera->Draw();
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
    // While the button is held the keeper walks to the point under the
    // mouse, read before the keeper and the other ordinary objects stand in
    // front of the ground. A press counts even when its release came before
    // this frame: a quick click walks him too.
    PetPlayer* keeper = GetPetPlayer();
    if (keeper && (keeper->IsMouseDown() || m_isClickPending))
        keeper->ClickAt(m_mousePoint, nullptr);
    m_isClickPending = false;
    if (m_isPointWanted) {
        m_isPointWanted = false;
        std::printf("Mouse on the ground at %.2f, %.2f, %.2f.\n", m_mousePoint.x, m_mousePoint.y, m_mousePoint.z);
    }
    m_trail.Draw();
    DrawObjects(false, false);
    Singleton<Flowers>::Instance()->Draw();
    DrawShadows();
    Singleton<Floaters>::Instance()->Draw();
    DrawObjects(true, false);
    DrawObjects(true, true);
    if (isInWater)
        Engine()->PopColour();
}

void EsPetMain::OnMouseButton(bool down, bool ctrl, bool shift)
{
    EngineRunningBase::OnMouseButton(down, ctrl, shift);
    if (down)
        m_isClickPending = true;
    else
        m_isPointWanted = true;
    // A press walks the keeper, a release lets the walk end where it goes.
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->SetMouseDown(down);
}

}
