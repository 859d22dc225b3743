/*
 * Loads player 0's zoo, or a new one, behind a waiting screen and hands over to the state that
 * plays it. SetActive chooses the level file and gives m_beginning the function that loads it;
 * Draw then calls Work until it reports a start or a failure. m_isNewGame decides which file is
 * loaded, how the player is greeted and whether a failure concerns the player's own save. A save
 * that cannot be read is kept aside, or else saving is turned off for the game.
 */
#include "gameflow/states/EsPetStartGame.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "world/cameras/Camera.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "gui/gauges/Guage.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/states/EsPetLoadFailed.h"
#include "gameflow/states/ZooBeginning.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetStartGame::kStateName, new EsPetStartGame),
     true);

constexpr float kWelcomeRow = 6.0f;
constexpr float kWaitRow = 6.75f;
constexpr const char* kWelcomeBack = "Hello, welcome back to your zoo!";

// Null when there is no player 0 or its record is of another type, so callers test the result.
PetPlayerInfo* FirstPlayer()
{
    return dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
}

}

EsPetStartGame::EsPetStartGame()
{
    Orientation eye;
    eye.SetVertex(VertexBase(0.0f, 0.0f, 2.0f));
    eye.SetYRot(180.0f);
    m_camera->SetOrientation(eye);
}

EsPetStartGame::~EsPetStartGame() = default;

bool EsPetStartGame::Load()
{
    // The gauge stays local until it has loaded completely. After a failure m_guage is left as it
    // was, and the methods that use it test it for null.
    SharedPtr<PowerGuage> guage(new PowerGuage);
    File file(true, File::kImplGlue);
    if (!file.OpenRead(kTimerFile)) {
        Engine()->ReportError("Bad timer file.");
        return false;
    }
    if (!guage->Load(&file)) {
        Engine()->ReportError("Failed to load timer.");
        return false;
    }
    m_guage = guage;
    m_isNewGame = false;
    return true;
}

uint32_t EsPetStartGame::NameSeed(const std::string& name)
{
    return ZooNameSeed(name);
}

void EsPetStartGame::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    // This state is also left when the zoo starts. m_isStarted tells that case from the others, so
    // the trace names only a level that was really started.
    if (!active) {
        m_beginning.Stop();
        if (m_isStarted)
            Trace("Playing " + m_levelFile + ".");
        m_isStarted = false;
        return;
    }
    m_isWaitingToStart = true;
    m_isStarted = false;
    m_notice.clear();
    m_keptZoo.clear();
    if (m_guage)
        m_guage->SetValue(0.0f);
    // Emptied before the load is set up, so that it does not meet levels cached earlier.
    Singleton<LevelServeOnFly>::Instance()->ClearCache();

    // Without a player record the file name is empty and the game counts as new.
    PetPlayerInfo* info = FirstPlayer();
    m_levelFile = info ? info->GetZooFileName() : std::string();
    const bool hasZoo = info && FileExists(m_levelFile);
    m_isNewGame = !hasZoo;
    // LoadProgress is tried only when the zoo's file exists. If it succeeds the player's own zoo
    // is loaded; if it fails the game turns into a new one, although the file is there.
    if (hasZoo && !info->LoadProgress()) {
        // The record is a new player's again: nothing half read stays.
        Engine()->ReportError("Expected to load game progress but failed.");
        m_isNewGame = true;
        KeepUnreadSave(*info);
    } else if (!hasZoo && info && FileExists(info->GetProgressFileName())) {
        // A progress file without its zoo is not read; the first save keeps
        // it aside before it writes the new game's.
        info->ForgetUnloadedZoo();
    }

    if (info) {
        PetOnline* online = Singleton<PetOnline>::Instance();
        if (info->GetOnlineId() == -1)
            online->RequestId(SharedPtr<PetPlayerInfo>(info));
        else
            online->SetPlayerId(info->GetOnlineId());
    }

    // A new zoo is the first level and begins with nothing activated: its
    // tasks' awards activate the pets, the fruit and the blocks in turn.
    if (m_isNewGame)
        m_levelFile = kNewZooName;
    // The function reads m_levelFile and m_isNewGame when it runs, not when it is made here, so
    // both must keep their values until the load has ended.
    m_beginning.Begin(info ? info->GetName() : std::string(), !m_isNewGame, [this] {
        return Singleton<LevelServeOnFly>::Instance()->Load(m_levelFile, !m_isNewGame, 0, false);
    });
}

// The notice is only stored here. StartLoadedGame shows it later, because starting the game clears
// the tutorial box.
void EsPetStartGame::KeepUnreadSave(PetPlayerInfo& info)
{
    if (info.KeepUnreadSave(m_keptZoo)) {
        m_notice = "Your zoo could not be loaded, so a new zoo begins. The old one is kept in the save folder as " +
                   m_keptZoo + ".";
    } else {
        // Kept neither aside nor safe from a save: this game saves nothing.
        info.SetNoSave(true);
        m_notice = "Your zoo could not be loaded, so a new zoo begins. It will not be saved: the old zoo could "
                   "not be kept aside.";
    }
}

// Handles replies such as the one to the id request made in SetActive. The loading itself is
// driven from Draw.
void EsPetStartGame::Update()
{
    Singleton<PetOnline>::Instance()->Update();
}

void EsPetStartGame::Draw()
{
    ScreenStyleDrawBg();
    // The matrix is restored before the loading work and the foreground, so the camera's view
    // affects neither.
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    TovuGL::PopMatrix();

    if (m_isWaitingToStart) {
        // Work is called once per drawing, which lets the waiting screen be redrawn between calls.
        // A result other than failed or started leaves the flag set, and the next drawing calls it
        // again.
        const ZooBeginning::Result result = m_beginning.Work();
        if (result == ZooBeginning::kFailed)
            OnLevelFailed();
        else if (result == ZooBeginning::kStarted)
            StartLoadedGame();
    }
    ScreenStyleDrawFg();
}

void EsPetStartGame::StartLoadedGame()
{
    // Both flags change before the state does: SetActive(false) reads m_isStarted for its trace,
    // and Draw must not call Work again.
    m_isWaitingToStart = false;
    m_isStarted = true;
    // The new game has cleared the tutorial box.
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    // A notice exists only for a new game that replaces an unreadable save; an ordinary new game
    // shows nothing here.
    if (!m_isNewGame)
        tutorial->Show(kWelcomeBack);
    else if (!m_notice.empty())
        tutorial->Show(m_notice);
    Engine()->ChangeState(kZooPlayStateName, 0);
}

void EsPetStartGame::OnLevelFailed()
{
    m_isWaitingToStart = false;
    Engine()->ReportError("Failed to load level.");
    // A new zoo that fails may follow a save kept aside at activation.
    std::string keptZoo = m_keptZoo;
    // For a new game there is nothing to put aside here: an unreadable save was already dealt with
    // at activation, and keptZoo holds its name if it was kept.
    if (!m_isNewGame) {
        // What did load of the player's zoo must never be saved over it.
        if (PetPlayerInfo* info = FirstPlayer()) {
            info->ForgetUnloadedZoo();
            if (!info->KeepUnreadSave(keptZoo))
                info->SetNoSave(true);
        }
    }
    Engine()->ChangeState(kLoadFailedState, 1);
    if (auto* failed = dynamic_cast<EsPetLoadFailed*>(Engine()->GetEngineState(kLoadFailedState).GetPtr()))
        failed->SetKeptZoo(keptZoo);
}

// A player whose old save could not be read is greeted as new, since m_isNewGame is set for that
// case too.
std::string EsPetStartGame::GetWelcomeText() const
{
    return Localise(m_isNewGame ? "Welcome to Tovu Kolbrin!" : "Welcome back to Tovu Kolbrin!");
}

void EsPetStartGame::Draw2d()
{
    if (TextWriter* writer = TextWriter::Get()) {
        writer->PrintCentre(kWelcomeRow, GetWelcomeText());
        writer->PrintCentre(kWaitRow, Localise("Please wait a moment..."));
    }
    if (!m_guage)
        return;
    const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
    // Without a factory or workers the division is skipped and the gauge keeps its value, 0 from
    // SetActive at first. The casts keep the fraction: 3 of 12 workers done gives 0.25, where
    // whole numbers would give 0.
    const int count = factory ? factory->GetWorkerCount() : 0;
    if (count > 0)
        m_guage->SetValue(static_cast<float>(factory->GetWorkersDone()) / static_cast<float>(count));
    m_guage->Update();
    m_guage->Draw();
}

}
