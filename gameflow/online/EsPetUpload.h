#pragma once
#include "gui/screens/EngineStateText.h"
#include "gameflow/online/UploadScreen.h"

#include <string>

namespace Tovu {

// Puts the player's zoo on the zoo server ("pet-upload"), reached from the
// pause menu of a running zoo: entering uploads the running zoo and player
// 0's first picture (when there is one) and shows "Uploading" (string 18)
// over the screen style. The upload has ended once every upload started
// here has been published or has failed, or once the screen has waited
// longer than the uploads and their copy requests could take (twice the
// HTTP time-out and a little more). The end-of-upload step then shows the
// result, string 19 when all were published, string 17 otherwise (also
// when the picture could not be sent at all), for kResultSeconds, and the screen fades into its next state (which whoever
// opens it sets; the main menu when it names none that is registered).
//
// Only player 0's own zoo is put online: a player without a save (a
// visited zoo) uploads nothing and sees the failure at once. The screen
// takes no input; quitting the program while it shows is its next
// state's quit (PassQuitToNextState), so that from the pause menu the zoo
// is saved. The zoo server's replies are handled while it shows.
class EsPetUpload : public EngineStateText, public UploadScreen {
public:
    static constexpr const char* kStateName = kUploadStateName;
    static constexpr float kResultSeconds = 1.5f;

    EsPetUpload();
    ~EsPetUpload() override;

    bool Load() override;
    // Entering starts the uploads; leaving does nothing.
    void SetActive(bool active) override;
    // The zoo server's replies, the wait and the result's time.
    void Update() override;
    void Draw() override;
    // The message centred on row 10.
    void Draw2d() override;
    void OnMousePos(int, int) override {}
    void OnMouseButton(bool, bool, bool) override {}
    void OnUp(bool) override {}
    void OnDown(bool) override {}
    void OnQuit() override;

    // Counts an upload of this screen as ended; any other (the camera's,
    // one left from an earlier visit) is let be.
    void OnUploadEnded(int uploadId, bool isPublished) override;

    const std::string& GetMessage() const { return m_message; }
    // Whether the end-of-upload step has run since the screen was entered.
    bool IsEnded() const { return m_isEnded; }
    // Whether every upload was published; meaningful once ended.
    bool IsPublished() const { return m_isEnded && !m_hasFailed; }
    // The longest wait for the uploads, in seconds.
    static float GetWaitLimit();

private:
    // The end-of-upload step.
    void EndUpload(bool isPublished);

    std::string m_message;
    bool m_isLevelPending = false;
    bool m_isPicturePending = false;
    // The client's numbers of the uploads queued here.
    int m_levelUploadId = 0;
    int m_pictureUploadId = 0;
    bool m_hasFailed = false;
    bool m_isEnded = false;
    float m_waited = 0.0f;
    float m_shown = 0.0f;
};

}
