#include "gameflow/states/EsPetMain.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-main", new EsPetMain), true);

}

void EsPetMain::Draw()
{
}

}
