#include "zoo/behaviours/PetAiDecide.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

void PetAiDecide::OnActivated()
{
    PetAi::OnActivated();
}

void PetAiDecide::Update()
{
    m_elapsed += Singleton<SingleEngine>::Instance()->GetDeltaTime();
}

bool PetAiDecide::IsBetterTarget(GameObject*)
{
    return true;
}

}
