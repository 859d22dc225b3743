#pragma once
#include "scene/sprites/TexturedQuad.h"
#include "zoo/commands/PetCommand.h"
#include "zoo/player/InGameRef.h"
#include "zoo/takeables/PetTakeableComp.h"

#include <string>

namespace Tovu {

class CharacterGameObject;
class File;

// The camera: a takeable ("cam.comp") that the keeper uses once he has
// touched it. Its keys switch player 0's zoo camera to the first-person
// view ('z'), take a picture there ('z' again) and leave it ('x'); its
// carried menu's "use" does the same through the HUD, with "take picture",
// which darkens the view for half a second as a shutter, and "done". The
// pictures are player 0's (TakeScreenshot, sent to the server).
//
// Its type is always activated. While the view is first person the camera
// is not drawn, so that it does not block the view.
//
// Its level record: the takeable's orientation, "// Solid name" and the
// solid, then "// Collision volume" and the solid it collides as.
class ArtefactCamera : public PetTakeableComp {
public:
    static constexpr const char* kTypeName = "camera";
    static constexpr const char* kSolidName = "cam.comp";
    // The volume a camera made in code collides as, until a record names
    // another: its save then names one that loads back.
    static constexpr const char* kCollisionVolumeName = "cam-coll.leaf";
    static constexpr const char* kShutterTexture = "black8.bmp";
    // The shutter's darkness lasts until its timer passes this.
    static constexpr float kShutterSeconds = 0.5f;

    ArtefactCamera();
    ~ArtefactCamera() override;

    const char* GetTypeName() override { return kTypeName; }
    // False after "Failed to load PetTakeable OR", "Expected solid name",
    // "Expected collision volume solid name for camera" or "Bad collision
    // volume name for camera" (or the solid loader's own message).
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Draw() override;
    // The keeper who touches the camera uses it from then on, walking away
    // or not; the first time, the tutorial says what he has found.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // Put down where it is: the keeper is not lifted onto it.
    void Drop() override;
    void ShowNearMenu() override;
    // "drop" and "use".
    void ShowCarriedMenu() override;
    // Presses only.
    void OnKeyInUse(char key, bool down) override;
    // The shutter, while it shows.
    void Draw2dInUse() override;

    // A picture for player 0, then the shutter.
    void TakePicture();
    // Out of use, as its "done" leaves it, and no longer the keeper's used
    // object: the zoo camera leaves the first-person view. For a camera
    // that leaves the zoo while in use (sold).
    void EndUse();
    // Seconds since the shutter started; -1 while it does not show.
    float GetShutterTimer() const { return m_shutterTimer; }
    const std::string& GetCollisionVolumeName() const { return m_collisionVolumeName; }

private:
    std::string m_collisionVolumeName = kCollisionVolumeName;
    float m_shutterTimer = -1;
    TexturedQuad m_shutter;
    bool m_isShutterLoaded = false;
};

// HUD button "use" of the carried camera: the camera is the keeper's used
// object, player 0's zoo camera goes first person (the tutorial says once
// how to look around) and the HUD offers "take picture" and "done". Does
// nothing once the camera has left the game.
class UseCameraCommand : public PetCommand {
public:
    explicit UseCameraCommand(ArtefactCamera* camera);
    bool Do() override;

private:
    InGameRef<ArtefactCamera> m_camera;
};

// HUD button "take picture": ArtefactCamera::TakePicture.
class TakePicCommand : public PetCommand {
public:
    explicit TakePicCommand(ArtefactCamera* camera);
    bool Do() override;

private:
    InGameRef<ArtefactCamera> m_camera;
};

// HUD button "done": the zoo camera leaves the first-person view and the
// camera's carried menu shows again (the HUD is emptied when the camera
// has left the game).
class CameraDoneCommand : public PetCommand {
public:
    explicit CameraDoneCommand(ArtefactCamera* camera);
    bool Do() override;

private:
    InGameRef<ArtefactCamera> m_camera;
};

// Registers the game-object type "camera".
void RegisterArtefactCamera();

// Whether the first-person view of player 0's zoo camera belongs to a
// camera in use: the view lasts only while a camera is the keeper's used
// object (anything else that takes its place, or its going, ends it).
bool IsCameraInUse();

}
