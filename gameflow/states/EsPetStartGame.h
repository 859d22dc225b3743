#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gameflow/states/ZooBeginning.h"

#include <cstdint>
#include <string>

namespace Tovu {

class PetPlayerInfo;
class PowerGuage;

// The start of a game ("pet-start"), entered once the players have been
// chosen: it decides between player 0's saved zoo and a new one
// ("level0.tovu2"), loads that zoo behind a welcome text and a loading bar
// ("petstarttimer.txt"), starts the game and fades into the running zoo
// ("pet-main"). Each visit chooses afresh, so leaving the zoo and starting
// again reloads the saved zoo.
//
// A saved zoo whose progress file cannot be read starts a new game, with
// nothing of the half-read record kept; the player's zoo and progress
// files are moved aside first ("<name>-kept-<n>.tovu2" and
// "<name>-kept-<n>-prog.txt") and the tutorial box says where they are, so
// that the new zoo is never saved over them. A saved zoo that fails to load
// part way is moved aside in the same way and leads to the load-failed
// screen ("pet-load-failed"), which names the kept file; nothing of it is
// ever saved. A new zoo that fails leads there too (naming the file kept at
// the start, if any).
//
// The zoo begins as every zoo does (ZooBeginning): loaded a few workers a
// frame, as many as fit in a short slice of the frame, so that the bar
// moves and a large zoo does not keep the player waiting a frame for every
// worker. The player's online id is
// asked of the zoo server while the zoo loads when the player has none.
// Handing over to the zoo prints "Playing <zoo file>.".
class EsPetStartGame : public EngineStateText {
public:
    static constexpr const char* kStateName = "pet-start";
    static constexpr const char* kTimerFile = "petstarttimer.txt";
    static constexpr const char* kNewZooName = "level0.tovu2";
    static constexpr const char* kLoadFailedState = "pet-load-failed";

    EsPetStartGame();
    ~EsPetStartGame() override;

    // The loading bar; false after "Bad timer file." or "Failed to load
    // timer.".
    bool Load() override;
    void SetActive(bool active) override;
    // The zoo server's replies only; the screen has no time-out.
    void Update() override;
    void Draw() override;
    void Draw2d() override;

    // The level's random seed for a player's name (ZooNameSeed).
    static uint32_t NameSeed(const std::string& name);

    // The line above the bar: the welcome for a new game, or the welcome
    // back.
    std::string GetWelcomeText() const;
    bool IsNewGame() const { return m_isNewGame; }
    const std::string& GetLevelFile() const { return m_levelFile; }
    bool IsWaitingToStart() const { return m_isWaitingToStart; }
    // Null until loaded.
    PowerGuage* GetGuage() const { return m_guage.GetPtr(); }

private:
    // The level loaded: the game starts and the zoo takes over.
    void StartLoadedGame();
    // The level failed to load: a player's own zoo is kept aside, and the
    // load-failed screen takes over.
    void OnLevelFailed();
    // The player's files that could not be read, moved aside now; the
    // player is told where in the tutorial box once the game has started.
    void KeepUnreadSave(PetPlayerInfo& info);

    bool m_isNewGame = false;
    std::string m_levelFile;
    ZooBeginning m_beginning;
    SharedPtr<PowerGuage> m_guage;
    bool m_isWaitingToStart = false;
    // Shown in the tutorial box once the game has started; empty for none.
    std::string m_notice;
    // The file name the player's unread zoo was kept as at activation;
    // empty for none.
    std::string m_keptZoo;
    // Set when this visit started the game, for the line on handing over.
    bool m_isStarted = false;
};

}
