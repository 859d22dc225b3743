#include "engine/objects/SingleGameObjectFactory.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"

namespace Tovu {

bool IsFreeGameObjectId(int id)
{
    return id > 0 && !Singleton<SingleEngine>::Instance()->GetGameObject(id);
}

int FindFreeGameObjectId(int first, int last)
{
    // Counted in 64 bits so that a range ending at the largest int ends.
    for (long long id = first; id <= last; ++id) {
        if (IsFreeGameObjectId(static_cast<int>(id)))
            return static_cast<int>(id);
    }
    return 0;
}

}
