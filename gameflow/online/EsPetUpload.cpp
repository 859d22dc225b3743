/*
 * Drives a screen that queues two uploads on entry, waits for them, then shows how they went.
 * SetActive queues them and keeps the number each was given; Update polls the online client each
 * frame, and the reply handlers come back through OnUploadEnded with those numbers. EndUpload
 * closes the wait, whether from a reply, a refusal on entry or the wait limit, after which Update
 * times the result and changes state.
 */
#include "gameflow/online/EsPetUpload.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/net/HttpClient.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextWriter.h"
#include "gui/screens/QuitToNextState.h"
#include "gui/styles/GameFont.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"

namespace Tovu {

namespace {

// The comma expression registers the state during static initialisation and leaves true as the
// value, whatever the call returns.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetUpload::kStateName, new EsPetUpload), true);

constexpr const char* kMainMenuState = "pet-main-menu";
constexpr const char* kUploading = "$$$18";
constexpr const char* kFailed = "$$$17";
constexpr const char* kPublished = "$$$19";
constexpr float kMessageRow = 10.0f;
// Beyond the uploads and their copy requests, each bounded by the HTTP
// time-out: the frames in between.
constexpr float kWaitMarginSeconds = 2.0f;

}

EsPetUpload::EsPetUpload() = default;

EsPetUpload::~EsPetUpload() = default;

float EsPetUpload::GetWaitLimit()
{
    // Two time-outs, because a copy request is queued only once its upload has been answered: a
    // time-out of 10000 ms gives 2 * 10 + 2 = 22 seconds.
    return 2.0f * float(HttpClient::GetTimeoutMs()) / 1000.0f + kWaitMarginSeconds;
}

bool EsPetUpload::Load()
{
    return true;
}

void EsPetUpload::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (!active)
        return;
    m_isLevelPending = false;
    m_isPicturePending = false;
    m_levelUploadId = 0;
    m_pictureUploadId = 0;
    m_hasFailed = false;
    m_isEnded = false;
    m_waited = 0.0f;
    m_shown = 0.0f;
    m_message = Localise(kUploading);

    SharedPtr<PetPlayerInfo> player(dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)));
    if (!player || player->IsNoSave()) {
        // A visited zoo is another player's, and the client's id the
        // player's own: uploading it would publish it as theirs.
        Engine()->ReportError("Upload failed: only a player's own zoo can be put online.");
        EndUpload(false);
        return;
    }
    PetOnline* online = Singleton<PetOnline>::Instance();
    m_isLevelPending = online->UploadLevel(player);
    // Read before the picture is queued, as that moves the last number on to the picture's.
    if (m_isLevelPending)
        m_levelUploadId = online->GetLastUploadId();
    m_isPicturePending = online->UploadImage(player, 0);
    if (m_isPicturePending) {
        m_pictureUploadId = online->GetLastUploadId();
    } else if (FileExists(player->GetPictureFileName(0))) {
        // There is a picture, but it did not go: the uploads of the camera's
        // pictures still out take all the room the client allows.
        Engine()->ReportError("Upload failed: the picture could not be sent.");
        m_hasFailed = true;
    }
    if (!m_isLevelPending) {
        Engine()->ReportError("Upload failed: the zoo could not be sent.");
        m_hasFailed = true;
        // With a picture still out, its reply ends the upload as failed; with nothing out no reply
        // would come, so it ends here.
        if (!m_isPicturePending)
            EndUpload(false);
    }
}

void EsPetUpload::Update()
{
    // Polled ahead of the wait test, so that a last reply finished by this frame still counts.
    Singleton<PetOnline>::Instance()->Update();
    const float dt = Engine()->GetDeltaTime();
    if (!m_isEnded) {
        m_waited += dt;
        if (m_waited > GetWaitLimit()) {
            Engine()->ReportError("Upload failed: the zoo server did not answer in time.");
            m_isLevelPending = false;
            m_isPicturePending = false;
            // Once ended, OnUploadEnded ignores replies, so a late success cannot change the
            // failure shown.
            EndUpload(false);
        }
        return;
    }
    m_shown += dt;
    if (m_shown < kResultSeconds)
        return;
    // Asked again on every frame until it takes: a fade that was under way
    // ignores it.
    const std::string next = GetNextState();
    const bool isNextKnown = !next.empty() && Engine()->GetEngineState(next);
    Engine()->ChangeState(isNextKnown ? next : std::string(kMainMenuState), 0);
}

void EsPetUpload::Draw()
{
    ScreenStyleDrawBg();
    ScreenStyleDrawFg();
}

void EsPetUpload::Draw2d()
{
    ScreenStyleDraw2dBg();
    if (TextWriter* writer = TextWriter::Get())
        writer->PrintCentre(kMessageRow, m_message, GetGameFont());
    ScreenStyleDraw2dFg();
}

void EsPetUpload::OnQuit()
{
    PassQuitToNextState(*this);
}

void EsPetUpload::OnUploadEnded(int uploadId, bool isPublished)
{
    // Number 0 is what the id fields hold while nothing is queued, so it must match no upload.
    if (m_isEnded || uploadId == 0)
        return;
    // The flag is tested with the number so that an upload counts once: a second report reaches
    // the return below.
    if (uploadId == m_levelUploadId && m_isLevelPending)
        m_isLevelPending = false;
    else if (uploadId == m_pictureUploadId && m_isPicturePending)
        m_isPicturePending = false;
    else
        return;
    if (!isPublished)
        m_hasFailed = true;
    if (!m_isLevelPending && !m_isPicturePending)
        EndUpload(!m_hasFailed);
}

void EsPetUpload::EndUpload(bool isPublished)
{
    // Set anew because the refusal of a visited zoo and the time-out come here without having set
    // it.
    m_hasFailed = !isPublished;
    m_isEnded = true;
    m_shown = 0.0f;
    m_message = Localise(isPublished ? kPublished : kFailed);
}

}
