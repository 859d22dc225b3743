#include "gameflow/states/EsPetMain.h"

#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/players/PlayerNames.h"
#include "gui/styles/ScreenStyle.h"
#include "world/controls/ControlStyleJoystick.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/SortScene.h"
#include "world/objects/VisibleGameObject.h"
#include "world/running/MouseWorldPosition.h"
#include "world/running/PlayerScreen.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/ambience/Flowers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/controls/ControlStylePetMouse.h"
#include "zoo/controls/PlayerKeymap.h"
#include "zoo/controls/RoadAction.h"
#include "zoo/controls/RoadScreen.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/sky/PetDayNightSky.h"
#include "zoo/takeables/PetTakeable.h"
#include "zoo/houses/Occluder.h"
#include "zoo/houses/PetHouse.h"
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/progression/GameProgression.h"
#include "gameflow/styles/PetStyle.h"
#include "gameflow/screenshots/TakeScreenshot.h"
#include "gameflow/tasks/Task.h"
#include "zoo/food/PetTree.h"

#include <cstdio>
#include <cstring>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-main", new EsPetMain), true);

constexpr char kEscape = 27;
constexpr const char* kPauseStateName = "pet-paused";
constexpr const char* kSongName = "tkn2.it";
constexpr const char* kSaveFailedTitle = "Tovu Kolbrin couldn't save the zoo";

Tutorial* GetTutorial()
{
    return Singleton<Tutorial>::Instance();
}

Hud* GetHud()
{
    return Singleton<Hud>::Instance();
}

// The zoo camera of the screen's camera; null for another kind.
PetCamera* AsZooCamera(const SharedPtr<Camera>& camera)
{
    return dynamic_cast<PetCamera*>(camera.GetPtr());
}

// What the mouse never picks: the invisible task spheres, the fruit trees
// and houses (their fruit and doors are picked instead) and the scene
// sorters. Tasks and trees go by their registered type names, whatever
// class makes them.
bool IsNeverPicked(GameObject& object)
{
    if (dynamic_cast<SortScene*>(&object) || dynamic_cast<PetHouse*>(&object))
        return true;
    const char* type = object.GetTypeName();
    return std::strcmp(type, Task::kTypeName) == 0 || std::strcmp(type, PetTree::kTypeName) == 0;
}

}

void PauseGame()
{
    Engine()->ChangeState(kPauseStateName, 1);
}

EsPetMain::EsPetMain() = default;

EsPetMain::~EsPetMain() = default;

bool EsPetMain::Load()
{
    RegisterPetGameTypes();
    if (!GetTutorial()->Load()) {
        std::printf("Failed to load tutorial\n");
        return false;
    }
    Singleton<PlayerNames>::Instance()->SetEditDeleteHook(
        SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
    // The look of every menu screen from now on; its pictures are not
    // checked, a missing one only leaves its sprites undrawn.
    SharedPtr<PetStyle> style(new PetStyle);
    style->Load();
    SetScreenStyle(style);
    if (!GetHud()->Load()) {
        std::printf("Failed to load HUD!\n");
        return false;
    }
    SharedPtr<GuiElement> button(new GuiTextButton);
    if (!button->OpenAndLoad("esc-button.txt")) {
        std::printf("Failed to load esc button\n");
        return false;
    }
    button->SetSize(2, 1);
    button->SetLocalPos(0, 0);
    button->SetCommandFunc(&PauseGame);
    m_escButton = button;

    // The sky draws nothing it cannot load; the game goes on without it.
    SharedPtr<PetDayNightSky> sky(new PetDayNightSky);
    sky->Load();
    m_sky = sky.GetPtr();
    Engine()->SetSky(sky);

    if (!Singleton<Floaters>::Instance()->Load()) {
        std::printf("Failed to load floaters\n");
        return false;
    }
    if (!Singleton<Flowers>::Instance()->Load()) {
        std::printf("Failed to load flowers\n");
        return false;
    }
    return true;
}

bool EsPetMain::PlaysTheGame() const
{
    return !IsDemoMode();
}

void EsPetMain::OnNewGame()
{
    if (!PlaysTheGame())
        return;
    m_isGameStarted = true;
    GetTutorial()->Clear();
    ClearPlayers();
    const int numPlayers = TruncateToInt(Engine()->GetConfigFloat("num_players"));
    if (numPlayers == 1) {
        AddPlayerScreen(0, 0, 1, 0, 1, CreateControlStyle());
    } else if (numPlayers == 2) {
        AddPlayerScreen(0, 0, 0.49f, 0, 1, CreateControlStyle());
        AddPlayerScreen(1, 0.51f, 1, 0, 1, SharedPtr<ControlStyle>(new ControlStyleJoystick));
    } else {
        // The zoo's levels hold one player object: the lower quarters
        // follow player 0 as the first does.
        AddPlayerScreen(0, 0, 0.49f, 0, 0.49f, SharedPtr<ControlStyle>(new ControlStyleJoystick));
        AddPlayerScreen(1, 0.51f, 1, 0, 0.49f, SharedPtr<ControlStyle>(new ControlStyleJoystick));
        AddPlayerScreen(0, 0, 0.49f, 0.51f, 1, SharedPtr<ControlStyle>(new ControlStyleJoystick));
        AddPlayerScreen(0, 0.51f, 1, 0.51f, 1, SharedPtr<ControlStyle>(new ControlStyleJoystick));
    }
}

SharedPtr<ControlStyle> EsPetMain::CreateControlStyle()
{
    return SharedPtr<ControlStyle>(new ControlStylePetMouse);
}

bool EsPetMain::AddPlayerScreen(int player, float x0, float x1, float y0, float y1, SharedPtr<ControlStyle> style)
{
    // A screen follows a player's object from the start: a screen, camera
    // or style without one would follow nothing.
    FreeMovingGameObject* object = dynamic_cast<FreeMovingGameObject*>(GetPlayerObject(player));
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!object || !level || !style)
        return false;

    SharedPtr<PlayerScreen> screen(new RoadScreen);
    screen->SetRect(y0, x0, y1, x1);

    PetCamera* camera = new PetCamera;
    const SharedPtr<GameObject> held(camera);
    camera->SetId(PetCamera::NewCameraId());
    level->AddGameObject(held);
    static const float s_lookUp = Engine()->GetConfigFloat("look-up");
    camera->SetLookUp(s_lookUp);
    static const float s_towerDistance = Engine()->GetConfigFloat("tower_cam_dist");
    Orientation eye;
    eye.SetVertex(VertexBase(0, 10, s_towerDistance));
    eye.SetYRot(180);
    camera->SetOrientation(eye);
    camera->SetAttachedObject(object);
    camera->ResetControls();
    camera->SetTarget(SharedPtr<GameObject>(object));

    screen->SetCamera(camera);
    EsSplitScreen::AddPlayerScreen(screen);

    style->SetPlayer(object);
    style->SetCamera(camera);
    RoadAction* action = new RoadAction;
    action->SetPlayer(object);
    style->SetAction(action);
    AddControlStyle(style);
    // The player's own keys for the style's buttons (the action key).
    AddKeymap(LoadPlayerKeymap(player, style.GetPtr()));
    return true;
}

SharedPtr<Camera> EsPetMain::GetCamera(int i) const
{
    if (i < 0 || i >= GetNumPlayerScreens() || !m_screens[i])
        return SharedPtr<Camera>();
    return m_screens[i]->GetCamera();
}

void EsPetMain::OnNewLevel()
{
    if (!PlaysTheGame())
        return;
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (level && !IsDemoMode()) {
        level->SetRoom(0);
        if (GameObject* player = GetPlayerObject(0)) {
            static const float s_x = Engine()->GetConfigFloat("player-init-x");
            static const float s_z = Engine()->GetConfigFloat("player-init-z");
            Orientation start;
            start.SetVertex(VertexBase(s_x, 2, s_z));
            player->SetOrientation(start);
        }
    }
    GetHud()->HideAll();
}

void EsPetMain::OnNewRoom()
{
    if (!PlaysTheGame())
        return;
    EngineRunningBase::OnNewRoom();
    Level* level = GetLevel();
    GameObject* player = GetPlayerObject(0);
    if (!level || !player)
        return;
    Engine()->SetGameObjectRoom(player->GetId(), level->GetRoomId());
    SetRoom(level->GetRoomId());
    // A walk to a click does not go on into the new room.
    m_isClickPending = false;
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->SetMouseDown(false);
}

void EsPetMain::SetActive(bool active)
{
    EngineRunningBase::SetActive(active);
    if (!active) {
        // The keys go to the next screen (the pause menu): the object in
        // use would never hear of the keys held now being released.
        if (PetPlayer* keeper = GetPetPlayer()) {
            if (PetTakeable* used = keeper->GetUsedObject())
                used->OnKeysLost();
        }
        return;
    }
    // The sky is drawn only while the camera looks up; whatever of the
    // window the zoo leaves uncovered shows the daylight blue.
    Engine()->SetClearColour(0.55f, 0.75f, 0.95f);
    Engine()->PlaySong(kSongName);
}

void EsPetMain::Update()
{
    // The replies of the zoo server that came in since the last frame.
    Singleton<PetOnline>::Instance()->Update();
    UpdateZoo();
}

void EsPetMain::UpdateZoo()
{
    Level* level = GetLevel();
    const SharedPtr<GameObject> player(GetPlayerObject(0));
    // Moved only when it is not there yet: the move makes the room lists
    // anew, which a steady frame need not pay for.
    if (level && player &&
        !Engine()->GetGameObjectsInRoom(level->GetId(), level->GetRoomId()).count(player->GetId()))
        Engine()->SetGameObjectRoom(player->GetId(), level->GetRoomId());
    // The one update of each camera in a frame, screen 0's first; then
    // whatever needs the top view asks for it again in its own update.
    for (int i = 0; i < GetNumPlayerScreens(); ++i) {
        SetCurrentPlayer(i);
        if (const SharedPtr<Camera> camera = GetPlayerCamera())
            camera->Update();
    }
    SetCurrentPlayer(0);
    if (PetCamera* zooCamera = AsZooCamera(GetPlayerCamera())) {
        zooCamera->SetTopView(false);
        // The first-person view is the camera artefact's: once no camera is
        // in use (another object took its place, or it left the zoo) the
        // view goes back, or nothing could ever leave it.
        if (zooCamera->IsFirstPerson() && !IsCameraInUse())
            zooCamera->SetFirstPerson(false);
    }
    // Every occluder starts the frame fading back to opaque; the keeper's
    // collisions make the ones in the way translucent again.
    Occluder::SetAllOpaque();
    EngineRunningBase::Update();
    if (!GetLevel())
        return;
    CheckCollisions();
    UpdateHook();
    // The zoo's pet and herbivore counts and the progression tasks they
    // give; not while the attract mode plays its own zoo.
    if (!IsDemoMode())
        Singleton<GameProgression>::Instance()->Update();
    GetTutorial()->Update();
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->Update();
    m_nightBrightness = 1.0f;
    UpdateNightBrightness();
    Singleton<Floaters>::Instance()->Update();
    Singleton<Flowers>::Instance()->Update();
}

void EsPetMain::CheckCollisions()
{
    // Held: a portal taken on the way makes the state's level anew.
    const SharedPtr<Level> level(GetLevel());
    if (level)
        m_collisions.Run(*level);
}

void EsPetMain::CheckObject(GameObject* object)
{
    const SharedPtr<Level> level(GetLevel());
    if (level)
        m_collisions.CheckObject(*level, object);
}

GameObject* EsPetMain::PickObject(const VertexBase& point)
{
    GameObject* picked = nullptr;
    float best = 9999.9f;
    const RoomSnapshot objects(*this);
    for (const SharedPtr<GameObject>& entry : objects) {
        VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(entry.GetPtr());
        if (!visible || visible->GetState() == GameObject::kStateHidden || !visible->GetCollisionVolume() ||
            IsNeverPicked(*visible))
            continue;
        // An object without a sphere has no centre to measure from.
        const BoundingSphere* sphere = visible->GetBoundingSphere();
        if (!sphere)
            continue;
        const float distance = (sphere->GetCentre() - point).Length();
        if (sphere->GetRadius() > distance && distance < best) {
            best = distance;
            picked = visible;
        }
    }
    return picked;
}

float EsPetMain::NightBrightnessAt(float hour)
{
    if (hour < 6)
        return 0.5f + 0.5f * hour / 6;
    if (hour > 18)
        return 0.5f + 0.5f * (24 - hour) / 6;
    return 1.0f;
}

void EsPetMain::UpdateNightBrightness()
{
    // A state that did not load the sky itself (the demo) goes by the one
    // the engine holds.
    const PetDayNightSky* sky = m_sky ? m_sky : dynamic_cast<PetDayNightSky*>(Engine()->GetSky().GetPtr());
    if (sky)
        m_nightBrightness = NightBrightnessAt(sky->GetHour());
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

void EsPetMain::Draw()
{
    const float b = m_nightBrightness;
    Engine()->PushColour(b, b, 1, 1);
    EsSplitScreen::Draw();
    Engine()->PopColour();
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
        Engine()->PushColour(0.5f, 0.5f, 1, 1);
    level->DrawRoom();
    DrawObjects(false, true);
    // The point under the mouse lies on what is drawn so far: the scenery,
    // a pet, fruit or a block. A press counts even when its release came
    // before this drawing: a quick click walks the keeper too. A point on
    // no ground of the room (the sky beyond its edge) leaves him be.
    PetPlayer* keeper = GetPetPlayer();
    const bool isClicking = keeper && (keeper->IsMouseDown() || m_isClickPending);
    const VertexBase point = isClicking ? GetMouseWorldPosition() : VertexBase();
    if (isClicking && IsOverRoomGround(*level, point)) {
        m_lastClickPoint = point;
        GameObject* picked = PickObject(m_lastClickPoint);
        m_lastClickId = picked ? picked->GetId() : 0;
        keeper->ClickAt(m_lastClickPoint, picked);
        if (m_isClickToPrint) {
            m_isClickToPrint = false;
            char point[160];
            std::snprintf(point, sizeof point, "Mouse on the ground at %.2f, %.2f, %.2f.", m_lastClickPoint.x,
                          m_lastClickPoint.y, m_lastClickPoint.z);
            Trace(point);
        }
    }
    m_isClickPending = false;
    DrawObjects(false, false);
    Singleton<Flowers>::Instance()->Draw();
    DrawShadows();
    Singleton<Floaters>::Instance()->Draw();
    DrawObjects(true, false);
    DrawObjects(true, true);
    if (isInWater)
        Engine()->PopColour();
}

void EsPetMain::Draw2d()
{
    EsSplitScreen::Draw2d();
    PetPlayer* keeper = GetPetPlayer();
    if (keeper)
        keeper->Draw2d();
    Engine()->PushColourAbsolute(1, 1, 1, 1);
    GetTutorial()->Draw();
    Engine()->PopColour();
    GetHud()->Draw();
    // The picture shows the zoo and its HUD, never the shutter that the
    // camera in use draws over them.
    FinishScreenshots();
    CapturePendingScreenshots();
    if (keeper) {
        if (PetTakeable* used = keeper->GetUsedObject())
            used->Draw2dInUse();
    }
}

void EsPetMain::DrawPlayerOverlay()
{
    DrawHeartsAndPetCount(GetCurrentPlayer());
    if (!m_escButton)
        return;
    m_escButton->SetEnabled(!GetTutorial()->IsVisible());
    m_escButton->Render();
}

void EsPetMain::OnButton1(bool down)
{
    EsSplitScreen::OnButton2(down);
}

void EsPetMain::OnMouseButton(bool down, bool ctrl, bool shift)
{
    // Asked before the box takes the click: the release that closes it must
    // not reach the HUD button that shows again under it.
    const bool isTutorialShowing = GetTutorial()->IsVisible();
    GetTutorial()->OnMouseButton(down);
    if (!isTutorialShowing)
        GetHud()->OnMouseButton(down);
    if (m_escButton)
        m_escButton->OnMouseButton(down, ctrl, shift);
    PetPlayer* keeper = GetPetPlayer();
    bool isOverUsedObject = false;
    if (keeper) {
        if (PetTakeable* used = keeper->GetUsedObject()) {
            used->OnMouseButtonInUse(down);
            isOverUsedObject = used->IsMouseOverInUse();
        }
    }
    const bool walk = down && !GetTutorial()->IsActive() && !GetHud()->IsMouseOver() &&
                      !(m_escButton && m_escButton->IsMouseOver()) && !isOverUsedObject;
    const SharedPtr<Camera> camera = GetCamera(0);
    const PetCamera* zooCamera = AsZooCamera(camera);
    if (zooCamera && zooCamera->IsFirstPerson()) {
        camera->OnMouseButton(down, ctrl, shift);
        return;
    }
    if (!keeper)
        return;
    keeper->SetMouseDown(walk);
    if (walk) {
        m_isClickPending = true;
        m_isClickToPrint = true;
    }
}

void EsPetMain::OnKey(char key, bool down)
{
    EsSplitScreen::OnKey(key, down);
    if (key == kEscape && !down) {
        PauseGame();
        return;
    }
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->SendKeyToUsedObject(key, down);
}

void EsPetMain::OnQuit()
{
    // The pictures being written are whole before the program ends.
    FinishScreenshots(true);
    SaveStartedZoo();
}

bool EsPetMain::SaveStartedZoo()
{
    if (!m_isGameStarted || SaveGame())
        return true;
    const PlayerInfo* info = GetPlayerInfo(0);
    Engine()->ShowMessageBox(kSaveFailedTitle, "The zoo of " + (info ? info->GetName() : std::string()) +
                                                   " could not be saved. The file errors.txt in " + GetSaveDir() +
                                                   " says why.");
    return false;
}

SharedPtr<GuiElement> EsPetMain::GetEscapeButton() const
{
    return m_escButton;
}

}
