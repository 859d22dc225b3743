#pragma once
// What the files of the pet (Pet.cpp and the Pet*.cpp beside it) share;
// only they include it.
#include "foundation/core/Singleton.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"

#include <cstddef>

namespace Tovu {
namespace PetInternals {

// The volumes a pet meets at once: a house and a fence, a graveyard.
constexpr size_t kVolumesRoom = 256;

inline float Config(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

inline void PlayEffect(const char* name)
{
    SingleSoundFxManager::Instance()->PlayWav(name, 1.0f);
}

}
}
