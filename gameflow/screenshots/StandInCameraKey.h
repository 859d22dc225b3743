#pragma once

namespace Tovu {

// STAND-IN for the camera artefact until it is built: in the running zoo,
// while the keeper uses nothing, a press of 'z' or 'Z' takes a picture for
// player 0 with upload, as the camera's 'z' does in its first-person view
// (without the camera, its view or its shutter). The camera replaces it.
void StandInCameraKey(char key, bool down);

}
