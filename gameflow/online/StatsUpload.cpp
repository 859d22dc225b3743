/*
 * Walks the counters, then the species pairs, then appends the hearts; the hearts carry no comma
 * after them because they always end the text, even when both loops add nothing.
 */
#include "gameflow/online/StatsUpload.h"

#include "foundation/core/StringUtils.h"
#include "zoo/progress/PetPlayerInfo.h"

namespace Tovu {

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
