#include "gameflow/online/StatsUpload.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/GameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"

namespace Tovu {

SpeciesCounts CountPetsBySpecies()
{
    static const char* const kSpecies[] = {"rabbit", "cat", "squirrel", "dino"};
    SpeciesCounts counts;
    for (int key = 0; key < 4; ++key)
        counts.emplace_back(key, 0);
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr());
        if (!pet || pet->IsEgg() || pet->GetState() == GameObject::kStateHidden ||
            pet->GetState() == GameObject::kStateDying)
            continue;
        for (int key = 0; key < 4; ++key) {
            if (pet->GetSpecies() == kSpecies[key])
                ++counts[key].second;
        }
    }
    return counts;
}

std::string BuildStatsList(const PetPlayerInfo& player, const SpeciesCounts& species)
{
    std::string list;
    for (int i = 0; i < PetPlayerInfo::kNumStats; ++i) {
        const int value = player.GetStat(i);
        if (value != 0)
            list += ToString(i) + ":" + ToString(value) + ",";
    }
    for (const auto& pair : species)
        list += ToString(pair.first + 100) + ":" + ToString(pair.second) + ",";
    return list + "200:" + ToString(player.GetHearts());
}

}
