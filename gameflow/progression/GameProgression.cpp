/*
 * Counts the pets of the played room at intervals and asks for an egg when too few or only
 * carnivores are left. Update gathers frame time and recounts once it reaches kCountInterval;
 * between counts m_pets and m_carnivores keep the last result, which CountedPets hands to the
 * lay-egg decision.
 */
#include "gameflow/progression/GameProgression.h"

#include "engine/core/GameConfig.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/NewEggMaker.h"
#include "zoo/pets/Pet.h"

namespace Tovu {

namespace {

int CountedPets()
{
    return Singleton<GameProgression>::Instance()->GetNumPets();
}

// The zoo's lay-egg decision reads the count from here on.
const bool s_isCountPlugged = (SetProgressionPetCountSource(&CountedPets), true);

}

GameProgression::GameProgression() : m_eggMaker(&MakeNewEgg)
{
}

void GameProgression::Update()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    m_time += engine->GetDeltaTime();
    if (m_time < kCountInterval)
        return;
    m_time = 0;
    m_pets = 0;
    m_carnivores = 0;
    // Read at the first count and kept for the rest of the program.
    static const int s_minPets = TruncateToInt(engine->GetConfigFloat("min-num-pets"));
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!level)
        return;
    for (const auto& entry : engine->GetGameObjectsInRoom(level->GetId(), level->GetRoomId())) {
        const Pet* pet = dynamic_cast<const Pet*>(entry.second.GetPtr());
        if (!pet || pet->GetState() == GameObject::kStateHidden || pet->GetState() == Pet::kStateBeingEaten)
            continue;
        ++m_pets;
        if (pet->IsCarnivore())
            ++m_carnivores;
    }
    // In an empty room both counts are 0 and therefore equal, so an egg is asked for even with a
    // minimum of 0.
    if ((m_pets < s_minPets || m_pets == m_carnivores) && m_eggMaker)
        m_eggMaker(nullptr);
}

}
