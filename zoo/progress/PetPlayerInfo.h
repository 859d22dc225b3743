#pragma once
#include "engine/core/PlayerInfo.h"
#include "foundation/core/SharedPtr.h"
#include "zoo/progress/PictureInfo.h"
#include "zoo/progress/TaskHistory.h"

#include <string>

namespace Tovu {

class File;

// Whether a player's name may become part of a file name in the save
// folder: not empty, and holding no "/", "\", ".." or control character.
bool IsSafeSaveName(const std::string& name);

// The zoo player's progress: heart score, hearts waiting to be counted in,
// play time, online id, completed tasks, tutorial flags, statistics and
// screenshots, saved with the player's zoo in files named after the player
// in the save folder: "<name>.tovu2" (the zoo), "<name>-prog.txt" (this
// record) and "<name>-img-<n>.png" (the screenshots).
//
// Saving writes each file whole under a temporary name and renames it over
// the old one, the zoo first: a crash or a full disk at any moment leaves
// each file old or new, never half written. Main thread only.
class PetPlayerInfo : public PlayerInfo {
public:
    static constexpr int kNumTutorialFlags = 100;
    static constexpr int kNumStats = 100;
    static constexpr int kProgressVersion = 1;

    PetPlayerInfo(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag);

    int GetHearts() const { return m_hearts; }
    // The sum stops at the ends of int, as AddHearts does: the score comes
    // from a file a player can edit.
    void AddToHeartScore(int n);
    // Earned (n > 0) or spent (n < 0) hearts, counted into the heart score
    // bit by bit by the hearts display. The sum stops at the ends of int:
    // the numbers come from data files (a task's award).
    void AddHearts(int n);
    // Takes at most n hearts from the pending ones towards 0 and answers
    // them: negative while hearts spent are still pending.
    int TakePendingHearts(int n);
    // Hearts earned or spent and not yet counted into the score: negative
    // while more is spent than earned.
    int GetPendingHearts() const { return m_pendingHearts; }

    float GetPlayTime() const { return m_playTime; }
    int GetOnlineId() const { return m_onlineId; }
    void SetOnlineId(int id) { m_onlineId = id; }
    // With no-save set, SaveGame writes nothing (the demo, a visited zoo).
    void SetNoSave(bool isNoSave) { m_isNoSave = isNoSave; }
    bool IsNoSave() const { return m_isNoSave; }

    TaskHistory& GetTaskHistory() { return m_taskHistory; }
    // i from 0 to 99; other indices read false or 0 and change nothing.
    bool GetTutorialFlag(int i) const;
    void SetTutorialFlag(int i);
    int GetStat(int i) const;
    void IncStat(int i);
    SharedPtr<PictureInfo> GetPictureInfo() const { return m_pictures; }

    // Full paths in the save folder; empty for a name that IsSafeSaveName
    // refuses, so that such a name never becomes a path.
    std::string GetZooFileName() const;
    std::string GetProgressFileName() const;
    std::string GetPictureFileName(int n) const;

    // Once a frame of play: the play time grows by the frame time.
    void Update();

    // Reads the progress file. False when it is missing or broken; the
    // record is then as new (its number, name and flags as before), and the
    // next SaveGame first moves the zoo and progress files it could not
    // read aside to "<name>-kept-<n>.tovu2" and "<name>-kept-<n>-prog.txt",
    // so that a new game saved under the name does not replace them.
    bool LoadProgress();
    // After a failed LoadProgress, or once the zoo of a progress file that
    // loaded does not load whole: whether the player's files that could
    // not be read are still in the save folder, to be kept aside.
    bool HasUnreadSave() const { return m_isOldSaveUnread; }
    // The zoo of the progress just read did not load whole: the record
    // goes back to a new player's, and the zoo and progress files are to
    // be kept aside as after a failed LoadProgress.
    void ForgetUnloadedZoo();
    // Moves the files that could not be read aside now (SaveGame does it
    // first otherwise): true when there was nothing to keep or both are
    // kept, the kept zoo's file name (without the folder) in keptZoo.
    // False after a report when they could not be moved; the next SaveGame
    // then tries again and writes nothing while it fails.
    bool KeepUnreadSave(std::string& keptZoo);
    // Saves the current level as the zoo file and then this record as the
    // progress file. False, after a message, when a file could not be
    // written whole; the file that failed is as it was. True without
    // writing anything when no-save is set.
    bool SaveGame();

    // The progress record after the file's version header: the PlayerInfo
    // numbers, heart score, play time, online id, task history, activated
    // types, 100 tutorial flags, pictures, 100 statistics. Load stops at the
    // first failure, after a report; values read before it stay. Save
    // writes the heart score with the pending hearts counted in.
    bool Load(File* file) override;
    bool Save(File* file) override;

private:
    // Everything but the PlayerInfo part back to its value for a new player.
    void ResetProgress();
    bool KeepUnreadableSave(std::string* keptZoo = nullptr);

    int m_hearts = 0;
    int m_pendingHearts = 0;
    float m_playTime = 0.0f;
    bool m_isNoSave = false;
    int m_onlineId = -1;
    TaskHistory m_taskHistory;
    bool m_tutorialFlags[kNumTutorialFlags] = {};
    int m_stats[kNumStats] = {};
    SharedPtr<PictureInfo> m_pictures;
    // Set when LoadProgress failed while the player's zoo file existed.
    bool m_isOldSaveUnread = false;
};

// A new record for a player of a new game; the caller owns it (the
// GameState shares it once added). The roster's new-game set-up makes its
// records with it in every program that holds the zoo.
PetPlayerInfo* CreatePetPlayerInfo(int playerNumber, const std::string& name, bool firstFlag,
                                   bool secondFlag);

}
