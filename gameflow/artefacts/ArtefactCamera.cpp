/*
 * Takes the camera artefact from its level record to a finished picture. The constructor gives it
 * a default solid, which Load replaces along with the collision volume. Touching it or pressing
 * "use" makes it the keeper's used object. The keys and the HUD commands then work through the
 * first-person switch of player 0's zoo camera, which is the only record of the view: the artefact
 * keeps no copy. TakePicture starts a timer that Draw2dInUse advances and draws by. The commands
 * hold the artefact through an InGameRef and test it, since it may leave the game while their
 * buttons show.
 */
#include "gameflow/artefacts/ArtefactCamera.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/screenshots/TakeScreenshot.h"

#include <cstdio>

namespace Tovu {

namespace {

Hud* GetHud()
{
    return Singleton<Hud>::Instance();
}

// Player 0's zoo camera; null when the zoo has none.
PetCamera* ZooCamera()
{
    return dynamic_cast<PetCamera*>(GetPlayerCamera(0));
}

// False when the zoo has no camera, so the artefact is then drawn as usual.
bool IsFirstPersonView()
{
    const PetCamera* camera = ZooCamera();
    return camera && camera->IsFirstPerson();
}

void SetFirstPersonView(bool isOn)
{
    if (PetCamera* camera = ZooCamera())
        camera->SetFirstPerson(isOn);
}

// A picture for player 0, sent to the server.
void TakePlayerPicture()
{
    TakeScreenshot(SharedPtr<PetPlayerInfo>(dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))), true);
}

GameObject* MakeCamera()
{
    return new ArtefactCamera;
}

}

ArtefactCamera::ArtefactCamera()
{
    // The price is read when the first camera is made and shared by the later ones.
    static const int s_sellPrice = TruncateToInt(Engine()->GetConfigFloat("sell-camera"));
    // If the default solid cannot be loaded the camera is made without one, and Draw skips it.
    if (SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(kSolidName)) {
        solid->SetName(kSolidName);
        SetSolid(solid);
    }
    ActivateType(kTypeName);
    m_description = Localise("camera");
    m_sellPrice = s_sellPrice;
}

ArtefactCamera::~ArtefactCamera() = default;

// The reads follow the order of the record, each taking the next data line, so they cannot be
// swapped. A failure part-way returns at once and keeps what was already set, such as the new
// solid when the volume's name is bad.
bool ArtefactCamera::Load(File* file)
{
    if (!LoadOrientation(file))
        return false;
    std::string name;
    if (!file->GetDataLine(name))
        file->ReportError("Expected solid name");
    // A missing name is loaded all the same, and fails.
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (!solid)
        return false;
    solid->SetName(name);
    SetSolid(solid);
    SetOrientation(m_orientation);

    if (!file->GetDataLine(m_collisionVolumeName)) {
        file->ReportError("Expected collision volume solid name for camera");
        return false;
    }
    SharedPtr<SolidComponent> volume = SolidComponent::LoadSolid(m_collisionVolumeName);
    if (!volume) {
        file->ReportError("Bad collision volume name for camera");
        return false;
    }
    SetCollisionVolume(volume);
    CreateShadow();
    SetShadowSize(2.0f);
    SetSpheres(2.0f, 0, 0, 0);
    return true;
}

bool ArtefactCamera::Save(File* file)
{
    // The chain stops at the first write that fails. The volume's name goes last, where Load
    // expects it.
    return PetTakeableComp::Save(file) && file->WriteComment("// Collision volume") &&
           file->Write(m_collisionVolumeName);
}

void ArtefactCamera::Draw()
{
    if (GetState() == kStateHidden || !m_solid || IsFirstPersonView())
        return;
    // The push and pop keep this camera's orientation from moving whatever is drawn after it.
    TovuGL::PushMatrix();
    m_orientation.Draw();
    m_solid->Draw();
    TovuGL::PopMatrix();
}

void ArtefactCamera::OnPlayerCollision(CharacterGameObject* player)
{
    if (PetPlayer* keeper = dynamic_cast<PetPlayer*>(player)) {
        keeper->SetUsedObject(this);
        Tutorial::ShowOnce(Localise(GetHintText(kHintFoundCamera)), kHintFoundCamera, 0);
    }
    // The base class handles the touch for any character, while the used object and the hint are
    // for a PetPlayer alone.
    PetTakeableComp::OnPlayerCollision(player);
}

void ArtefactCamera::Drop()
{
    // This names PetTakeable directly, so the call passes over PetTakeableComp, the immediate
    // base.
    PetTakeable::Drop();
}

void ArtefactCamera::ShowNearMenu()
{
    GetHud()->HideAll();
    GetHud()->SetButton(0, GetPickUpText(), SharedPtr<PetCommand>(new ActionCommand));
}

void ArtefactCamera::ShowCarriedMenu()
{
    GetHud()->HideAll();
    GetHud()->SetButton(0, Localise("drop"), SharedPtr<PetCommand>(new DropCommand));
    GetHud()->SetButton(1, Localise("use"), SharedPtr<PetCommand>(new UseCameraCommand(this)));
}

void ArtefactCamera::OnKeyInUse(char key, bool down)
{
    if (!down)
        return;
    if (key == 'x' || key == 'X') {
        if (IsFirstPersonView())
            SetFirstPersonView(false);
    } else if (key == 'z' || key == 'Z') {
        // In the first-person view the key takes the picture without the
        // shutter.
        if (IsFirstPersonView())
            TakePlayerPicture();
        else
            SetFirstPersonView(true);
    }
}

void ArtefactCamera::Draw2dInUse()
{
    // The timer is both switch and clock: below 0 the shutter is off, from 0 up it runs. With
    // frames of 0.2 seconds it reads 0.2, 0.4 and 0.6, is drawn each time, and goes back to -1
    // after the third.
    if (m_shutterTimer < 0)
        return;
    m_shutterTimer += Engine()->GetDeltaTime();
    if (!m_isShutterLoaded) {
        // The flag is set before the attempt, so a texture that fails to load is tried, and
        // reported, once per camera rather than every frame.
        m_isShutterLoaded = true;
        if (!m_shutter.Load(kShutterTexture, ""))
            std::printf("Failed to load shutter\n");
    }
    m_shutter.Draw(0, 0, 20, 30);
    if (m_shutterTimer > kShutterSeconds)
        m_shutterTimer = -1;
}

void ArtefactCamera::TakePicture()
{
    TakePlayerPicture();
    // Starting from 0 also restarts a shutter that is still showing.
    m_shutterTimer = 0;
}

void ArtefactCamera::EndUse()
{
    SetFirstPersonView(false);
    m_shutterTimer = -1;
    PetPlayer* keeper = GetPetPlayer();
    // Another object may have become the used one meanwhile, and it must keep its place.
    if (keeper && keeper->GetUsedObject() == this)
        keeper->SetUsedObject(nullptr);
}

UseCameraCommand::UseCameraCommand(ArtefactCamera* camera)
{
    m_camera.Set(camera);
}

bool UseCameraCommand::Do()
{
    PetCommand::Do();
    ArtefactCamera* camera = m_camera.Get();
    if (!camera)
        return false;
    // The camera being used is the one the keys and the view go to.
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->SetUsedObject(camera);
    Tutorial::ShowOnce(Localise(GetHintText(kHintCameraUsed)), kHintCameraUsed, 0);
    SetFirstPersonView(true);
    // The carried menu's buttons are cleared before the two slots are filled for picture taking.
    GetHud()->HideAll();
    GetHud()->SetButton(0, Localise("take picture"), SharedPtr<PetCommand>(new TakePicCommand(camera)));
    GetHud()->SetButton(1, Localise("done"), SharedPtr<PetCommand>(new CameraDoneCommand(camera)));
    return false;
}

TakePicCommand::TakePicCommand(ArtefactCamera* camera)
{
    m_camera.Set(camera);
}

bool TakePicCommand::Do()
{
    PetCommand::Do();
    if (ArtefactCamera* camera = m_camera.Get())
        camera->TakePicture();
    return false;
}

CameraDoneCommand::CameraDoneCommand(ArtefactCamera* camera)
{
    m_camera.Set(camera);
}

bool CameraDoneCommand::Do()
{
    PetCommand::Do();
    // The view ends before the camera is looked up, so a camera that has left the game cannot keep
    // the player in first person.
    SetFirstPersonView(false);
    if (ArtefactCamera* camera = m_camera.Get())
        camera->ShowCarriedMenu();
    else
        GetHud()->HideAll();
    return false;
}

void RegisterArtefactCamera()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(ArtefactCamera::kTypeName, &MakeCamera);
}

bool IsCameraInUse()
{
    // This tests the kind of used object, not the view: it is true from the first touch of a
    // camera, even in the ordinary view. With no used object the cast gives null and the answer is
    // false.
    const PetPlayer* keeper = GetPetPlayer();
    return keeper && dynamic_cast<ArtefactCamera*>(keeper->GetUsedObject());
}

}
