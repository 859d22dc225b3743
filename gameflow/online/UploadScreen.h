#pragma once

namespace Tovu {

// The engine state that puts the player's zoo and picture on the zoo
// server, by the name it is registered under.
constexpr const char* kUploadStateName = "pet-upload";

// What the online client tells that state: each upload's end, by the
// number the client gave the upload when it queued it
// (PetOnline::GetLastUploadId). An upload has ended once its copy request
// is answered (isPublished true) or once the upload or the copy failed
// (false, already reported). The state registered under kUploadStateName
// implements it and is told whether or not it is current; the camera's own
// picture uploads end the same way, under numbers of their own.
class UploadScreen {
public:
    virtual ~UploadScreen() = default;
    virtual void OnUploadEnded(int uploadId, bool isPublished) = 0;
};

}
