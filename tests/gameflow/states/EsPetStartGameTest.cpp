#include "gameflow/states/EsPetStartGame.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelRandom.h"
#include "world/levels/LevelServeOnFly.h"
#include "gui/gauges/Guage.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "gameflow/states/EsPetLoadFailed.h"
#include "gameflow/states/EsPetMain.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/GrownPetRecord.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ZooTestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(EsPetStartGameSeed, EachCharacterCountsAsASignedByteShiftedByItsPlace)
{
    const struct {
        std::string name;
        uint32_t seed;
    } kCases[] = {
        {"", 0u},
        // 97 + 2 x 98 + 4 x 99.
        {"abc", 689u},
        // A byte above 127 is negative: -1, then -1 shifted by one place.
        {"\xff", 0xffffffffu},
        {"a\xff", 95u},
        // The 33rd character is shifted by 0 places again, and the sum wraps:
        // 97 x (2^32 - 1) + 97 is 0 in 32 bits.
        {std::string(33, 'a'), 0u},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EsPetStartGame::NameSeed(c.name), c.seed);
    }
}

// The start screen over the build's data, in a 640 by 480 window with a
// recording renderer: the zoo-play state loaded as "pet-main", the real
// load-failed screen, a recording title, and the settings' "server" at a
// zoo test server of our own with a fresh online client. A fresh engine
// with a save folder of its own; the zoo's singletons are made new before
// and after.
class EsPetStartGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ASSERT_TRUE(m_server.IsListening());
        ResetZooPlay();
        SetGameConfigDefaults();
        PetCamera::ResetSharedSettings();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        TovuGLRecorder::Install();
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->GetGameState()->Set("server", m_server.ServerSetting(), false);
        Singleton<PetOnline>::Destroy();
        m_engine->RegisterEngineState(kZooPlayStateName, m_zoo = new EsPetMain);
        m_engine->RegisterEngineState(EsPetLoadFailed::kStateName, m_loadFailed = new EsPetLoadFailed);
        m_engine->RegisterEngineState(EsPetStartGame::kStateName, m_start = new EsPetStartGame);
        m_engine->RegisterEngineState("pet-title", new RecordingState(&m_log, "pet-title"));
        const std::string printed = Printed([&] {
            EXPECT_TRUE(m_zoo->Load());
            EXPECT_TRUE(m_loadFailed->Load());
            EXPECT_TRUE(m_start->Load());
        });
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    }
    void TearDown() override
    {
        Singleton<PetOnline>::Destroy();
        m_engine->ClearGameObjects();
        ResetZooPlay();
        ReleaseZooOverlay();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // A new game of one player with that name, as the player choice sets
    // it up, and the start screen made current; what that printed.
    std::string Start(const std::string& name)
    {
        SetUpNewGamePlayers(1);
        m_engine->GetGameState()->GetPlayer(0)->SetName(name);
        return Printed([&] { m_engine->ChangeState(EsPetStartGame::kStateName, 1); });
    }
    // One frame of the program, 1/32 s on; what it printed.
    std::string Frame()
    {
        return Printed([&] {
            m_time += 1.0 / 32;
            m_engine->SetTime(m_time);
            m_engine->Draw();
            m_engine->Update();
        });
    }
    // Frames while the start screen is current, at most the count; what
    // they printed.
    std::string FramesWhileStarting(int limit = 400)
    {
        std::string printed;
        for (int i = 0; i < limit && Current() == EsPetStartGame::kStateName; ++i)
            printed += Frame();
        return printed;
    }
    std::string Current() const
    {
        const SharedPtr<EngineState> current = m_engine->GetCurrentState();
        for (const char* name : {EsPetStartGame::kStateName, kZooPlayStateName, EsPetLoadFailed::kStateName,
                                 "pet-title"}) {
            if (current && m_engine->GetEngineState(name).GetPtr() == current.GetPtr())
                return name;
        }
        return "<other>";
    }
    PetPlayerInfo* Player() const { return dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0)); }
    std::string SaveDir() const { return m_engine.Dir() + "/Tovu Kolbrin/"; }
    const std::string& Shown() const { return Singleton<Tutorial>::Instance()->GetShowingText(); }

    // A game of the player played and saved as the quit from the zoo saves
    // it, with a heart score of 7 and the online id 42; then the program is
    // back on the title.
    void PlayAndSave(const std::string& name)
    {
        Start(name);
        FramesWhileStarting();
        ASSERT_EQ(Current(), kZooPlayStateName);
        PetPlayerInfo* info = Player();
        ASSERT_NE(info, nullptr);
        info->AddToHeartScore(7);
        info->SetOnlineId(42);
        Printed([&] { m_zoo->OnQuit(); });
        ASSERT_TRUE(std::filesystem::exists(SaveDir() + name + ".tovu2"));
        ASSERT_TRUE(std::filesystem::exists(SaveDir() + name + "-prog.txt"));
        Printed([&] { m_engine->ChangeState("pet-title", 1); });
        // The first game's id request is answered by now.
        ASSERT_TRUE(WaitUntil([] {
            Singleton<PetOnline>::Instance()->Update();
            return Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs() == 0;
        }));
        m_idRequestsBefore = AllIdRequests();
    }
    // The requests for an id the server read since the last game was saved.
    int IdRequests() { return AllIdRequests() - m_idRequestsBefore; }
    int AllIdRequests()
    {
        int count = 0;
        for (const std::string& request : m_server.Requests())
            count += request.find("task=2&") != std::string::npos;
        return count;
    }

    ZooTestServer m_server;
    FreshEngine m_engine;
    EsPetMain* m_zoo = nullptr;               // owned by the engine
    EsPetLoadFailed* m_loadFailed = nullptr;  // owned by the engine
    EsPetStartGame* m_start = nullptr;        // owned by the engine
    std::vector<std::string> m_log;
    double m_time = 0.0;
    int m_idRequestsBefore = 0;
};

// A new player (no files in the save folder) starts the first zoo with the
// welcome for new players; the bar shows the workers run of the level's,
// and the zoo takes over once the screen has faded out, which the program
// says. The player has no online id, so one is asked for while the zoo
// loads, and the server's answer is kept.
TEST_F(EsPetStartGameTest, ANewPlayerStartsTheFirstZooAndIsGivenAnOnlineId)
{
    PetTakeable::ActivateType("pet");
    Start("kiwi");
    EXPECT_TRUE(m_start->IsNewGame());
    EXPECT_EQ(m_start->GetLevelFile(), "level0.tovu2");
    EXPECT_EQ(m_start->GetWelcomeText(), "Welcome to Tovu Kolbrin!");
    EXPECT_FALSE(PetTakeable::IsTypeActivated("pet"));
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().CountReqsWithName(PetOnlineReqId::kName), 1);

    // The bar shows the part of the level's workers run, whatever a frame
    // managed.
    std::string printed;
    for (int frame = 0; frame < 100 && m_start->IsWaitingToStart(); ++frame) {
        printed += Frame();
        const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
        ASSERT_TRUE(factory);
        if (factory->GetWorkerCount() > 0)
            EXPECT_FLOAT_EQ(m_start->GetGuage()->GetValue(),
                            float(factory->GetWorkersDone()) / float(factory->GetWorkerCount()));
    }
    EXPECT_FALSE(m_start->IsWaitingToStart());
    printed += FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName) << printed;
    EXPECT_FLOAT_EQ(m_start->GetGuage()->GetValue(), 1.0f);
    // Said once, on handing over.
    EXPECT_EQ(printed.find("Playing level0.tovu2.\n"), printed.rfind("Playing ")) << printed;
    EXPECT_NE(printed.find("Playing level0.tovu2.\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Expected to load game progress"), std::string::npos) << printed;
    ASSERT_TRUE(GetPlayerObject(0));
    EXPECT_TRUE(Shown().empty()) << Shown();

    ASSERT_TRUE(WaitUntil([&] {
        Frame();
        return Player()->GetOnlineId() != -1;
    }));
    EXPECT_EQ(IdRequests(), 1);
    EXPECT_EQ(Player()->GetOnlineId(), ZooTestServer::kFirstId);
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetPlayerId(), ZooTestServer::kFirstId);
}

// A returning player plays the saved zoo on: welcomed back on the start
// screen, and in the tutorial box only once the zoo has loaded. The player
// has an online id, so none is asked for: the client takes the stored one.
TEST_F(EsPetStartGameTest, AReturningPlayerIsWelcomedBackAfterTheZooHasLoadedAndKeepsTheOnlineId)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndSave("kiwi"));
    Singleton<PetOnline>::Instance()->SetPlayerId(-1);
    Start("kiwi");
    EXPECT_FALSE(m_start->IsNewGame());
    EXPECT_EQ(m_start->GetLevelFile(), SaveDir() + "kiwi.tovu2");
    EXPECT_EQ(m_start->GetWelcomeText(), "Welcome back to Tovu Kolbrin!");
    EXPECT_EQ(Player()->GetHearts(), 7);
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs(), 0);
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetPlayerId(), 42);
    EXPECT_TRUE(Shown().empty()) << Shown();

    std::string printed;
    while (m_start->IsWaitingToStart() && Current() == EsPetStartGame::kStateName) {
        EXPECT_NE(Shown(), "Hello, welcome back to your zoo!");
        printed += Frame();
    }
    EXPECT_EQ(Shown(), "Hello, welcome back to your zoo!");
    printed += FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName) << printed;
    EXPECT_NE(printed.find("Playing " + SaveDir() + "kiwi.tovu2.\n"), std::string::npos) << printed;
    EXPECT_EQ(IdRequests(), 0);
    EXPECT_EQ(Player()->GetHearts(), 7);
}

// A zoo whose progress file is broken after its heart score and online id
// starts a new game on the first zoo, as for a new player, with nothing of
// the half-read record kept (no hearts, no id, so an id is asked for). The
// zoo and progress files are kept aside before anything can be saved over
// them, the player is told where in the tutorial box, and the quit saves the
// new zoo beside them.
TEST_F(EsPetStartGameTest, ABrokenProgressFileStartsANewGameAndKeepsTheOldZooAside)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndSave("kiwi"));
    const std::string zoo = ReadWhole(SaveDir() + "kiwi.tovu2");
    const std::string whole = ReadWhole(SaveDir() + "kiwi-prog.txt");
    const size_t id = whole.find("\n42\n");
    ASSERT_NE(id, std::string::npos) << whole;
    const std::string broken = whole.substr(0, id + 4) + "not a task count\n";
    WriteWhole(SaveDir() + "kiwi-prog.txt", broken);

    const std::string printed = Start("kiwi");
    EXPECT_NE(printed.find("Expected to load game progress but failed.\n"), std::string::npos) << printed;
    EXPECT_TRUE(m_start->IsNewGame());
    EXPECT_EQ(m_start->GetLevelFile(), "level0.tovu2");
    EXPECT_EQ(m_start->GetWelcomeText(), "Welcome to Tovu Kolbrin!");
    EXPECT_EQ(Player()->GetHearts(), 0);
    EXPECT_EQ(Player()->GetOnlineId(), -1);
    EXPECT_EQ(Player()->GetName(), "kiwi");
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1.tovu2"), zoo);
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1-prog.txt"), broken);
    EXPECT_FALSE(std::filesystem::exists(SaveDir() + "kiwi.tovu2"));
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().CountReqsWithName(PetOnlineReqId::kName), 1);

    const std::string played = FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName) << played;
    EXPECT_NE(played.find("Playing level0.tovu2.\n"), std::string::npos) << played;
    EXPECT_EQ(Shown(), "Your zoo could not be loaded, so a new zoo begins. The old one is kept in the save folder "
                       "as kiwi-kept-1.tovu2.");

    // The new zoo, played for a frame: the first zoo's 36 workers, its
    // welcome task started.
    Printed([&] { m_zoo->OnQuit(); });
    const std::string saved = ReadWhole(SaveDir() + "kiwi.tovu2");
    EXPECT_EQ(saved.rfind("// File version\n11\n\n36\nadd_room\n", 0), 0u) << saved.substr(0, 64);
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1.tovu2"), zoo);
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1-prog.txt"), broken);
}

// A saved zoo cut short (a crash, a full disc) fails part way through its
// loading: the program says so and goes to the load-failed screen, which
// names the file the zoo and its progress were kept aside as. Nothing is
// saved over them: the next start of the same player is a new game.
TEST_F(EsPetStartGameTest, AZooThatFailsPartWayIsKeptAsideAndLeadsToTheLoadFailedScreen)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndSave("kiwi"));
    const std::string whole = ReadWhole(SaveDir() + "kiwi.tovu2");
    const std::string cut = whole.substr(0, whole.size() / 2);
    WriteWhole(SaveDir() + "kiwi.tovu2", cut);
    const std::string progress = ReadWhole(SaveDir() + "kiwi-prog.txt");

    std::string printed = Start("kiwi");
    EXPECT_FALSE(m_start->IsNewGame());
    printed += FramesWhileStarting();
    ASSERT_EQ(Current(), EsPetLoadFailed::kStateName) << printed;
    EXPECT_NE(printed.find("Failed to load level.\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Playing"), std::string::npos) << printed;
    EXPECT_EQ(m_loadFailed->GetKeptZoo(), "kiwi-kept-1.tovu2");
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1.tovu2"), cut);
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1-prog.txt"), progress);
    EXPECT_FALSE(std::filesystem::exists(SaveDir() + "kiwi.tovu2"));
    EXPECT_FALSE(std::filesystem::exists(SaveDir() + "kiwi-prog.txt"));
    EXPECT_EQ(Player()->GetHearts(), 0);

    // The screen's OK goes back to the title; the same player's next start
    // begins a new zoo.
    Printed([&] { m_engine->ChangeState("pet-title", 1); });
    Start("kiwi");
    EXPECT_TRUE(m_start->IsNewGame());
    printed = FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName) << printed;
    EXPECT_NE(printed.find("Playing level0.tovu2.\n"), std::string::npos) << printed;
    EXPECT_EQ(ReadWhole(SaveDir() + "kiwi-kept-1.tovu2"), cut);
}

// The zoo's counts of grown pets (which tell when the last one has been
// eaten) are those of the zoo being played: a start after another game
// counts the pets of its own zoo, and letting go of the zoo played before
// takes nothing off them.
TEST_F(EsPetStartGameTest, EachStartCountsTheGrownPetsOfItsOwnZooAlone)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndSave("kiwi"));
    // Two rabbits and a dinosaur, well apart.
    WriteWhole(SaveDir() + "kiwi.tovu2", "// File version\n11\n\n5\nadd_room\n1\nzoo0.room\nadd-pet-player\n1\n"
                                         "keeper\n" +
                                             GrownPetRecord(5000, false, 2, 13) + GrownPetRecord(5001, false, 4, 13) +
                                             GrownPetRecord(5002, true, -8, -8));
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        Start("kiwi");
        const std::string printed = FramesWhileStarting();
        ASSERT_EQ(Current(), kZooPlayStateName) << printed;
        EXPECT_FALSE(m_start->IsNewGame());
        EXPECT_EQ(Pet::GetHerbivoreCount(), 2);
        EXPECT_EQ(Pet::GetCarnivoreCount(), 1);
        // Left for the title without saving, as a lost zoo is.
        Printed([&] { m_engine->ChangeState("pet-title", 1); });
    }
}

// Each start seeds the level's random numbers from the player's name, so
// that the random steps of a zoo's building repeat on every load.
// The herbivore and carnivore counts are the running zoo's: the first
// game's zoo, which goes once the second has started, takes nothing off
// the second's, where a count too low ends the game at the first pet eaten.
TEST_F(EsPetStartGameTest, AGameStartedAfterAnotherCountsTheNewZoosPetsAlone)
{
    Start("kiwi");
    FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName);
    // Every egg of the first zoo hatches.
    int hatched = 0;
    for (const auto& entry : m_engine->GetGameObjects()) {
        if (Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr())) {
            Printed([&] { pet->SetStage(1); });
            ++hatched;
        }
    }
    ASSERT_GT(hatched, 0);
    ASSERT_EQ(Pet::GetHerbivoreCount() + Pet::GetCarnivoreCount(), hatched);
    Printed([&] { m_engine->ChangeState("pet-title", 1); });

    // Another player's new game: the first zoo as shipped, eggs only.
    Start("weka");
    FramesWhileStarting();
    ASSERT_EQ(Current(), kZooPlayStateName);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 0);
}

TEST_F(EsPetStartGameTest, TheStartSeedsTheLevelsRandomNumbersFromTheName)
{
    Start("abc");
    const float first = LevelRandom();
    SeedLevelRandom(689);
    EXPECT_EQ(first, LevelRandom());
}

// Without its bar's file, or with a broken one, the start screen does not
// load, which stops the start-up loading.
TEST(EsPetStartGameLoad, AMissingOrBrokenTimerFileFailsTheLoad)
{
    const struct {
        const char* file;
        const char* message;
    } kCases[] = {{nullptr, "Bad timer file.\n"},
                  {"// File version\n11\n\nno-such-track.bmp\n", "Failed to load timer.\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        FreshEngine engine;
        SetGameConfigDefaults();
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        if (c.file)
            dir.Write(EsPetStartGame::kTimerFile, c.file);
        EsPetStartGame start;
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = start.Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(start.GetGuage(), nullptr);
    }
}

}
}
