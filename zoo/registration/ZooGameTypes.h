#pragma once

namespace Tovu {

// Registers the zoo's level-worker and game-object types with their
// factories, so that level files can hold them: the workers "add-pet" and
// "pet-food", the objects "pet-tree" and "pet" (a herbivore, which its
// level worker may make a carnivore). Registering again replaces the
// creators.
void RegisterZooGameTypes();
// Takes the types off the factories again.
void UnregisterZooGameTypes();

}
