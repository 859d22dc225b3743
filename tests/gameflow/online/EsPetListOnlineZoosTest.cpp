#include "gameflow/online/EsPetListOnlineZoos.h"

#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gameflow/online/OnlineScreensSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Zoos = std::vector<int>;

TEST_F(OnlineScreens, TheZooListAsksForTheZoosAndGivesEachAButton)
{
    Enter(kZooListStateName);
    // The three buttons at once, each four by two: back at column 7, the
    // page turns in the bottom corners.
    ASSERT_EQ(m_zooList->GetScreen()->GetNumChildren(), 3);
    const struct {
        int child;
        float left;
    } kButtons[] = {{0, 7.0f}, {1, 0.0f}, {2, 20.0f}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.child);
        float top = 0;
        float left = 0;
        ScreenButton(b.child)->GetAbsPos(top, left);
        EXPECT_FLOAT_EQ(top, 12.0f);
        EXPECT_FLOAT_EQ(left, b.left);
        EXPECT_FLOAT_EQ(ScreenButton(b.child)->GetWidth(), 4.0f);
        EXPECT_FLOAT_EQ(ScreenButton(b.child)->GetHeight(), 2.0f);
    }
    EXPECT_EQ(m_zooList->GetStatus(), "Asking the zoo server for its zoos...");

    ASSERT_TRUE(FramesUntilSettled());
    EXPECT_EQ(RequestsWith("task=1").size(), 1u);
    ASSERT_EQ(m_zooList->GetNumZoos(), 1);
    EXPECT_EQ(m_zooList->GetStatus(), "Choose a zoo to visit.");
    GuiTextButton* kiwi = ZooButton(0);
    ASSERT_NE(kiwi, nullptr);
    EXPECT_EQ(kiwi->GetText(), "kiwi");
    EXPECT_FLOAT_EQ(kiwi->GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(kiwi->GetHeight(), 2.0f);
    float top = 0;
    float left = 0;
    kiwi->GetAbsPos(top, left);
    EXPECT_FLOAT_EQ(top, 3.0f);
    EXPECT_FLOAT_EQ(left, 7.5f);
    auto* command = dynamic_cast<DownloadCommand*>(kiwi->GetCommand().GetPtr());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetZooId(), 17);

    // Back goes to the main menu.
    Press(ScreenButton(0));
    EXPECT_EQ(Current(), "pet-main-menu");
}

TEST_F(OnlineScreens, ThePageButtonsTurnFourZoosAtATimeAndStopAtTheEnds)
{
    // Zoo 17 is there already; each case adds zoos to the list.
    const struct {
        int zoos;
        const char* presses;   // n: the next page, p: the page before
        std::vector<Zoos> shownAfter;
    } kCases[] = {
        {4, "np", {{0, 1, 2, 3}, {0, 1, 2, 3}}},
        {5, "nnp", {{4}, {4}, {0, 1, 2, 3}}},
        {8, "nnpp", {{4, 5, 6, 7}, {4, 5, 6, 7}, {0, 1, 2, 3}, {0, 1, 2, 3}}},
    };
    int published = 1;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zoos);
        PublishFrom(17 + published, c.zoos - published);
        published = c.zoos;
        Enter(kZooListStateName);
        ASSERT_TRUE(FramesUntilSettled());
        ASSERT_EQ(m_zooList->GetNumZoos(), c.zoos);
        EXPECT_EQ(ZoosShown(), (Zoos{0, 1, 2, 3}));
        for (size_t i = 0; c.presses[i]; ++i) {
            SCOPED_TRACE(i);
            Press(ScreenButton(c.presses[i] == 'n' ? 2 : 1));
            Frames(10);
            EXPECT_EQ(ZoosShown(), c.shownAfter[i]);
        }
        // The last zoo's button is the last keeper's.
        EXPECT_EQ(ZooButton(c.zoos - 1)->GetText(), "keeper " + std::to_string(16 + c.zoos));
        Enter("pet-main-menu");
    }
}

TEST_F(OnlineScreens, APageTurnSlidesOnFromWhereTheButtonsAreWhenPressedAgainMidWay)
{
    PublishFrom(18, 4);
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    Frames(10);
    auto left = [this](int tile) {
        float top = 0;
        float column = 0;
        Tile(tile)->GetLocalPos(top, column);
        return column;
    };
    // Twenty columns in 0.2 s: after 0.05 s the first page has gone 5 to
    // the left and zoo 4 has come 5 of its 20 from the right.
    Press(ScreenButton(2));
    Frames(2);
    EXPECT_NEAR(left(0), -5.0f, 1e-3);
    EXPECT_NEAR(left(4), 15.0f, 1e-3);
    // Back mid-way: zoo 4 slides on to 20 columns right of column 15, at
    // 100 columns a second; the first page comes in from 20 to the left.
    Press(ScreenButton(1));
    Frames(2);
    EXPECT_NEAR(left(4), 20.0f, 1e-3);
    EXPECT_NEAR(left(0), -15.0f, 1e-3);
    Frames(10);
    EXPECT_EQ(ZoosShown(), (Zoos{0, 1, 2, 3}));
}

TEST_F(OnlineScreens, APageTurnEndsInTheListsColumnAtTheLargestFrameTime)
{
    PublishFrom(18, 4);
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    auto place = [this](int tile) {
        float top = 0;
        float left = 0;
        Tile(tile)->GetLocalPos(top, left);
        return std::vector<float>{top, left};
    };
    // Frames of 0.0333 s, as a slow machine runs them at the engine's
    // cap: the 0.2 s slide takes seven, whose last carries zoo 4 from
    // column 0.02 to -3.31. It stands in the list's column all the same.
    Press(ScreenButton(2));
    Frames(10, 0.0333);
    EXPECT_EQ(place(4), (std::vector<float>{0.0f, 0.0f}));
    // And so does the first page, back from the left.
    Press(ScreenButton(1));
    Frames(10, 0.0333);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(place(i), (std::vector<float>{2.0f * float(i), 0.0f}));
    }
}

TEST_F(OnlineScreens, AListThatComesAfterTheScreenWasLeftStillRebuildsItsButtons)
{
    m_server.AnswerAfterMs(200);
    Enter(kZooListStateName);
    Press(ScreenButton(0));
    ASSERT_EQ(Current(), "pet-main-menu");
    // The main menu does not wait on the server: the reply is handled as
    // a waiting state would handle it.
    Printed([] { EXPECT_TRUE(Settle()); });
    ASSERT_EQ(m_zooList->GetNumZoos(), 1);
    EXPECT_EQ(ZooButton(0)->GetText(), "kiwi");
    m_server.AnswerNormally();
}

TEST_F(OnlineScreens, EnteringAgainWhileTheListIsAskedForSendsNothingNewAndClearsTheZoos)
{
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    ASSERT_EQ(m_zooList->GetNumZoos(), 1);

    m_server.AnswerAfterMs(300);
    Enter("pet-main-menu");
    Enter(kZooListStateName);
    EXPECT_EQ(m_zooList->GetZooMenu(), nullptr);
    Enter("pet-main-menu");
    Enter(kZooListStateName);
    EXPECT_EQ(m_zooList->GetZooMenu(), nullptr);
    EXPECT_EQ(m_zooList->GetScreen()->GetNumChildren(), 3);
    ASSERT_TRUE(FramesUntilSettled());
    EXPECT_EQ(RequestsWith("task=1").size(), 2u);
    EXPECT_EQ(m_zooList->GetNumZoos(), 1);
    m_server.AnswerNormally();
}

TEST_F(OnlineScreens, TheZooListSaysWhenTheServerGivesNoList)
{
    ScopedHttpLimits limits(300, 1024 * 1024);
    const struct {
        const char* what;
        int status;   // 0: never answers
        const char* reported;
    } kCases[] = {
        {"status 500", 500, "Couldn't get the list of zoos: Status 500 from server 127.0.0.1:"},
        {"status 404", 404, "Couldn't get the list of zoos: Status 404 from server 127.0.0.1:"},
        {"no answer", 0, "Couldn't get the list of zoos: "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.status == 0)
            m_server.NeverAnswer();
        else
            m_server.AnswerWithStatus(c.status);
        Enter(kZooListStateName);
        ASSERT_TRUE(FramesUntilSettled());
        EXPECT_NE(m_printed.find(c.reported), std::string::npos) << m_printed;
        EXPECT_EQ(m_zooList->GetStatus(), "The zoo server did not answer. Try again later.");
        EXPECT_EQ(m_zooList->GetZooMenu(), nullptr);
        EXPECT_EQ(m_zooList->GetScreen()->GetNumChildren(), 3);
        Enter("pet-main-menu");
    }
    m_server.AnswerNormally();
}

TEST_F(OnlineScreens, AListReplyWithoutItsZoosOrWithBadIdsShowsWhatItCan)
{
    Enter(kZooListStateName);
    const struct {
        const char* what;
        const char* body;
        int zoos;
        const char* status;
    } kCases[] = {
        {"no zoos element", "<h/><r><ok/><list/></r>", -1, "The zoo server's answer could not be read."},
        {"zoos as the first element", "<r><ok/><zoos><zoo><id>1</id><name>a</name></zoo></zoos></r>", -1,
         "The zoo server's answer could not be read."},
        {"an empty list", "<h/><r><ok/><zoos/></r>", 0, "No zoo has been put online yet."},
        {"ids that are no numbers or too large",
         "<h/><r><ok/><zoos><zoo><id>x</id><name>a</name></zoo><zoo><id>99999999999</id><name>b</name></zoo>"
         "<zoo><id>-3</id><name>c</name></zoo><zoo><name>d</name></zoo></zoos></r>",
         1, "Choose a zoo to visit."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Printed([&] { m_zooList->SetListResult(ParseXml(std::string("<?xml version=\"1.0\"?>") + c.body)); });
        EXPECT_EQ(m_zooList->GetStatus(), c.status);
        if (c.zoos < 0) {
            EXPECT_EQ(m_zooList->GetZooMenu(), nullptr);
            EXPECT_EQ(m_zooList->GetScreen()->GetNumChildren(), 3);
        } else {
            ASSERT_NE(m_zooList->GetZooMenu(), nullptr);
            EXPECT_EQ(m_zooList->GetNumZoos(), c.zoos);
        }
        // Nothing to page through.
        Press(ScreenButton(2));
        EXPECT_EQ(m_zooList->GetFirst(), 0);
    }
    auto* command = dynamic_cast<DownloadCommand*>(ZooButton(0)->GetCommand().GetPtr());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetZooId(), -3);
}

TEST_F(OnlineScreens, AListOfMoreThanAThousandZoosShowsTheFirstThousand)
{
    Enter(kZooListStateName);
    std::string zoos;
    for (int i = 0; i < 1003; ++i)
        zoos += "<zoo><id>" + std::to_string(i) + "</id><name>z</name></zoo>";
    const std::string printed = Printed(
        [&] { m_zooList->SetListResult(ParseXml("<?xml version=\"1.0\"?><h/><r><ok/><zoos>" + zoos + "</zoos></r>")); });
    EXPECT_NE(printed.find("The zoo list holds 1003 zoos; the first 1000 are shown."), std::string::npos) << printed;
    ASSERT_EQ(m_zooList->GetNumZoos(), 1000);
    auto* last = dynamic_cast<DownloadCommand*>(ZooButton(999)->GetCommand().GetPtr());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetZooId(), 999);
}

// The zoo menu, which the screen draws and moves every frame, holds the
// tiles in sight only: the shown page, and during a turn the page sliding
// away; so a thousand zoos cost a frame what four do.
TEST_F(OnlineScreens, AThousandZoosKeepOnlyTheTilesInSightInTheMenu)
{
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    std::string zoos;
    for (int i = 0; i < 1000; ++i)
        zoos += "<zoo><id>" + std::to_string(i) + "</id><name>z" + std::to_string(i) + "</name></zoo>";
    Printed([&] {
        m_zooList->SetListResult(ParseXml("<?xml version=\"1.0\"?><h/><r><ok/><zoos>" + zoos + "</zoos></r>"));
    });
    ASSERT_EQ(m_zooList->GetNumZoos(), 1000);
    GuiMenu* menu = m_zooList->GetZooMenu();
    ASSERT_NE(menu, nullptr);
    auto inMenu = [menu, this](int first, int count) {
        if (menu->GetNumChildren() != count)
            return false;
        for (int i = 0; i < count; ++i) {
            if (menu->GetChild(i).GetPtr() != Tile(first + i))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inMenu(0, 4)) << menu->GetNumChildren();
    Press(ScreenButton(2));
    Frames(2);
    // The first page slides away while the second comes in.
    EXPECT_TRUE(inMenu(0, 8)) << menu->GetNumChildren();
    Frames(10);
    EXPECT_TRUE(inMenu(4, 4)) << menu->GetNumChildren();
    EXPECT_EQ(ZooButton(5)->GetText(), "z5");
    // The last page's zoos, made when it shows.
    for (int page = 0; page < 248; ++page)
        Press(ScreenButton(2));
    Frames(10);
    EXPECT_EQ(m_zooList->GetFirst(), 996);
    EXPECT_TRUE(inMenu(996, 4)) << menu->GetNumChildren();
    EXPECT_EQ(ZooButton(999)->GetText(), "z999");
}

TEST_F(OnlineScreens, ANameTooLongForItsButtonIsCutShort)
{
    Enter(kZooListStateName);
    const std::string name(5000, 'W');
    Printed([&] {
        m_zooList->SetListResult(ParseXml("<?xml version=\"1.0\"?><h/><r><ok/><zoos><zoo><id>3</id><name>" + name +
                                          "</name></zoo><zoo><id>4</id><name>Ann</name></zoo></zoos></r>"));
    });
    ASSERT_EQ(m_zooList->GetNumZoos(), 2);
    const std::string cut = ZooButton(0)->GetText();
    ASSERT_GT(cut.size(), 3u);
    EXPECT_LT(cut.size(), 30u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(cut.substr(0, cut.size() - 3), std::string(cut.size() - 3, 'W'));
    EXPECT_EQ(ZooButton(1)->GetText(), "Ann");
}

TEST_F(OnlineScreens, AChosenZooIsPlayedAsAVisitThatLeavesThePlayersOwnZooAlone)
{
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    Press(ZooButton(0));
    EXPECT_EQ(m_zooList->GetStatus(), "Fetching the zoo...");
    // A second choice while the first is on its way is not sent.
    Press(ZooButton(0));
    ASSERT_TRUE(RealFramesUntil([this] { return Current() == "pet-main"; }));
    EXPECT_EQ(RequestsWith("task=5").size(), 1u);

    ASSERT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
    auto* visitor = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->GetName(), "game over");
    EXPECT_TRUE(visitor->IsNoSave());
    EXPECT_EQ(Server()->GetLevel()->GetNumRooms(), 2);
    // Saving the visit, as quitting or leaving through the pause menu does,
    // writes nothing, and the player's own zoo stays as it was saved.
    const std::vector<std::string> files = SaveFolderFiles();
    EXPECT_TRUE(SaveGame());
    EXPECT_EQ(SaveFolderFiles(), files);
    EXPECT_EQ(ReadFile(m_player->GetZooFileName()), m_savedZoo);
    EXPECT_EQ(ReadFile(m_player->GetProgressFileName()), m_savedProgress);
    for (const std::string& name : files)
        EXPECT_EQ(name.find("game over"), std::string::npos) << name;
}

// The player chose a zoo, went back to the main menu before it came and
// opened the list again: the reply that comes now was asked for on the
// earlier showing, and nobody on this one chose that zoo.
TEST_F(OnlineScreens, AZooThatComesAfterTheListWasLeftAndOpenedAgainIsNotPlayed)
{
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    m_server.DelayTask(5, 1500);
    Press(ZooButton(0));
    ASSERT_EQ(Online()->GetRequests().CountReqsWithName("download"), 1);
    Press(ScreenButton(0));
    ASSERT_EQ(Current(), "pet-main-menu");
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    EXPECT_NE(m_printed.find("Downloaded zoo ignored: it was chosen before the zoo list was left."),
              std::string::npos)
        << m_printed;
    EXPECT_EQ(RequestsWith("task=5").size(), 1u);
    EXPECT_EQ(Current(), kZooListStateName);
    EXPECT_EQ(m_zooList->GetStatus(), "Choose a zoo to visit.");
    EXPECT_EQ(m_engine->GetGameState()->GetPlayer(0), m_player.GetPtr());

    // A zoo chosen on this showing is played.
    m_server.DelayTask(5, 0);
    Press(ZooButton(0));
    ASSERT_TRUE(RealFramesUntil([this] { return Current() == "pet-main"; }));
    EXPECT_EQ(dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))->GetName(), "game over");
}

TEST_F(OnlineScreens, ADamagedZooLeadsToTheLoadFailedScreenWhoseButtonLeadsToTheTitle)
{
    m_server.Publish(30, "broken", "// File version\n11\n\n2\nadd_room\n1\n");
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    ASSERT_EQ(m_zooList->GetNumZoos(), 2);
    ASSERT_EQ(ZooButton(1)->GetText(), "broken");
    Press(ZooButton(1));
    ASSERT_TRUE(RealFramesUntil([this] { return Current() != kZooListStateName; }));
    EXPECT_EQ(Current(), "pet-load-failed");
    EXPECT_EQ(m_loadFailed->GetKeptZoo(), "");
    Frames(5);
    EXPECT_EQ(Current(), "pet-load-failed");
    Press(m_loadFailed->GetLayout()->GetElementByName("ok-button").GetPtr());
    EXPECT_EQ(Current(), "pet-title");
    EXPECT_EQ(ReadFile(m_player->GetZooFileName()), m_savedZoo);
    EXPECT_EQ(ReadFile(m_player->GetProgressFileName()), m_savedProgress);
}

TEST_F(OnlineScreens, AZooThatDoesNotComeIsToldOnTheList)
{
    Enter(kZooListStateName);
    ASSERT_TRUE(FramesUntilSettled());
    const SharedPtr<Level> level = Server()->GetLevel();
    const struct {
        const char* what;
        int zooId;
        int status;
        const char* reported;
    } kCases[] = {{"status 500", 17, 500, "Status 500 from server 127.0.0.1:"},
                  {"a zoo the server does not have", 99, 200, "the answer holds no zoo"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_server.AnswerWithStatus(c.status);
        DownloadCommand command(c.zooId);
        Printed([&] { command.Do(); });
        EXPECT_EQ(m_zooList->GetStatus(), "Fetching the zoo...");
        ASSERT_TRUE(FramesUntilSettled());
        EXPECT_NE(m_printed.find("Couldn't download the zoo: " + std::string(c.reported)), std::string::npos)
            << m_printed;
        EXPECT_EQ(Current(), kZooListStateName);
        EXPECT_EQ(m_zooList->GetStatus(), "That zoo could not be fetched. Try again later.");
        EXPECT_EQ(m_engine->GetGameState()->GetPlayer(0), m_player.GetPtr());
        EXPECT_EQ(Server()->GetLevel().GetPtr(), level.GetPtr());
    }
    m_server.AnswerNormally();
}

}
}
