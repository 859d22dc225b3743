/*
 * Checks the online client request by request against a local test server: the exact bytes it
 * sends, how it reads replies, and what it refuses to send. Calls on the client queue requests
 * that go out on workers, and replies take effect when the client is polled on the test's own
 * thread, so a test can change the game between the two. The later table tests skip the network
 * and hand a request a finished result. The client is a singleton that keeps its base address and
 * player id, so cases that need a clean one destroy it first.
 */
#include "gameflow/online/PetOnline.h"

#include "foundation/files/FileSystem.h"
#include "foundation/net/Url.h"
#include "world/levels/LevelServeOnFly.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "tests/gameflow/online/OnlineTestSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Tovu {

namespace {

using PetOnlineProtocol = OnlineFixture;

// The text an empty level factory saves as: the saved zoo's header and a
// count of no workers.
const std::string kEmptyZoo = "// File version\n11\n\n0\n";

// The stream is a temporary, closed at the end of the statement, so the whole picture is on disk
// before an upload opens it. It replaces an old picture of that name but can't create a missing
// folder.
void WritePicture(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}

// The second setting must have no effect: the address is worked out at the first call and kept
// until the client is destroyed.
TEST_F(PetOnlineProtocol, BaseUrlIsTheServerSettingReadOnce)
{
    EXPECT_EQ(Online()->GetBaseUrl(), m_server.ServerSetting() + "/tkn-online.pl");
    m_engine->GetGameState()->Set("server", "elsewhere.invalid/zoo", false);
    EXPECT_EQ(Online()->GetBaseUrl(), m_server.ServerSetting() + "/tkn-online.pl");
}

TEST_F(PetOnlineProtocol, WithoutAServerRequestsFailQuicklyAndQuietly)
{
    // Must come before the first GetBaseUrl(), since the client keeps the address it finds then.
    m_engine->GetGameState()->Set("server", "", false);
    EXPECT_EQ(Online()->GetBaseUrl(), "127.0.0.1:7380/tovu-kolbrin/tkn-online.pl");
    const Stopwatch clock;
    std::string printed = Printed([&] {
        ASSERT_TRUE(Online()->ListZoos());
        ASSERT_TRUE(Online()->RequestId(m_player));
        EXPECT_TRUE(Settle());
    });
    // Well under the limit of 2000 that the fixture sets, so neither request may fail by waiting
    // for its time-out.
    EXPECT_LT(clock.ElapsedMs(), 1000);
    EXPECT_EQ(printed.find("FAILED"), std::string::npos) << printed;
    EXPECT_EQ(m_player->GetOnlineId(), -1);
    EXPECT_TRUE(m_list->Results().empty());
}

TEST_F(PetOnlineProtocol, ListZoosIsOneGetOfTask1)
{
    m_server.Publish(17, "kiwi", kEmptyZoo);
    ASSERT_TRUE(Online()->ListZoos());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_server.Requests(), std::vector<std::string>{Get("task=1")});
    ASSERT_EQ(m_list->Results().size(), 1u);
    // Child 1 of the root's child 1 is the list of zoos, and its child 0 is the first zoo, which
    // holds the id and then the name.
    const XmlNode zoo = m_list->Results()[0].GetChild(1).GetChild(1).GetChild(0);
    EXPECT_EQ(zoo.GetChild(0).GetText(0), "17");
    EXPECT_EQ(zoo.GetChild(1).GetText(0), "kiwi");
}

// The reply is handled in Settle(), when another state is already current, so it must find the
// list by its registered name and not through the current state.
TEST_F(PetOnlineProtocol, AListReplyAfterTheListWasLeftStillReachesIt)
{
    m_server.Publish(17, "kiwi", kEmptyZoo);
    ShowZooList();
    ASSERT_TRUE(Online()->ListZoos());
    m_engine->ChangeState("pet-main", 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_list->Results().size(), 1u);
}

// A request counts as live until its reply has been handled by polling, so the same call is
// refused before Settle() and accepted after it.
TEST_F(PetOnlineProtocol, ASecondListRequestWhileOneIsLiveIsNotSent)
{
    ASSERT_TRUE(Online()->ListZoos());
    EXPECT_FALSE(Online()->ListZoos());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_TRUE(Online()->ListZoos());
}

TEST_F(PetOnlineProtocol, RequestIdEncodesTheNameAndKeepsTheAnswer)
{
    // Covers both sides of the encoding: space, & and ~ become %20, %26 and %7e, while the dot,
    // hyphen, slash, backslash, underscore and digit go out as they are.
    m_player->SetName("Kiwi & Co. -/\\_9~");
    ASSERT_TRUE(Online()->RequestId(m_player));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.Requests(),
              std::vector<std::string>{Get("task=2&playername=Kiwi%20%26%20Co.%20-/\\_9%7e")});
    EXPECT_EQ(m_player->GetOnlineId(), 17);
    EXPECT_EQ(Online()->GetPlayerId(), 17);
}

TEST_F(PetOnlineProtocol, UploadLevelPostsTheSavedZooThenCopiesItWithTheClientsId)
{
    // The record has no id yet: the upload says -1, the copy the client's.
    Online()->SetPlayerId(17);
    ASSERT_TRUE(Online()->UploadLevel(m_player));
    ASSERT_TRUE(Settle());
    // The fixed part has 25 characters and the encoded zoo 34, which makes the 59 of the
    // Content-Length. Spaces and line ends grow to three characters each; the slashes stay single.
    const std::string body = "task=3&playerid=-1&level=" + std::string("//%20File%20version%0a11%0a%0a0%0a");
    ASSERT_EQ(m_server.Requests().size(), 2u);
    EXPECT_EQ(m_server.Requests()[0], "POST /zoo/tkn-online.pl HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                                      "Content-Length: 59\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
                                          body);
    EXPECT_EQ(body.size(), 59u);
    EXPECT_EQ(m_server.Requests()[1], Get("task=6&playerid=17"));
    // Published under the id the copy named; the upload's own -1 stays
    // pending.
    EXPECT_EQ(m_server.PendingLevel(-1), kEmptyZoo);
}

TEST_F(PetOnlineProtocol, UploadImageEncodesEveryByteThenCopiesWithTask7)
{
    m_player->SetOnlineId(17);
    Online()->SetPlayerId(17);
    GetSaveDir();
    // The length is passed because the picture holds a null byte, at which a plain literal would
    // end. Unlike a name, a picture has its letters escaped too: 6 bytes become 18 characters, and
    // with the 25 before them that makes 43.
    WritePicture(m_player->GetPictureFileName(0), std::string("\x89PNG\0a", 6));
    ASSERT_TRUE(Online()->UploadImage(m_player, 0));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_server.Requests().size(), 2u);
    EXPECT_EQ(m_server.Requests()[0], "POST /zoo/tkn-online.pl HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                                      "Content-Length: 43\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                                      "task=4&playerid=17&image=%89%50%4e%47%00%61");
    EXPECT_EQ(m_server.Requests()[1], Get("task=7&playerid=17"));
    EXPECT_EQ(m_server.PublishedImage(17), std::string("\x89PNG\0a", 6));
}

// The picture is read and encoded as its upload goes out, on the upload's
// worker: the request queued on the main thread holds none of its bytes.
TEST_F(PetOnlineProtocol, UploadImageReadsThePictureOnTheUploadsWorker)
{
    m_player->SetOnlineId(17);
    GetSaveDir();
    WritePicture(m_player->GetPictureFileName(0), "png");
    ASSERT_TRUE(Online()->UploadImage(m_player, 0));
    ASSERT_EQ(Online()->GetRequests().GetNumReqs(), 1);
    // The queued address stops right after "image=". The bytes appear only in the body the server
    // reads, checked below.
    EXPECT_EQ(Online()->GetRequests().GetReqs()[0]->GetUrl(),
              m_server.ServerSetting() + "/tkn-online.pl?task=4&playerid=17&image=");
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(m_server.Requests().empty());
    const std::string sent = m_server.Requests()[0];
    // The body starts 4 characters past the start of the blank line that ends the headers.
    EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), "task=4&playerid=17&image=%70%6e%67");
}

// A picture larger than any the camera makes is not sent, nor is a folder
// under a picture's name: each is reported.
TEST_F(PetOnlineProtocol, APictureTooLargeOrNoFileIsReportedAndNotSent)
{
    GetSaveDir();
    const std::string name = m_player->GetPictureFileName(0);
    WritePicture(name, "");
    // Grows the file to one byte over the limit without writing 8 MB of data. A picture of exactly
    // the limit isn't tried here.
    std::filesystem::resize_file(name, PetOnline::kMaxPictureBytes + 1);
    std::string printed = Printed([&] { EXPECT_FALSE(Online()->UploadImage(m_player, 0)); });
    EXPECT_NE(printed.find("Can't upload picture " + name + ": larger than 8388608 bytes"), std::string::npos)
        << printed;
    // The file has to go first, as a folder can't be created under a name that is taken.
    std::filesystem::remove(name);
    std::filesystem::create_directory(name);
    printed = Printed([&] { EXPECT_FALSE(Online()->UploadImage(m_player, 0)); });
    EXPECT_NE(printed.find("Can't upload picture " + name + ": "), std::string::npos) << printed;
    std::filesystem::remove(name);
    // Both refusals happen in the call itself, before anything is queued, so no polling is needed.
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);
    EXPECT_TRUE(m_server.Requests().empty());
}

// Six bytes with a buffer of 3 take two full pieces, and with a buffer of 4 a full piece and one
// of 2. The server must see the same body either way, so neither a repeated nor a lost piece at
// the end goes unnoticed.
TEST_F(PetOnlineProtocol, UploadImageReadsInPiecesOfTheBufferSize)
{
    const struct {
        const char* bufSize;
        const char* bytes;
        const char* image;
    } kCases[] = {
        // An exact multiple of the buffer is sent whole, nothing more.
        {"3", "abcdef", "%61%62%63%64%65%66"},
        {"4", "abcdef", "%61%62%63%64%65%66"},
        // Below 1 is taken as 1; the loop ends.
        {"0", "abc", "%61%62%63"},
        {"-5", "", ""},
    };
    GetSaveDir();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bufSize);
        // A new client for each case, so that a buffer size taken for an earlier one can't carry
        // over.
        Singleton<PetOnline>::Destroy();
        m_engine->SetConfigValue("upload-buf-size", c.bufSize);
        WritePicture(m_player->GetPictureFileName(1), c.bytes);
        // The server keeps its requests across the cases, so this case's upload is the one at the
        // old count. A copy request may follow it, hence the check for more and not for exactly
        // one.
        const size_t before = m_server.Requests().size();
        ASSERT_TRUE(Online()->UploadImage(m_player, 1));
        ASSERT_TRUE(Settle());
        ASSERT_GT(m_server.Requests().size(), before);
        const std::string sent = m_server.Requests()[before];
        EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), "task=4&playerid=-1&image=" + std::string(c.image));
    }
}

TEST_F(PetOnlineProtocol, UploadImageOfAMissingPictureSendsNothing)
{
    EXPECT_FALSE(Online()->UploadImage(m_player, 4));
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);
}

// Zoo and picture uploads share one limit of two: with one of each live, another of either kind is
// refused.
TEST_F(PetOnlineProtocol, AThirdUploadWhileTwoAreLiveIsNotSent)
{
    // Without answers neither upload can finish and free its place while the test runs.
    m_server.NeverAnswer();
    GetSaveDir();
    WritePicture(m_player->GetPictureFileName(0), "png");
    ASSERT_TRUE(Online()->UploadLevel(m_player));
    ASSERT_TRUE(Online()->UploadImage(m_player, 0));
    EXPECT_FALSE(Online()->UploadImage(m_player, 0));
    EXPECT_FALSE(Online()->UploadLevel(m_player));
    // The uploads are sent by workers, so the test waits until both have arrived before it counts
    // them.
    ASSERT_TRUE(m_server.WaitForRequests(2));
    EXPECT_EQ(Online()->GetRequests().CountReqsWithName("upload"), 2);
    EXPECT_EQ(m_server.Requests().size(), 2u);
}

// The refused call for zoo 24 must leave no trace: the server sees zoo 23 alone.
TEST_F(PetOnlineProtocol, DownloadIsAGetOfTask5WithTheZooId)
{
    ASSERT_TRUE(Online()->Download(23));
    EXPECT_FALSE(Online()->Download(24));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.Requests(), std::vector<std::string>{Get("task=5&id=23")});
}

TEST_F(PetOnlineProtocol, SendStatsSendsTheCountersSpeciesAndHearts)
{
    // The id in the request is the client's; the player's record has none here.
    Online()->SetPlayerId(17);
    // Five steps of counter 3 give "3:5" and the hearts give "200:120". Counters still at zero are
    // left out, while 100 to 103 are sent even at 0.
    for (int i = 0; i < 5; ++i)
        m_player->IncStat(3);
    m_player->AddToHeartScore(120);
    ASSERT_TRUE(Online()->SendStats(m_player));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_server.Requests(),
              std::vector<std::string>{Get("task=10&playerid=17&stats=3:5,100:0,101:0,102:0,103:0,200:120")});
    EXPECT_EQ(m_server.Stats(), std::vector<std::string>{"17 3:5,100:0,101:0,102:0,103:0,200:120"});
}

TEST_F(PetOnlineProtocol, StatsAreNeverSentForAPlayerWithoutASave)
{
    m_player->SetNoSave(true);
    EXPECT_FALSE(Online()->SendStats(m_player));
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);
}

// The server answers 17 in each case. The record or the player list is changed after the request
// is queued but before Settle() handles the reply, so the check has to be made when the answer
// arrives. If the record may not take the id, the client doesn't take it either. The local pointer
// keeps the replaced player alive for the last checks.
TEST_F(PetOnlineProtocol, AnIdIsKeptOnlyByPlayerZerosRecordWhileItHasNone)
{
    const struct {
        const char* what;
        int recordId;
        bool isStillPlayerZero;
        int expectedRecordId;
        int expectedClientId;
    } kCases[] = {
        {"waiting for an id", -1, true, 17, 17},
        {"given an id meanwhile", 5, true, 5, -1},
        {"no longer player 0's", -1, false, -1, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Singleton<PetOnline>::Destroy();
        SharedPtr<PetPlayerInfo> player(CreatePetPlayerInfo(0, "kiwi", false, false));
        GameState* players = m_engine->GetGameState();
        players->ClearPlayers();
        players->AddPlayer(player.GetPtr());
        ASSERT_TRUE(Online()->RequestId(player));
        player->SetOnlineId(c.recordId);
        if (!c.isStillPlayerZero) {
            players->ClearPlayers();
            players->AddPlayer(CreatePetPlayerInfo(0, "game over", false, false));
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(player->GetOnlineId(), c.expectedRecordId);
        EXPECT_EQ(Online()->GetPlayerId(), c.expectedClientId);
    }
}

// The id is the second element inside the first top-level element. Comments and text between
// elements don't count towards that place, so the second row still gives 42. The name must match
// in case, and digits are read up to the first other character. A misplaced id, one too large for
// an int or XML that isn't closed leaves the record at -1.
TEST_F(PetOnlineProtocol, AnIdReplyIsReadFromItsPlace)
{
    const struct {
        const char* reply;
        int expectedId;
    } kCases[] = {
        {"<?xml version=\"1.0\"?><r><ok/><id>42</id></r>", 42},
        {"junk<?xml version=\"1.0\"?><r><!-- c --><ok/>text<id>42x</id></r>", 42},
        // No digits read as 0.
        {"<?xml version=\"1.0\"?><r><ok/><id>x1</id></r>", 0},
        {"<?xml version=\"1.0\"?><r><ok/><ID>42</ID></r>", -1},
        {"<?xml version=\"1.0\"?><r><id>42</id></r>", -1},
        // Top-level element 0 only.
        {"<?xml version=\"1.0\"?><h/><r><ok/><id>42</id></r>", -1},
        {"<?xml version=\"1.0\"?><r><ok/><id>99999999999</id></r>", -1},
        {"<?xml version=\"1.0\"?><r><ok/><id>42</id>", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reply);
        // Back to no id, since a record that has one would keep it and hide this case's result.
        m_player->SetOnlineId(-1);
        PetOnlineReqId request(Online()->GetBaseUrl(), m_player);
        Printed([&] { request.HandleReply(ResultOf(Reply(c.reply))); });
        EXPECT_EQ(m_player->GetOnlineId(), c.expectedId);
    }
}

// Tries both ends of the range, 200 and 299, and 199 just below it. All replies carry the same
// sound XML, so the status alone decides.
TEST_F(PetOnlineProtocol, OnlyA2xxReplyCounts)
{
    const struct {
        int status;
        int expectedId;
    } kCases[] = {{200, 42}, {204, 42}, {299, 42}, {199, 0}, {301, 0}, {404, 0}, {500, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        m_player->SetOnlineId(-1);
        PetOnlineReqId request(Online()->GetBaseUrl(), m_player);
        request.HandleReply(ResultOf(Reply("<?xml version=\"1.0\"?><r><ok/><id>42</id></r>", c.status)));
        // A 0 in the table means the id isn't taken, so the record must still hold -1.
        EXPECT_EQ(m_player->GetOnlineId(), c.expectedId == 0 ? -1 : c.expectedId);
    }
}

}

namespace Tovu {

TEST_F(PetOnlineProtocol, AFailedCopyRequestIsReported)
{
    // Built by hand, since a refused connection has no reply to parse.
    HttpResult refused;
    refused.SetErrorString("Failed to connect to server 127.0.0.1:9");
    const struct {
        const char* what;
        HttpResult result;
        const char* printed;
    } kCases[] = {
        {"published", ResultOf(Reply("<?xml version=\"1.0\"?><r><ok/></r>")), ""},
        {"status 500", ResultOf(Reply("<?xml version=\"1.0\"?><r><ok/></r>", 500)),
         "Copy request failed: Status 500 from server 127.0.0.1:4321\n"},
        {"refused", refused, "Copy request failed: Failed to connect to server 127.0.0.1:9\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        PetOnlineCopyUploadedFile request("127.0.0.1:4321/zoo/tkn-online.pl?task=6&playerid=17", 6);
        EXPECT_EQ(Printed([&] { request.HandleReply(c.result); }), c.printed);
    }
}

}
