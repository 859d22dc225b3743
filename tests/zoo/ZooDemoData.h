#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <string>

namespace Tovu {

// The shipped demo data for a zoo test: the packed archive of the build
// folder is opened (every data file is read from it meanwhile) and its
// character list loaded. IsReady is false when the build folder is not
// known or the archive does not open. Afterwards the archive is closed,
// the scene's caches are emptied and the file root is put back.
class ZooDemoData {
public:
    ZooDemoData() : m_oldRoot(File::GetRoot())
    {
        if (DemoBuildDir().empty())
            return;
        File::SetRoot(DemoBuildDir() + "/", "/");
        if (!FileImplGlue::OpenGlueFile("data.glue"))
            return;
        Printed([&] { m_isReady = Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"); });
    }
    ~ZooDemoData()
    {
        ClearSceneCaches();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(m_oldRoot, "/");
    }
    ZooDemoData(const ZooDemoData&) = delete;
    ZooDemoData& operator=(const ZooDemoData&) = delete;

    bool IsReady() const { return m_isReady; }

private:
    std::string m_oldRoot;
    bool m_isReady = false;
};

}
