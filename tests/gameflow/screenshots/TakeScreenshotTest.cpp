#include "gameflow/screenshots/TakeScreenshot.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ZooTestServer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Rgb = std::array<int, 3>;

// A PNG as an independent reader (libpng's simplified API) decodes it:
// rows from the top.
struct DecodedPng {
    bool isRead = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    Rgb At(int x, int row) const
    {
        const unsigned char* p = &rgb[(static_cast<size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

DecodedPng ReadPng(const std::string& path)
{
    DecodedPng png;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return png;
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    png.isRead = png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) != 0;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    return png;
}

// A 65 by 48 frame (an odd width, so GL rows are not a multiple of four
// bytes) drawn for real: blue, with a green rectangle over the bottom 24
// rows of columns 0 to 32. Shrunk by 2 it is 32 by 24 pixels, the frame's
// last column dropped: the bottom 12 rows hold 16 green pixels, one of
// half green and half blue (block columns 32 and 33), then blue.
class TakeScreenshotTest : public testing::Test {
protected:
    static constexpr int kWidth = 65;
    static constexpr int kHeight = 48;

    TakeScreenshotTest() : m_saveDir(m_dir.Path())
    {
        // The client is made anew with the test server as "server".
        Singleton<PetOnline>::Destroy();
        Engine()->GetGameState()->Set("server", m_server.ServerSetting(), false);
    }
    ~TakeScreenshotTest() override
    {
        if (m_isViewportSet)
            Capture();
        Settle();
        Singleton<PetOnline>::Destroy();
        Engine()->GetGameState()->Set("server", "", false);
        Engine()->SetConfigValue("tkn-screenshot-scale", "2");
        if (m_isViewportSet)
            Engine()->SetViewport(m_oldWidth, m_oldHeight);
    }

    static SingleEngine* Engine() { return Singleton<SingleEngine>::Instance(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        m_oldWidth = Engine()->GetWindowWidth();
        m_oldHeight = Engine()->GetWindowHeight();
        Engine()->SetViewport(kWidth, kHeight);
        m_isViewportSet = true;
        // The game's default factor.
        Engine()->SetConfigValue("tkn-screenshot-scale", "2");
        TovuGL::SetMatrixMode(1);
        TovuGL::SetIdentity();
        TovuGL::SetMatrixMode(0);
        TovuGL::SetIdentity();
        TovuGL::SetColour(0, 1, 0, 1);
        // Pixel edges in normalised device coordinates: column 33 and row 24.
        const float right = 33.0f / kWidth * 2 - 1;
        const TovuGL::Vert quad[4] = {
            TovuGL::Vert(-1, -1, 0, 0, 0, 0, 0, 1), TovuGL::Vert(right, -1, 0, 0, 0, 0, 0, 1),
            TovuGL::Vert(right, 0, 0, 0, 0, 0, 0, 1), TovuGL::Vert(-1, 0, 0, 0, 0, 0, 0, 1)};
        TovuGL::DrawQuad(quad);
    }

    // The frame point and then the end of the writing, as before the
    // program ends.
    static void Capture()
    {
        testing::internal::CaptureStdout();
        CapturePendingScreenshots();
        FinishScreenshots(true);
        testing::internal::GetCapturedStdout();
    }

    // Polls the online client as the running zoo does until every request
    // it holds has been answered and handled.
    static bool Settle()
    {
        return WaitUntil(
            [] {
                Singleton<PetOnline>::Instance()->Update();
                return Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs() == 0;
            },
            8000);
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static SharedPtr<PetPlayerInfo> Player(const std::string& name)
    {
        return SharedPtr<PetPlayerInfo>(new PetPlayerInfo(0, name, false, false));
    }

    std::string SaveFolder() const { return GetSaveDir(); }

    TestTempDir m_dir;
    ScopedSaveDir m_saveDir;
    ZooTestServer m_server;
    ScopedHttpLimits m_limits{2000, 8 * 1024 * 1024};
    TestGLContext m_context{kWidth, kHeight};
    int m_oldWidth = 0;
    int m_oldHeight = 0;
    bool m_isViewportSet = false;
};

TEST_F(TakeScreenshotTest, KiwisThirdPictureIsListedAtOnceWrittenAfterTheCaptureAndSendsTheFirst)
{
    // The first two pictures are the whole frame, the third half of it, so
    // that the file sent tells which it is.
    SharedPtr<PetPlayerInfo> kiwi = Player("kiwi");
    Engine()->SetConfigValue("tkn-screenshot-scale", "1");
    TakeScreenshot(kiwi, false);
    TakeScreenshot(kiwi, false);
    Capture();
    ASSERT_EQ(kiwi->GetPictureInfo()->GetNumPictures(), 2);
    Engine()->SetConfigValue("tkn-screenshot-scale", "2");

    TakeScreenshot(kiwi, true);
    const std::string third = SaveFolder() + "kiwi-img-2.png";
    EXPECT_EQ(kiwi->GetPictureFileName(2), third);
    EXPECT_EQ(kiwi->GetPictureInfo()->GetNumPictures(), 3);
    // Nothing is read or sent until the frame reaches its capture point.
    EXPECT_TRUE(HasPendingScreenshots());
    EXPECT_FALSE(std::filesystem::exists(third));

    testing::internal::CaptureStdout();
    CapturePendingScreenshots();
    EXPECT_FALSE(HasPendingScreenshots());
    EXPECT_TRUE(HasUnfinishedScreenshots());
    // The upload waits for the file.
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs(), 0);
    FinishScreenshots(true);
    ASSERT_TRUE(Settle());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(HasUnfinishedScreenshots());
    ASSERT_TRUE(std::filesystem::exists(third));
    const std::string first = ReadBytes(SaveFolder() + "kiwi-img-0.png");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, ReadBytes(third));
    // Task 4 with picture 0's bytes, then the copy that publishes it under
    // the client's id, -1 while the server has given none.
    EXPECT_EQ(m_server.PublishedImage(-1), first);
    // Written whole under a temporary name first; none is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFolder()))
        files += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(files, 3);
}

TEST_F(TakeScreenshotTest, APngReaderSeesTheFrameHalvedUprightWithBlocksAveraged)
{
    SharedPtr<PetPlayerInfo> kiwi = Player("kiwi");
    TakeScreenshot(kiwi, false);
    Capture();

    const DecodedPng png = ReadPng(SaveFolder() + "kiwi-img-0.png");
    ASSERT_TRUE(png.isRead);
    ASSERT_EQ(png.width, 32);
    ASSERT_EQ(png.height, 24);
    const Rgb kGreen = {0, 255, 0};
    const Rgb kBlue = {0, 0, 255};
    const Rgb kHalf = {0, 127, 127};
    // Row 0 of the PNG is the top of the frame.
    for (int row : {0, 11, 12, 23}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const bool isBottom = row >= 12;
        EXPECT_EQ(png.At(0, row), isBottom ? kGreen : kBlue);
        EXPECT_EQ(png.At(15, row), isBottom ? kGreen : kBlue);
        EXPECT_EQ(png.At(16, row), isBottom ? kHalf : kBlue);
        EXPECT_EQ(png.At(17, row), kBlue);
        EXPECT_EQ(png.At(31, row), kBlue);
    }
}

TEST_F(TakeScreenshotTest, TheFactorIsCutToAWholeNumberOfAtLeastOneAndAtMostTheFrame)
{
    const struct {
        const char* scale;
        int width, height;
    } kCases[] = {{"1", 65, 48},  {"2.9", 32, 24}, {"3", 21, 16}, {"0", 65, 48},
                  {"-2", 65, 48}, {"0.5", 65, 48}, {"100", 1, 1}};
    SharedPtr<PetPlayerInfo> kiwi = Player("kiwi");
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.scale);
        Engine()->SetConfigValue("tkn-screenshot-scale", c.scale);
        TakeScreenshot(kiwi, false);
        Capture();
        const DecodedPng png = ReadPng(kiwi->GetPictureFileName(n++));
        ASSERT_TRUE(png.isRead);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
    }
}

TEST_F(TakeScreenshotTest, APlayerWhoseZooIsNotSavedGetsNoPictureAndSendsNone)
{
    SharedPtr<PetPlayerInfo> visitor = Player("game over");
    visitor->SetNoSave(true);
    TakeScreenshot(visitor, true);
    EXPECT_FALSE(HasUnfinishedScreenshots());
    Capture();
    EXPECT_EQ(visitor->GetPictureInfo()->GetNumPictures(), 0);
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "game over-img-0.png"));
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs(), 0);
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(TakeScreenshotTest, ANameThatCannotBeAFileNameGetsNoPicture)
{
    SharedPtr<PetPlayerInfo> player = Player("../kiwi");
    TakeScreenshot(player, true);
    EXPECT_FALSE(HasUnfinishedScreenshots());
    EXPECT_EQ(player->GetPictureInfo()->GetNumPictures(), 0);
    EXPECT_EQ(Singleton<PetOnline>::Instance()->GetRequests().GetNumReqs(), 0);
}

TEST_F(TakeScreenshotTest, APictureThatCannotBeWrittenStaysListedAndIsReported)
{
    SharedPtr<PetPlayerInfo> kiwi = Player("kiwi");
    // A folder in the picture's place: the file cannot be created.
    std::filesystem::create_directories(SaveFolder() + "kiwi-img-0.png");
    testing::internal::CaptureStdout();
    TakeScreenshot(kiwi, false);
    CapturePendingScreenshots();
    FinishScreenshots(true);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Failed to save png: couldn't put " + SaveFolder() + "kiwi-img-0.png in place"),
              std::string::npos)
        << said;
    EXPECT_EQ(kiwi->GetPictureInfo()->GetNumPictures(), 1);
}

}
}
