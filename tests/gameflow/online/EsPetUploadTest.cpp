#include "gameflow/online/EsPetUpload.h"

#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gameflow/online/OnlineScreensSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace Tovu {
namespace {

constexpr const char* kUploading = "Putting your zoo online...";
constexpr const char* kPublished = "Your zoo is online for other keepers to visit!";
constexpr const char* kFailed = "Sorry, your zoo could not be put online.";

class EsPetUploadTest : public OnlineScreens {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnlineScreens::SetUp());
        m_player->SetOnlineId(21);
        Online()->SetPlayerId(21);
    }
    // As the pause menu opens it.
    void OpenFromThePauseMenu()
    {
        Enter("pet-paused");
        m_upload->SetNextState("pet-paused");
        Enter(kUploadStateName);
    }
    void WritePicture()
    {
        std::ofstream(m_player->GetPictureFileName(0), std::ios::binary) << "picture of kiwi's zoo";
    }
};

TEST_F(EsPetUploadTest, TheScreenShowsTheResultThenFadesBackToThePauseMenu)
{
    enum class Answer { Normally, Status500, Never };
    const struct {
        const char* what;
        Answer answer;
        const char* message;
        const char* reported;
    } kCases[] = {
        {"published", Answer::Normally, kPublished, nullptr},
        {"status 500", Answer::Status500, kFailed, "UPLOAD FAILED: Status 500 from server 127.0.0.1:"},
        {"a server that never answers", Answer::Never, kFailed, "UPLOAD FAILED: "},
    };
    WritePicture();
    ScopedHttpLimits limits(600, 1024 * 1024);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        switch (c.answer) {
        case Answer::Normally:
            m_server.AnswerNormally();
            break;
        case Answer::Status500:
            m_server.AnswerWithStatus(500);
            break;
        case Answer::Never:
            m_server.NeverAnswer();
            break;
        }
        const size_t copiesBefore = RequestsWith("task=6").size() + RequestsWith("task=7").size();
        OpenFromThePauseMenu();
        EXPECT_EQ(m_upload->GetMessage(), kUploading);
        EXPECT_FALSE(m_upload->IsEnded());
        // The zoo and its picture.
        EXPECT_EQ(Online()->GetRequests().CountReqsWithName("upload"), 2);

        ASSERT_TRUE(RealFramesUntil([this] { return m_upload->IsEnded(); }));
        EXPECT_EQ(m_upload->GetMessage(), c.message);
        EXPECT_EQ(m_upload->IsPublished(), c.reported == nullptr);
        if (c.reported)
            EXPECT_NE(m_printed.find(c.reported), std::string::npos) << m_printed;
        const size_t copies = RequestsWith("task=6").size() + RequestsWith("task=7").size() - copiesBefore;
        EXPECT_EQ(copies, c.reported ? 0u : 2u);
        EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);

        // The result shows for a second and a half, then the screen fades
        // out in two seconds.
        Frames(50);
        EXPECT_EQ(Current(), kUploadStateName);
        EXPECT_EQ(m_upload->GetMessage(), c.message);
        Frames(100);
        EXPECT_EQ(Current(), "pet-paused");
    }
    EXPECT_EQ(m_server.PublishedLevel(21), m_zooText);
    EXPECT_EQ(m_server.PublishedImage(21), "picture of kiwi's zoo");
    m_server.AnswerNormally();
}

TEST_F(EsPetUploadTest, WithoutAPictureTheZooAloneIsPutOnline)
{
    OpenFromThePauseMenu();
    EXPECT_EQ(Online()->GetRequests().CountReqsWithName("upload"), 1);
    ASSERT_TRUE(RealFramesUntil([this] { return m_upload->IsEnded(); }));
    EXPECT_TRUE(m_upload->IsPublished());
    EXPECT_EQ(m_server.PublishedLevel(21), m_zooText);
    EXPECT_EQ(RequestsWith("task=7").size(), 0u);
}

TEST_F(EsPetUploadTest, TheScreenGivesUpOnAServerSlowerThanItsExchangesCanBe)
{
    // Exchanges that may take ten seconds; the screen waits twice that and
    // two seconds more.
    ScopedHttpLimits limits(10000, 1024 * 1024);
    EXPECT_FLOAT_EQ(EsPetUpload::GetWaitLimit(), 22.0f);
    m_server.NeverAnswer();
    OpenFromThePauseMenu();
    Frames(660, 0.033);
    EXPECT_FALSE(m_upload->IsEnded());
    const std::string printed = Frames(10, 0.033);
    EXPECT_TRUE(m_upload->IsEnded());
    EXPECT_NE(printed.find("Upload failed: the zoo server did not answer in time."), std::string::npos)
        << printed;
    EXPECT_EQ(m_upload->GetMessage(), kFailed);
    Frames(160);
    EXPECT_EQ(Current(), "pet-paused");
    m_server.AnswerNormally();
}

TEST_F(EsPetUploadTest, AVisitedZooIsNotPutOnline)
{
    GameState* players = m_engine->GetGameState();
    players->ClearPlayers();
    PetPlayerInfo* visitor = CreatePetPlayerInfo(0, "game over", false, false);
    visitor->SetNoSave(true);
    players->AddPlayer(visitor);
    Enter("pet-paused");
    m_upload->SetNextState("pet-paused");
    const std::string printed = Printed([&] { m_engine->ChangeState(kUploadStateName, 1); });
    EXPECT_NE(printed.find("Upload failed: only a player's own zoo can be put online."), std::string::npos)
        << printed;
    EXPECT_TRUE(m_upload->IsEnded());
    EXPECT_EQ(m_upload->GetMessage(), kFailed);
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);
    Frames(160);
    EXPECT_EQ(Current(), "pet-paused");
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(EsPetUploadTest, QuittingWhileItShowsIsThePauseMenusQuitAndInputDoesNothing)
{
    OpenFromThePauseMenu();
    m_log.clear();
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMouseButton(false, false, false);
    m_engine->OnKey(27, true);
    m_engine->OnKey(27, false);
    EXPECT_EQ(Current(), kUploadStateName);
    Printed([&] { m_engine->OnQuit(); });
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "pet-paused:OnQuit"), 1);
    ASSERT_TRUE(FramesUntilSettled());
}

// A picture the camera uploaded, as the game does (UploadImage, under a
// number of its own), is being published when the screen opens: its copy
// request is out, and its answer comes while the screen waits for its own
// zoo and picture. That end is the camera's, not the screen's picture: the
// screen waits on for its own, which comes last, and then tells of the zoo
// put online whole.
TEST_F(EsPetUploadTest, APictureOfTheCamerasEndingMeanwhileIsNotTheScreensPicture)
{
    WritePicture();
    ScopedHttpLimits limits(8000, 1024 * 1024);
    // Every copy of a picture is answered a second after it is asked for.
    m_server.DelayTask(7, 1000);
    ASSERT_TRUE(Online()->UploadImage(m_player, 0));
    const int cameras = Online()->GetLastUploadId();
    ASSERT_TRUE(WaitUntil([] {
        Online()->Update();
        return Online()->GetRequests().CountReqsWithName("upload") == 0;
    }));
    ASSERT_EQ(Online()->GetRequests().CountReqsWithName("copy-uploaded-file"), 1);
    // The screen's picture is answered long after the camera's copy and the
    // zoo's upload and copy.
    m_server.DelayTask(4, 4000);

    OpenFromThePauseMenu();
    ASSERT_EQ(Online()->GetRequests().CountReqsWithName("upload"), 2);
    EXPECT_GT(Online()->GetLastUploadId(), cameras + 1);
    // The zoo's upload has been handled and both copies answered: the
    // camera's picture has ended, the screen's is still on its way.
    ASSERT_TRUE(RealFramesUntil([] {
        return Online()->GetRequests().CountReqsWithName("upload") == 1 &&
               Online()->GetRequests().CountReqsWithName("copy-uploaded-file") == 0;
    }));
    EXPECT_EQ(RequestsWith("task=6").size(), 1u);
    EXPECT_EQ(RequestsWith("task=7").size(), 1u);
    EXPECT_FALSE(m_upload->IsEnded());
    EXPECT_EQ(m_upload->GetMessage(), kUploading);

    ASSERT_TRUE(RealFramesUntil([this] { return m_upload->IsEnded(); }));
    EXPECT_EQ(RequestsWith("task=7").size(), 2u);
    EXPECT_TRUE(m_upload->IsPublished());
    EXPECT_EQ(m_upload->GetMessage(), kPublished);
    EXPECT_EQ(m_server.PublishedLevel(21), m_zooText);
    ASSERT_TRUE(FramesUntilSettled());
}

// A picture of the camera's is still being uploaded when the screen opens:
// with the zoo's upload the two uploads the client allows are out, and the
// screen's picture is not sent. The screen tells of the failure rather
// than of a zoo put online whole.
TEST_F(EsPetUploadTest, APictureThatCannotBeSentForTheUploadsOutIsAFailure)
{
    WritePicture();
    ScopedHttpLimits limits(3000, 1024 * 1024);
    m_server.NeverAnswer();
    ASSERT_TRUE(Online()->UploadImage(m_player, 0));
    ASSERT_TRUE(m_server.WaitForRequests(1));
    m_server.AnswerNormally();

    Enter("pet-paused");
    m_upload->SetNextState("pet-paused");
    const std::string printed = Printed([&] { m_engine->ChangeState(kUploadStateName, 1); });
    EXPECT_NE(printed.find("Upload failed: the picture could not be sent."), std::string::npos) << printed;
    EXPECT_FALSE(m_upload->IsEnded());
    ASSERT_TRUE(RealFramesUntil([this] { return m_upload->IsEnded(); }));
    EXPECT_FALSE(m_upload->IsPublished());
    EXPECT_EQ(m_upload->GetMessage(), kFailed);
    EXPECT_EQ(m_server.PublishedLevel(21), m_zooText);
    ASSERT_TRUE(FramesUntilSettled());
}

TEST_F(EsPetUploadTest, AnEndOfAnotherUploadIsNotTheScreens)
{
    OpenFromThePauseMenu();
    const int zooUpload = Online()->GetLastUploadId();
    ASSERT_GT(zooUpload, 0);
    // The screen waits for the zoo alone: a picture's end (the camera's)
    // and a second end of the zoo's change nothing.
    m_upload->OnUploadEnded(zooUpload + 1, false);
    EXPECT_FALSE(m_upload->IsEnded());
    ASSERT_TRUE(RealFramesUntil([this] { return m_upload->IsEnded(); }));
    EXPECT_TRUE(m_upload->IsPublished());
    m_upload->OnUploadEnded(zooUpload, false);
    EXPECT_TRUE(m_upload->IsPublished());
    EXPECT_EQ(m_upload->GetMessage(), kPublished);
}

}
}
