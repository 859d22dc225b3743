// The engine's shared services: error reporting.
#include "engine/SingleEngine.h"

#include "engine/TextWriterBase.h"

#include <cstdio>

namespace Tovu {

void SingleEngine::ReportError(const std::string& message)
{
    if (m_textWriter)
        m_textWriter->AddLine(message);
    std::printf("%s\n", message.c_str());
}

}
