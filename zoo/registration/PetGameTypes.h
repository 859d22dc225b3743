#pragma once
#include "foundation/core/Factory.h"

#include <string>
#include <vector>

namespace Tovu {

class GameObject;
class GuiElement;

// The factory a zoo type is registered with.
enum class PetTypeFactory { kLevelWorker, kGameObject, kGuiElement };

// One registration of RegisterPetGameTypes: the factory, the type name,
// and whether the type's class is there to be registered. The classes of
// a few types are still to come; their names stay unregistered (a level
// naming one then fails to load) until they are.
struct PetTypeRegistration {
    PetTypeFactory factory;
    std::string name;
    bool hasClass;
};

// The creators of the game-flow layer's types ("task", "organ", "camera",
// "pet-shop-door" and the GUI element "organ-key"), which the zoo registers
// in its own order among its types; the game-flow layer installs them
// before the first registration. A null creator leaves its type waiting.
struct GameFlowTypeCreators {
    Factory<GameObject>::Creator task = nullptr;
    Factory<GameObject>::Creator organ = nullptr;
    Factory<GameObject>::Creator camera = nullptr;
    Factory<GameObject>::Creator shopDoor = nullptr;
    Factory<GuiElement>::Creator organKey = nullptr;
};
void SetGameFlowTypeCreators(const GameFlowTypeCreators& creators);

// Registers the zoo's level workers ("add-pet", "add-pet-player",
// "add-task", "pet-house", "pet-food"), game-object types ("task",
// "pencil", "organ", "camera", "pet-block", "pet-fence", "pet-gate",
// "pet-tree", "pet-rock", "pet-shop-door", "grave", "portal", "portaldest",
// "pet-doorway", "ramp") and GUI element type ("organ-key"), in that order,
// each whose class is there. Registering again replaces the creators.
// Always true.
bool RegisterPetGameTypes();

// The registrations in the order RegisterPetGameTypes makes them.
std::vector<PetTypeRegistration> GetPetGameTypes();

}
