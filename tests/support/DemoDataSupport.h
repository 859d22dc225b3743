#pragma once
#include "foundation/core/Singleton.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/textures/SingleTextureServer.h"

#include <cstdlib>
#include <string>

namespace Tovu {

// The build folder that holds the packed demo data, as ctest passes it in
// TOVU_BUILD_DIR; empty when the test runs without it.
inline std::string DemoBuildDir()
{
    const char* build = std::getenv("TOVU_BUILD_DIR");
    return build ? build : "";
}

// Forgets the leaves, characters and textures the demo data loaded, so that
// the next test reads them afresh. The characters go before the textures
// their skins point to.
inline void ClearSceneCaches()
{
    if (Singleton<SingleCharacterManager>::Exists())
        Singleton<SingleCharacterManager>::Instance()->Clear();
    if (Singleton<SingleLeafServer>::Exists())
        Singleton<SingleLeafServer>::Instance()->Clear();
    SingleTextureServer::ReleaseTextures();
}

}
