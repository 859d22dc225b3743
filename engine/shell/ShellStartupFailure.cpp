/*
 * Gathers the texts of failed start-up steps in one string, prints and logs them as they come, and
 * shows them together in an SDL message box. Reports have to come before the show call, which puts
 * up whatever has gathered by then and returns 1. SDL's own error text is read, printed and
 * cleared in one place, so that an old error is not told again as a new one.
 */
#include "engine/shell/ShellStartupFailure.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/SingleEngine.h"
#include "engine/shell/Shell.h"
#include "engine/shell/ShellGL.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovu {

namespace {

// The title of the message box that tells of a failed start-up.
constexpr const char* kStartupFailureTitle = "Tovu Kolbrin can't start";
constexpr const char* kNoMessageBoxVariable = "TOVU_NO_MESSAGE_BOX";

// What made start-up fail, for the message box; empty while none did.
std::string s_startupFailure;

// A box needs a display: without one SDL fails to show it and nothing
// waits.
int ShowFailure(bool isLogged)
{
    // Unset gives null and set to nothing gives "", and both leave the box on.
    const char* noBox = std::getenv(kNoMessageBoxVariable);
    if (!s_startupFailure.empty() && !(noBox && *noBox)) {
        const std::string text =
            s_startupFailure + (isLogged ? "\n\nThe file errors.txt in " + GetSaveDir() + " keeps this." : "");
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kStartupFailureTitle, text.c_str(), nullptr) != 0)
            std::printf("No message box: %s\n", TakeAGLError().c_str());
    }
    return 1;
}

}

void ReportStartupFailure(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
        // The lines {"a", "b"} print as two lines but are logged and kept as "a b".
        text += (text.empty() ? "" : " ") + line;
    }
    Singleton<SingleEngine>::Instance()->LogError(text);
    s_startupFailure += (s_startupFailure.empty() ? "" : "\n") + text;
}

int ShowStartupFailure()
{
    return ShowFailure(true);
}

int ShowUnloggedStartupFailure(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    // Assigned, not appended, so this text replaces whatever was reported before.
    s_startupFailure = text;
    return ShowFailure(false);
}

std::string TakeAGLError()
{
    const char* error = SDL_GetError();
    // Copied before ReportAGLError clears SDL's error, since the pointer leads into SDL's own
    // buffer.
    std::string text = error && *error ? error : "unknown error";
    ReportAGLError();
    return text;
}

void ShowRunningMessageBox(const std::string& title, const std::string& text)
{
    const char* noBox = std::getenv(kNoMessageBoxVariable);
    if (noBox && *noBox)
        return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), ShellGL().window) != 0)
        std::printf("No message box: %s\n", TakeAGLError().c_str());
}

bool IsUnseenVideoDriver(const char* driver)
{
    // A null driver, SDL's answer while no video is initialised, counts as not unseen.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

int ReportAGLError()
{
    const char* text = SDL_GetError();
    if (!text || !*text)
        return 0;
    std::printf("AGL: %s\n", text);
    SDL_ClearError();
    return 1;
}

}
