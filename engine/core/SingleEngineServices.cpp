// The engine's shared services: error reporting and renderer set-up.
#include "engine/SingleEngine.h"

#include "foundation/File.h"
#include "foundation/FileSystem.h"
#include "foundation/Time.h"
#include "foundation/TovuGL.h"
#include "engine/TextWriterBase.h"

#include <cstdio>

namespace Tovu {

void SingleEngine::ReportError(const std::string& message)
{
    if (m_textWriter)
        m_textWriter->AddLine(message);
    std::printf("%s\n", message.c_str());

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
