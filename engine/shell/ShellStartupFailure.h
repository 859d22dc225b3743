#pragma once
#include <string>
#include <vector>

namespace Tovu {

// How the shell tells of a failed start-up and of a failure while the game
// runs. A player who started the game from a desktop menu sees no standard
// output, so a failed start-up also shows a message box where a display
// allows one, unless the environment variable TOVU_NO_MESSAGE_BOX is set to
// anything but the empty text (a box waits for a click, which nothing gives
// it under a test run).

// A start-up failure: each line printed on standard output, all of them
// logged as one line in "errors.txt" and kept for the message box that
// ShowStartupFailure puts up.
void ReportStartupFailure(const std::vector<std::string>& lines);
// The program's status after a failed start-up (1), once the failures
// reported have been shown in a message box.
int ShowStartupFailure();
// The same for a failure that is printed and shown but not logged: a
// second copy of the game must not write to the first one's log.
int ShowUnloggedStartupFailure(const std::string& text);
// The windowing layer's last error text, taken: it is printed ("AGL: ")
// and cleared.
std::string TakeAGLError();
// A message box for the player while the game runs (a save failed at
// quit).
void ShowRunningMessageBox(const std::string& title, const std::string& text);
// SDL's drivers that draw nowhere anyone sees: a game on them would run
// unseen until killed.
bool IsUnseenVideoDriver(const char* driver);

}
