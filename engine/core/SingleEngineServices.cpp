// The engine's shared services: error reporting and renderer set-up.
#include "engine/core/SingleEngine.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/Time.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/TextWriterBase.h"

#include <cstdio>

namespace Tovu {

void SingleEngine::ReportError(const std::string& message)
{
    if (m_textWriter)
        m_textWriter->AddLine(message);
    std::printf("%s\n", message.c_str());
    LogError(message);
}

void SingleEngine::LogError(const std::string& message)
{
    // The test is "greater than" so that one extra line can be written. With a limit of 3, calls 1
    // to 3 log their messages, call 4 logs the notice, and later calls return here.
    if (m_numLoggedErrors > kMaxLoggedErrors)
        return;
    ++m_numLoggedErrors;
    const std::string line = m_numLoggedErrors > kMaxLoggedErrors
                                 ? "Too many errors: the rest of this run's are not logged."
                                 : message;
    // The log is appended to; when it cannot be opened the line is lost.
    File log(false, File::kImplPlain);
    if (log.OpenWrite(GetSaveDir() + "errors.txt", 0, false, false, false)) {
        log.Write(Time::Now().ToString() + ": " + line);
        log.Close();
    }
}

namespace {

// Errors reported while the program ends, after the engine has gone, are
// only printed.
void LogToEngine(const std::string& line)
{
    if (Singleton<SingleEngine>::Exists())
        Singleton<SingleEngine>::Instance()->LogError(line);
}

}

void SingleEngine::ShowMessageBox(const std::string& title, const std::string& text)
{
    // Printing and logging come first, so the text is recorded even when no message box callback
    // is set.
    std::printf("%s: %s\n", title.c_str(), text.c_str());
    LogError(title + ": " + text);
    if (m_showMessageBox)
        m_showMessageBox(title, text);
}

void RequestQuit()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // An installed requester takes the place of the direct OnQuit call; OnQuit is called here only
    // when there is none.
    if (SingleEngine::QuitRequester requester = engine->GetQuitRequester())
        requester();
    else
        engine->OnQuit();
}

void SingleEngine::LogReportedErrors()
{
    // A plain function is handed over, not one bound to this engine: it looks the engine up on
    // every call and so keeps no pointer that could outlive it.
    SetErrorLog(&LogToEngine);
}

void SingleEngine::InitRenderer()
{
    TovuGL::Init();
    TovuGL::SetPerspectiveProjection(kPictureFovDegrees, kPictureAspect);
    // Only the exact value "y" turns lighting on; any other, "Y" and "yes" included, turns it off
    // explicitly.
    if (GetConfigValue("lighting") == "y")
        TovuGL::Enable(TovuGL::Lighting);
    else
        TovuGL::Disable(TovuGL::Lighting);
}

}
