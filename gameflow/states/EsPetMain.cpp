#include "gameflow/EsPetMain.h"

#include "foundation/Singleton.h"
#include "engine/SingleEngine.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-main", new EsPetMain), true);

}

void EsPetMain::Draw()
{
}

}
