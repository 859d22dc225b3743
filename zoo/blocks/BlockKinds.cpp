/*
 * Gives ramps, fences and rocks their localised name and sell price, and counts the fences and
 * rocks that the player positions. Each price is read from the configuration once, when the first
 * object of its kind is constructed, and shared by later ones.
 */
#include "zoo/blocks/BlockKinds.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "zoo/lookup/ZooLookup.h"

namespace Tovu {

namespace {

int SellPrice(const char* key)
{
    return TruncateToInt(Singleton<SingleEngine>::Instance()->GetConfigFloat(key));
}

}

Ramp::Ramp()
{
    static const int s_sellPrice = SellPrice("sell-ramp");
    m_description = Localise("ramp");
    m_sellPrice = s_sellPrice;
}

Ramp::~Ramp() = default;

PetFence::PetFence()
{
    static const int s_sellPrice = SellPrice("sell-fence");
    m_description = Localise("fence");
    m_sellPrice = s_sellPrice;
}

PetFence::~PetFence() = default;

void PetFence::SetMoved()
{
    PetBlock::SetMoved();
    IncPlayerStat(kStatFencesMoved);
}

BoundingBox PetFence::GetMapBox()
{
    // The fence may still have an entry in the box map, but its empty box overlaps nothing.
    return BoundingBox();
}

PetRock::PetRock()
{
    static const int s_sellPrice = SellPrice("sell-rock");
    m_description = Localise("rock");
    m_sellPrice = s_sellPrice;
}

PetRock::~PetRock() = default;

void PetRock::SetMoved()
{
    PetBlock::SetMoved();
    IncPlayerStat(kStatRocksMoved);
}

}
