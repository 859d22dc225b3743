// The engine's shared services: error reporting and renderer set-up.
#include "engine/core/SingleEngine.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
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
    // The log is appended to; when it cannot be opened the line is lost.
    File log(false, File::kImplPlain);
    if (log.OpenWrite(GetSaveDir() + "errors.txt", 0, false, false, false)) {
        log.Write(Time::Now().ToString() + ": " + message);
        log.Close();
    }
}

void SingleEngine::InitRenderer()
{
    TovuGL::Init();
    TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
    if (GetConfigValue("lighting") == "y")
        TovuGL::Enable(TovuGL::Lighting);
    else
        TovuGL::Disable(TovuGL::Lighting);
}

}
