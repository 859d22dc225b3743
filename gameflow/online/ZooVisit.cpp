/*
 * Turns a downloaded level text into a running zoo over several frames. Begin swaps the players
 * for a temporary one, opens the text as a file in memory and starts a ZooBeginning whose callback
 * reads that file; each Work then advances it until it ends in the zoo-play state or, through
 * Fail, on the load-failed screen. The callback holds only a raw pointer, so m_file must be kept
 * for as long as the load runs.
 */
#include "gameflow/online/ZooVisit.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/states/EsPetLoadFailed.h"

namespace Tovu {

namespace {

constexpr const char* kVisitorName = "game over";
constexpr const char* kDownloadedLevelName = "downloaded-data";

}

ZooVisit::ZooVisit() = default;

ZooVisit::~ZooVisit() = default;

bool ZooVisit::Begin(const std::string& levelText)
{
    // An earlier load has to end before m_file is replaced below, since its callback points at the
    // old file.
    m_beginning.Stop();
    GameState* players = Engine()->GetGameState();
    players->ClearPlayers();
    PetPlayerInfo* visitor = CreatePetPlayerInfo(0, kVisitorName, false, false);
    visitor->SetNoSave(true);
    players->AddPlayer(visitor);

    // Read as strictly as a save: the text comes from another machine.
    m_file = new File(true, File::kImplMemory);
    m_file->SetStrict(true);
    static_cast<FileImplMem*>(m_file->GetImpl().GetPtr())->SetData(levelText);
    if (!m_file->OpenRead("downloaded data", false, true)) {
        Fail();
        return false;
    }
    Singleton<LevelServeOnFly>::Instance()->NewFactory();
    File* file = m_file.GetPtr();
    m_beginning.Begin(kVisitorName, false, [file] {
        return Singleton<LevelServeOnFly>::Instance()->LoadFromFile(file, kDownloadedLevelName, 0, false);
    });
    return true;
}

void ZooVisit::Work()
{
    if (!m_beginning.IsLoading())
        return;
    const ZooBeginning::Result result = m_beginning.Work();
    if (result == ZooBeginning::kLoading)
        return;
    if (result == ZooBeginning::kFailed) {
        Fail();
        return;
    }
    // The load has ended, so nothing reads the text from here on and it need not be kept during
    // play.
    m_file = SharedPtr<File>();
    Engine()->ChangeState(kZooPlayStateName, 1);
}

void ZooVisit::Stop()
{
    m_beginning.Stop();
    m_file = SharedPtr<File>();
}

void ZooVisit::Fail()
{
    // Reported through the file while it is still held, so that the message can name the text's
    // line.
    m_file->ReportError("Failed to load level.");
    m_file = SharedPtr<File>();
    // The player is told, and starts again from the title.
    Engine()->ChangeState(EsPetLoadFailed::kStateName, 1);
}

bool PlayDownloadedZoo(const std::string& levelText)
{
    return Singleton<ZooVisit>::Instance()->Begin(levelText);
}

}
