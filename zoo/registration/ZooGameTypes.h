#pragma once

namespace Tovu {

// Registers the zoo's game-object types with the game-object factory, so
// that level files can hold them: "pet" (a herbivore, which its level
// worker may make a carnivore), "pencil", "pet-block", "pet-fence",
// "pet-gate", "pet-rock", "grave", "pet-doorway" and "ramp". Registering
// again replaces the creators.
void RegisterZooGameTypes();
// Takes the types off the factory again.
void UnregisterZooGameTypes();

}
