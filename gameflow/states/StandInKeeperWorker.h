#pragma once

namespace Tovu {

// STAND-IN for the zoo's player worker ("add-pet-player"), which comes with
// the zoo's level workers: until then the engine's "characters" worker,
// which the first level uses for its keeper, makes the zookeeper
// (PetPlayer) for each character name in place of a plain character object.
// Registered when the running zoo loads; registering again changes nothing.
void RegisterStandInKeeperWorker();

}
