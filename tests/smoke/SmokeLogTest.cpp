// What a player's run prints and logs: the program started as a player
// starts it (without TOVU_TRACE) prints none of the traces the tests follow
// it by, and its "errors.txt" holds no look-up that found nothing.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// From the title through the main menu and the name entry into a new zoo,
// whose tutorial box is let close, then a click on the ground beside the
// keeper (which walks him). The start-up loading looked for the demo level's
// binary form, which the archive does not hold, before its text.
TEST_F(Smoke, APlayersRunPrintsNoTestTracesAndLogsNoEmptyLookUps)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({"TOVU_TRACE="}));
    // The title's start button, clicked until the main menu says it opened
    // (the attract demo, should it have taken over, goes back on a key).
    const std::string opened = "MAIN MENU!! active: 1\n";
    for (int attempt = 0; attempt < 5 && CountInOutput(opened) == 0 && m_game->IsRunning(); ++attempt) {
        WaitForButton(kTitleStartX, 12.0f, 14.0f, attempt == 0 ? 90 : 5);
        Click(kTitleStartX, kTitleStartY);
        for (double end = Now() + 3; Now() < end && CountInOutput(opened) == 0;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (CountInOutput(opened) == 0) {
            Key("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    ASSERT_EQ(CountInOutput(opened), 1) << m_game->Output();
    ChoosePlayer("name1");
    // The zoo's first frames open the tutorial box; without the traces the
    // zoo's start is seen there, given the time a loaded machine takes.
    bool isBoxShown = false;
    for (double end = Now() + 90; Now() < end && !isBoxShown && m_game->IsRunning();) {
        isBoxShown = IsBoxShown(m_display.Capture(m_window));
        if (!isBoxShown)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(isBoxShown) << m_game->Output();
    // Its pages turn by themselves, and it closes after the last: no click
    // is made before the one on the ground, so none can reach the ground
    // through the box (the box's close button is clicked only should it stay
    // on).
    bool isClosed = false;
    for (double end = Now() + 150; Now() < end && !isClosed && m_game->IsRunning();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        isClosed = !IsBoxShown(m_display.Capture(m_window));
        if (isClosed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            isClosed = !IsBoxShown(m_display.Capture(m_window));
        }
    }
    if (!isClosed)
        ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);
    Click(500, 330);
    WaitForFrames(10);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    for (const char* trace : {"Start-up loading done", "Playing ", "Mouse on the ground"})
        EXPECT_FALSE(Contains(output, trace)) << trace << "\n" << output;
    // The zoo was played and saved at the end.
    EXPECT_TRUE(std::filesystem::exists(m_folder.SaveDir() / "name1.tovu2")) << output;
    const std::string log = ReadWhole(m_folder.SaveDir() / "errors.txt");
    for (const char* lookUp : {"FILE EXISTS", "No such file"})
        EXPECT_FALSE(Contains(log, lookUp)) << lookUp << "\n" << log;
    ExpectNoSanitizerReport(output);
}
