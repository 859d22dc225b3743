/*
 * Connects type names with the functions that create their objects, and enters them into the level
 * worker, game object and GUI factories. One table drives both the registration and the list of
 * types handed to callers. Some creators are supplied from outside through
 * SetGameFlowTypeCreators, which has to run before RegisterPetGameTypes, or those types are left
 * out of the factories.
 */
#include "zoo/registration/PetGameTypes.h"

#include "foundation/core/Singleton.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "gui/elements/SingleGuiFactory.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "world/objects/Portal.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/blocks/Grave.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/food/PetTree.h"
#include "zoo/pencil/Pencil.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/tasks/TaskList.h"
#include "zoo/workers/LevelWorkerAddPet.h"
#include "zoo/workers/LevelWorkerAddPetFood.h"
#include "zoo/workers/LevelWorkerAddPetHouse.h"
#include "zoo/workers/LevelWorkerAddPetPlayer.h"
#include "zoo/workers/LevelWorkerAddTask.h"

namespace Tovu {

namespace {

using WorkerCreator = Factory<LevelWorker>::Creator;
using ObjectCreator = Factory<GameObject>::Creator;
using ElementCreator = Factory<GuiElement>::Creator;

// Each instantiation is an ordinary function whose address fits the factory's Creator type; a
// constructor's address cannot be taken.
template <class T>
LevelWorker* MakeWorker()
{
    return new T;
}

template <class T>
GameObject* MakeObject()
{
    return new T;
}

GameFlowTypeCreators& GameFlowCreators()
{
    // Built on the first call, so it is ready even if another file's static initializer sets the
    // creators.
    static GameFlowTypeCreators s_creators;
    return s_creators;
}

// One entry of the table: exactly one creator kind is used, by the
// factory; a null creator is a type whose class is still to come.
struct Entry {
    // Decides which of the three creator fields is read; the helpers below fill that one and set
    // the other two to null.
    PetTypeFactory factory;
    const char* name;
    WorkerCreator worker;
    ObjectCreator object;
    ElementCreator element;
};

Entry Worker(const char* name, WorkerCreator creator)
{
    return {PetTypeFactory::kLevelWorker, name, creator, nullptr, nullptr};
}

Entry Object(const char* name, ObjectCreator creator)
{
    return {PetTypeFactory::kGameObject, name, nullptr, creator, nullptr};
}

Entry Element(const char* name, ElementCreator creator)
{
    return {PetTypeFactory::kGuiElement, name, nullptr, nullptr, creator};
}

// In registration order. The null entries are the game-flow types whose
// creators are not installed yet.
std::vector<Entry> Table()
{
    // The table is built anew on each call, so it reflects the creators set at that moment. A
    // static table would freeze the nulls of an early call.
    const GameFlowTypeCreators& flow = GameFlowCreators();
    return {
        Worker(LevelWorkerAddPet::kTypeName, &MakeWorker<LevelWorkerAddPet>),
        Worker(LevelWorkerAddPetPlayer::kTypeName, &MakeWorker<LevelWorkerAddPetPlayer>),
        Worker(LevelWorkerAddTask::kTypeName, &MakeWorker<LevelWorkerAddTask>),
        Worker(LevelWorkerAddPetHouse::kTypeName, &MakeWorker<LevelWorkerAddPetHouse>),
        Worker(LevelWorkerAddPetFood::kTypeName, &MakeWorker<LevelWorkerAddPetFood>),
        Object("task", flow.task),
        Object(Pencil::kTypeName, &MakeObject<Pencil>),
        Object("organ", flow.organ),
        Object("camera", flow.camera),
        Object(PetBlock::kTypeName, &MakeObject<PetBlock>),
        Object(PetFence::kTypeName, &MakeObject<PetFence>),
        Object(PetGate::kTypeName, &MakeObject<PetGate>),
        Object(PetTree::kTypeName, &MakeObject<PetTree>),
        Object(PetRock::kTypeName, &MakeObject<PetRock>),
        Object("pet-shop-door", flow.shopDoor),
        Object(Grave::kTypeName, &MakeObject<Grave>),
        Object("portal", &MakeObject<Portal>),
        Object("portaldest", &MakeObject<PortalDestination>),
        Object(PetDoorway::kTypeName, &MakeObject<PetDoorway>),
        Object(Ramp::kTypeName, &MakeObject<Ramp>),
        Element("organ-key", flow.organKey),
    };
}

bool HasClass(const Entry& entry)
{
    // The helpers leave at most one creator non-null, so testing all three works for whichever
    // factory the entry names.
    return entry.worker || entry.object || entry.element;
}

}

void SetGameFlowTypeCreators(const GameFlowTypeCreators& creators)
{
    // Replaces the whole set, so a creator left null in the argument clears one given before.
    // Factories already filled are not touched.
    GameFlowCreators() = creators;
}

bool RegisterPetGameTypes()
{
    for (const Entry& entry : Table()) {
        // A null creator must not reach a factory. With no game-flow creators set, 16 of the 21
        // entries are registered; "task", "organ", "camera", "pet-shop-door" and "organ-key" are
        // passed over.
        if (!HasClass(entry))
            continue;
        switch (entry.factory) {
        case PetTypeFactory::kLevelWorker:
            Singleton<SingleLevelWorkerFactory>::Instance()->Add(entry.name, entry.worker);
            break;
        case PetTypeFactory::kGameObject:
            Singleton<SingleGameObjectFactory>::Instance()->Add(entry.name, entry.object);
            break;
        case PetTypeFactory::kGuiElement:
            Singleton<SingleGuiFactory>::Instance()->Add(entry.name, entry.element);
            break;
        }
    }
    // True even when entries were skipped; GetPetGameTypes tells which ones have a creator.
    return true;
}

// Lists the skipped entries as well, with the last value false. It reads the creators set now, not
// what the factories hold, so the two can differ if the creators changed after registration.
std::vector<PetTypeRegistration> GetPetGameTypes()
{
    std::vector<PetTypeRegistration> registrations;
    for (const Entry& entry : Table())
        registrations.push_back({entry.factory, entry.name, HasClass(entry)});
    return registrations;
}

}
