// The engine's shared services: error reporting.
#include "engine/SingleEngine.h"

#include "foundation/File.h"
#include "foundation/FileSystem.h"
#include "foundation/Time.h"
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

}
