/*
 * Counts events for player 0 in a fixed array, which IncPlayerStat reaches through the engine's
 * player record.
 */
#include "zoo/player/PetPlayerInfo.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "zoo/lookup/ZooLookup.h"

#include <climits>

namespace Tovu {

PetPlayerInfo::PetPlayerInfo(int playerNumber, const std::string& name) : PlayerInfo(playerNumber, name, false, false) {}

void PetPlayerInfo::IncStat(int index)
{
    // The range is tested before the element is read; at INT_MAX another increment would be signed
    // overflow.
    if (index < 0 || index >= kNumStats || m_stats[index] == INT_MAX)
        return;
    ++m_stats[index];
}

int PetPlayerInfo::GetStat(int index) const
{
    if (index < 0 || index >= kNumStats)
        return 0;
    return m_stats[index];
}

bool PetPlayerInfo::SaveGame()
{
    Singleton<SingleEngine>::Instance()->ReportError("Saving the zoo is not available yet.");
    return false;
}

void IncPlayerStat(int index)
{
    // The cast also gives null for a record of another type.
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->IncStat(index);
}

}
