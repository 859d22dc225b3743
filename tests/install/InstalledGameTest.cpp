// The installed game run as a player starts it from the desktop's menu: from
// a folder that is neither its own nor its data's, it finds its data in
// share/tovu-kolbrin beside its bin/, shows the title and quits on Ctrl+Q.
#include "InstallSupport.h"
#include "SmokeSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class InstalledGame : public Smoke {
protected:
    void SetUp() override
    {
        if (!m_display.IsOpen())
            GTEST_SKIP() << "no X display";
        m_installation = std::make_unique<Installation>();
        ASSERT_TRUE(m_installation->IsInstalled()) << m_installation->Output();
        m_folder.UseProgram(m_installation->Prefix() / "bin/tovu-kolbrin");
    }

    std::unique_ptr<Installation> m_installation;
};

TEST_F(InstalledGame, StartsFromAnotherFolderToTheTitleAndQuits)
{
    // The program runs in the game folder's base, which holds no data: the
    // root holds nothing either, since nothing was copied there.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    EXPECT_TRUE(Contains(m_game->Output(),
                         "Root is " + (m_installation->Prefix() / "share/tovu-kolbrin").string() + "\n"))
        << m_game->Output();
    EXPECT_TRUE(Contains(m_game->Output(), "Opened glue file ok.\n")) << m_game->Output();
    // The title's start button comes to rest.
    EXPECT_TRUE(WaitForButton(kTitleStartX, 12.0f, 14.0f)) << "no start button on the title";

    Key("ctrl+q");
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    ExpectNoSanitizerReport(output);
}

}
