/*
 * Makes a PetPlayer wherever the base worker asks for a character object.
 */
#include "zoo/workers/LevelWorkerAddPetPlayer.h"

#include "zoo/player/PetPlayer.h"

namespace Tovu {

SharedPtr<CharacterGameObject> LevelWorkerAddPetPlayer::CreateObject()
{
    return SharedPtr<CharacterGameObject>(new PetPlayer);
}

}
