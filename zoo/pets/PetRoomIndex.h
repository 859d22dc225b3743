#pragma once
#include <vector>

namespace Tovu {

class BoundingSphere;
class GameObject;
class Pet;
class PetTakeableComp;
class VertexBase;

// Where each pet of a room is, on a grid over the ground plane, so that the
// searches every pet makes every frame (the objects it touches, a
// dinosaur's nearest prey) look at the pets near it instead of the whole
// room. The answers are those of a walk over the room's objects in the
// engine's registry: the same objects, in the same order.
//
// A room's grid is built from the registry when it is first asked about
// and built again whenever the registry has changed which objects it holds
// or where (SingleEngine::GetRegistryVersion). In between, each pet keeps
// its own entry up to date: Pet::RecalcTransform reports every change of
// its bounding sphere (OnPetMoved), and a pet that goes takes its entry
// with it (OnPetGone). The objects drawn as one solid (blocks, fences,
// graves, fruit) are kept in cells of their own the same way: their sphere
// changes only when their transform is worked out again (OnSolidMoved). The
// rest of the room's objects are few (the keeper, trees, portals) and are
// looked at one by one.
//
// The index holds plain pointers: the registry holds the objects, and is
// asked for its version before any is used. Main thread only.
class PetRoomIndex {
public:
    // A pet's place in the index, kept by the pet.
    struct Entry {
        int slot = -1;
        unsigned build = 0;
        int cell = -1;
    };

    // The objects of the registry's room (level id, room id) whose bounding
    // sphere meets the sphere, in ascending id order. The list is the
    // index's own and holds until the next search.
    static const std::vector<GameObject*>& FindObjectsMeeting(int levelId, int roomId, const BoundingSphere& sphere);
    // The same objects, the pets apart from the others, each list in
    // ascending id order: what tells a pet from another object costs more
    // than the sphere test in a crowd. Both lists hold until the next
    // search.
    struct Meeting {
        std::vector<GameObject*> others;
        std::vector<Pet*> pets;
    };
    static const Meeting& FindMeeting(int levelId, int roomId, const BoundingSphere& sphere);

    // The pet of the room nearest to the point (by position) that the test
    // accepts, the lower id first among pets at the same distance; null
    // when the test accepts none. Pets are offered to the test nearest
    // first, so that an expensive test (a line of sight) runs for few.
    // Distances of 1e9 or more count as none.
    using PetTest = bool (*)(Pet* pet, void* context);
    static Pet* FindNearestPet(int levelId, int roomId, const VertexBase& point, PetTest test, void* context);

    static void OnPetMoved(Pet* pet);
    static void OnPetGone(Pet* pet);
    static void OnSolidMoved(PetTakeableComp* object);
    static void OnSolidGone(PetTakeableComp* object);
};

}
