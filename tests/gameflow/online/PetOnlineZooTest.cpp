/*
 * Runs the online client against a real loaded zoo and follows a downloaded one until it is played
 * or turned away. A download passes through two stages: polling the client handles the reply and
 * starts a visit, then the visit's own frames load the zoo and change the engine's state. The
 * tests check that a good zoo ends in the zoo-play state under a player who isn't saved, and that
 * a bad reply, a bad zoo or a player who has left the list leaves the player's files alone.
 */
#include "gameflow/online/PetOnline.h"

#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/FileSystem.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/pets/Pet.h"
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "tests/gameflow/online/OnlineTestSupport.h"
#include "tests/gameflow/online/OnlineZooSupport.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Tovu {

// Makes the full round trip: upload, copy, list, download and visit. The zoo text is compared at
// both ends, so a byte lost in encoding, in the XML or in loading shows up.
TEST_F(PetOnlineZoo, AnUploadedZooIsListedDownloadedAndPlayedAsAVisit)
{
    m_player->SetOnlineId(21);
    Online()->SetPlayerId(21);
    ASSERT_TRUE(Online()->UploadLevel(m_player));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.PublishedLevel(21), m_zooText);

    ShowZooList();
    ASSERT_TRUE(Online()->ListZoos());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_list->Results().size(), 1u);
    const XmlNode zoos = m_list->Results()[0].GetChild(1).GetChild(1);
    ASSERT_EQ(zoos.GetName(), "zoos");
    // Zoo 17 from the set-up and the one just uploaded as 21, in that order.
    ASSERT_EQ(zoos.GetNumChildren(), 2);
    EXPECT_EQ(zoos.GetChild(1).GetChild(0).GetText(0), "21");

    m_log.clear();
    ASSERT_TRUE(Online()->Download(21));
    std::string printed = Printed([&] {
        // Settle() ends once the reply is handled; by then the zoo is still to be loaded, which
        // takes the frames worked below.
        ASSERT_TRUE(Settle());
        // The zoo list's frames load it.
        EXPECT_GT(WorkTheVisit(), 0);
    });
    EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_zoo.GetPtr());
    ASSERT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
    const auto* visitor = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->GetName(), "game over");
    EXPECT_TRUE(visitor->IsNoSave());
    ASSERT_TRUE(Server()->GetLevel());
    EXPECT_EQ(Server()->GetLevel()->GetNumRooms(), 2);
    // The visit writes the same zoo text back, and nothing of the player's.
    File memory(true, File::kImplMemory);
    // Saved with the same arguments as in the set-up, so that the two texts can be compared byte
    // for byte.
    ASSERT_TRUE(memory.OpenWrite("memfile", File::kCurrentVersion, false, true, true));
    ASSERT_TRUE(Server()->SaveFactory(&memory));
    const auto& bytes = static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), m_zooText);
    EXPECT_EQ(ReadFile(m_player->GetZooFileName()), m_savedZoo);
    // A visit sends no statistics.
    EXPECT_FALSE(Online()->SendStats(SharedPtr<PetPlayerInfo>(const_cast<PetPlayerInfo*>(visitor))));
}

// The attract demo's zoo counts its grown pets; a visit of a zoo whose
// pets are all still eggs (the published first zoo) must count none of
// them, as the HUD and the game-over check read the counts.
TEST_F(PetOnlineZoo, AVisitAfterTheDemoCountsNoneOfTheDemosPets)
{
    Printed([] {
        Server()->ClearCache();
        // Stepped like the set-up's load: 2 asks for another call, 1 is success.
        int result = 2;
        for (int steps = 0; result == 2 && steps < 10000; ++steps)
            result = Server()->Load("demo.tovu2", false, 1, false);
        ASSERT_EQ(result, 1);
    });
    // The demo must have left counts above zero, or the zeros expected after the visit would prove
    // nothing.
    ASSERT_GT(Pet::GetHerbivoreCount() + Pet::GetCarnivoreCount(), 0);

    ShowZooList();
    std::string printed = Printed([&] {
        // Hands over the zoo text directly, with no request or server involved. The zoo list is
        // shown first because a downloaded zoo is ignored in other states.
        EXPECT_TRUE(PlayDownloadedZoo(m_zooText));
        EXPECT_GT(WorkTheVisit(), 0);
    });
    EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_zoo.GetPtr());
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 0);
}

TEST_F(PetOnlineZoo, TheStatisticsOfTheShippedZooCountNoneOfItsEggs)
{
    // The first zoo holds four pets, all still eggs.
    int eggs = 0;
    // The engine's objects are of many kinds; the cast gives null for those that aren't pets, and
    // they add 0.
    for (const auto& entry : m_engine->GetGameObjects()) {
        const Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr());
        eggs += pet && pet->IsEgg();
    }
    // Makes sure there are eggs that could be counted by mistake before the statistics are sent.
    ASSERT_EQ(eggs, 4);
    Online()->SetPlayerId(21);
    m_player->AddToHeartScore(3);
    ASSERT_TRUE(Online()->SendStats(m_player));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.Stats(), std::vector<std::string>{"21 100:0,101:0,102:0,103:0,200:3"});
}

// Sends four kinds of request into each fault and expects the same game afterwards. Four requests
// normally reach the server; with broken XML the upload still succeeds and its copy request makes
// five, and a refused connection lets none through.
TEST_F(PetOnlineZoo, FaultsOfTheServerLeaveTheGameAsItWas)
{
    enum class Fault { Status500, BrokenXml, Oversized, NeverAnswers, Refused };
    // The upload's reply is not read: broken XML in it is still a success.
    const struct {
        const char* what;
        Fault fault;
        bool isUploadFailed;
        size_t requestsSent;
    } kCases[] = {
        {"status 500", Fault::Status500, true, 4},
        {"broken XML", Fault::BrokenXml, false, 5},
        {"a reply of several megabytes", Fault::Oversized, true, 4},
        {"a server that never answers", Fault::NeverAnswers, true, 4},
        {"a refused connection", Fault::Refused, true, 0},
    };
    // Holding these pointers keeps the old objects alive, so a replacement can't turn up at the
    // same address and pass for the original.
    const SharedPtr<LevelFactorySimple> factory = Server()->GetLevelFactory();
    const SharedPtr<Level> level = Server()->GetLevel();
    RefusingPort refusing;
    // With the list showing, a sound download would start a visit, so the unchanged game below is
    // due to the fault and not to the screen.
    ShowZooList();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The client reads its address once, so a new one is needed for the setting made next, and
        // again when the last case points it at the refusing port.
        Singleton<PetOnline>::Destroy();
        m_engine->GetGameState()->Set("server", m_server.ServerSetting(), false);
        // The limit of 2 MB lies below the 5 MB of the oversized reply. It is set anew in each
        // turn and ends with it.
        ScopedHttpLimits limits(1000, 2 * 1024 * 1024);
        switch (c.fault) {
        case Fault::Status500:
            m_server.AnswerWithStatus(500);
            break;
        case Fault::BrokenXml:
            m_server.AnswerWithBrokenXml();
            break;
        case Fault::Oversized:
            m_server.AnswerOversized(5 * 1024 * 1024);
            break;
        case Fault::NeverAnswers:
            m_server.NeverAnswer();
            break;
        case Fault::Refused:
            m_engine->GetGameState()->Set("server", "127.0.0.1:" + std::to_string(refusing.Port()) + "/zoo",
                                          false);
            break;
        }
        // Requests pile up over the cases; the counts below look at what came after this point.
        const size_t before = m_server.Requests().size();
        ASSERT_TRUE(Online()->RequestId(m_player));
        ASSERT_TRUE(Online()->ListZoos());
        ASSERT_TRUE(Online()->Download(17));
        ASSERT_TRUE(Online()->UploadLevel(m_player));
        const std::string printed = Printed([&] { EXPECT_TRUE(Settle()); });
        EXPECT_EQ(printed.find("UPLOAD FAILED: ") != std::string::npos, c.isUploadFailed) << printed;
        EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_list.GetPtr());
        EXPECT_EQ(m_player->GetOnlineId(), -1);
        EXPECT_EQ(Online()->GetPlayerId(), -1);
        EXPECT_TRUE(m_list->Results().empty());
        ExpectNothingChanged(factory, level);
        // A copy request follows only an upload that did not fail.
        const std::vector<std::string> requests = m_server.Requests();
        EXPECT_EQ(requests.size() - before, c.requestsSent);
        size_t copies = 0;
        // Counts copy requests by their task, as the total alone wouldn't tell a copy from a
        // repeated request.
        for (size_t i = before; i < requests.size(); ++i)
            copies += requests[i].find("task=6") != std::string::npos;
        EXPECT_EQ(copies, c.isUploadFailed ? 0u : 1u);
    }
    m_server.AnswerNormally();
}

// The reply is handled in Settle(), after the state has changed, so the client must look at the
// state at that moment and not at the one in which the download was asked for.
TEST_F(PetOnlineZoo, ADownloadReplyOutsideTheZooListChangesNothing)
{
    SharedPtr<RecordingState> paused(new RecordingState(&m_log, "paused"));
    m_engine->RegisterEngineState("pet-paused", paused.GetPtr());
    const SharedPtr<LevelFactorySimple> factory = Server()->GetLevelFactory();
    const SharedPtr<Level> level = Server()->GetLevel();
    for (const char* state : {"pet-main", "pet-paused"}) {
        SCOPED_TRACE(state);
        ShowZooList();
        ASSERT_TRUE(Online()->Download(17));
        // The player left the list before the reply came.
        m_engine->ChangeState(state, 1);
        const std::string printed = Printed([&] { ASSERT_TRUE(Settle()); });
        EXPECT_NE(printed.find("Downloaded zoo ignored"), std::string::npos) << printed;
        // The state the player went to stays current, whichever of the two it is.
        EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState(state).GetPtr());
        ExpectNothingChanged(factory, level);
    }
}

// Each case wraps its zoo text in a sound reply, so it is the zoo's loading that has to refuse it.
// The cases cover missing text, counts that are too high or not a number, room files outside the
// data, an unknown worker and a zoo cut off halfway.
TEST_F(PetOnlineZoo, ADownloadedZooIsCheckedAsASaveIsAndLeadsToTheLoadFailedScreen)
{
    SharedPtr<RecordingState> failed(new RecordingState(&m_log, "load failed"));
    m_engine->RegisterEngineState("pet-load-failed", failed.GetPtr());
    const struct {
        const char* what;
        std::string data;
    } kCases[] = {
        {"no data", "<data/>"},
        {"no level text", "<data>hello</data>"},
        {"a count beyond the text", "<data>// File version\n11\n\n2147483647\nadd_room\n</data>"},
        {"a room file outside the data",
         "<data>// File version\n11\n\n1\nadd_room\n1\n../level0.tovu2\n</data>"},
        {"a room file by its path", "<data>// File version\n11\n\n1\nadd_room\n1\n/etc/passwd\n</data>"},
        {"an unknown worker", "<data>// File version\n11\n\n1\nrm -rf\n</data>"},
        {"a number that is not one", "<data>// File version\n11\n\n1x\n</data>"},
        {"the zoo cut short", "<data>" + m_zooText.substr(0, m_zooText.size() / 2) + "</data>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The case before ended in the load-failed state, so the list has to be shown again for
        // the next download to be accepted.
        ShowZooList();
        PetOnlineDownload request(Online()->GetBaseUrl());
        const std::string printed = Printed([&] {
            request.HandleReply(ResultOf(Reply("<?xml version=\"1.0\"?><r><ok/>" + c.data + "</r>")));
            // Some of the errors may come up only as the zoo loads, so the visit's frames run
            // inside the same capture as the reply. If nothing is left to load, this returns at
            // once.
            WorkTheVisit();
        });
        // The message must name the downloaded data and a line in it, not one of the player's
        // files.
        EXPECT_NE(printed.find("downloaded data, Line "), std::string::npos) << printed;
        EXPECT_NE(printed.find("Failed to load level."), std::string::npos) << printed;
        EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), failed.GetPtr());
        // The player's own files are not touched.
        EXPECT_EQ(ReadFile(m_player->GetZooFileName()), m_savedZoo);
        EXPECT_EQ(ReadFile(m_player->GetProgressFileName()), m_savedProgress);
    }
}

}
