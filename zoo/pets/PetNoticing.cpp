// What a pet notices of its room and goes for: the objects near it, food and
// gates put down, and a dinosaur's prey.
#include "zoo/pets/Pet.h"

#include "foundation/core/CastByType.h"
#include "foundation/math/BoundingSphere.h"
#include "world/levels/Level.h"
#include "zoo/behaviours/PetAi.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/food/PetFood.h"
#include "zoo/food/PetTree.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/PetInternals.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/player/PetPlayer.h"

#include <algorithm>

namespace Tovu {

namespace {

using PetInternals::Config;

// The sphere's centre, or the position when the object has no sphere.
VertexBase CentreOf(GameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

// The kinds of object a pet takes notice of.
bool IsNoticeable(GameObject* object)
{
    return CastByType<Pet>(object) || CastByType<PetPlayer>(object) || CastByType<PetFood>(object) ||
           CastByType<PetTree>(object) || CastByType<PetHouse>(object) || CastByType<PetBlock>(object);
}

// A dinosaur's prey: a hatched herbivore, neither dying nor gone, in the
// dinosaur's sight.
bool IsVisiblePrey(Pet* pet, void* context)
{
    // The context must be the Dino pointer that HuntPrey passes as this; the cast from void*
    // checks nothing.
    Dino* dino = static_cast<Dino*>(context);
    if (!CastByType<Veg>(pet) || pet->IsEgg())
        return false;
    const int state = pet->GetState();
    if (state == Pet::kStateBeingEaten || state == GameObject::kStateHidden)
        return false;
    // Read from the configuration once, on the first call that gets this far, and shared by all
    // dinosaurs; a later change of the setting has no effect here.
    static const float s_radius = Config("ai-los-radius");
    return HasLineOfSightFrom(dino, pet->GetPosition(), s_radius);
}

}

// Puts the object on the nearby list whatever its distance, so a later UpdateNearby may take it
// off again. The result of AddNearby is ignored: the behaviour is switched here, without ReDecide.
void Pet::Follow(GameObject* object)
{
    if (!object)
        return;
    AddNearby(object->GetId());
    SwitchBehaviour(m_isCarnivore ? "dino-follow" : "ai-follow2", object);
}

// Keeps one object's place in m_nearby in step with its state and distance. The early return
// leaves the list as it is, so an object that freezes while listed stays listed.
void Pet::UpdateNearby(GameObject* object)
{
    if (m_stage == 0 || !object || object == this || !IsNoticeable(object) || object->GetState() == kStateFrozen)
        return;
    const int state = object->GetState();
    // Measured from centre to centre, so the size of either object does not count.
    const float distance = (CentreOf(object) - CentreOf(this)).Length();
    if (state != kStateHidden && state != kStateDying && distance <= m_noticeDistance) {
        const bool isNew = AddNearby(object->GetId());
        // Only a newcomer makes the pet decide again; an object that merely stays near would
        // otherwise restart the decision on every call.
        if (isNew && !m_isEating && !m_isAsleep && !IsLayingEgg())
            ReDecide(0);
        return;
    }
    RemoveNearby(object->GetId());
}

std::vector<SharedPtr<GameObject>> Pet::GetNearby()
{
    std::vector<SharedPtr<GameObject>> live;
    GetNearby(live);
    return live;
}

// Also tidies m_nearby: ids the engine no longer knows are dropped in the same pass. With 3, 7, 9
// listed and 7 gone, 9 moves into the second place and the tail is erased. Writing never overtakes
// reading, and the ascending order is kept.
void Pet::GetNearby(std::vector<SharedPtr<GameObject>>& out)
{
    out.clear();
    auto kept = m_nearby.begin();
    for (const int id : m_nearby) {
        SharedPtr<GameObject> object = Engine()->GetGameObject(id);
        if (!object)
            continue;
        *kept++ = id;
        out.push_back(object);
    }
    m_nearby.erase(kept, m_nearby.end());
}

bool Pet::IsLayingEgg()
{
    // Without a behaviour the cast yields null, and the answer is false.
    return dynamic_cast<PetAiLayEgg*>(GetBehaviour()) != nullptr;
}

// The binary search relies on m_nearby being in ascending order, which AddNearby keeps.
bool Pet::IsNearby(int id) const
{
    return std::binary_search(m_nearby.begin(), m_nearby.end(), id);
}

// Inserts the id at its sorted place and answers true, or answers false when it is already listed,
// so the list holds no duplicates.
bool Pet::AddNearby(int id)
{
    const auto at = std::lower_bound(m_nearby.begin(), m_nearby.end(), id);
    if (at != m_nearby.end() && *at == id)
        return false;
    // Room to spare where the list must grow: in a crowd a pet notices a
    // few more now and then, and a steady frame should not allocate.
    if (m_nearby.size() == m_nearby.capacity()) {
        std::vector<int> grown;
        // An empty list gets room for 16 ids, a full one of 16 gets room for 32.
        grown.reserve(std::max<size_t>(2 * m_nearby.size(), 16));
        grown.assign(m_nearby.begin(), at);
        grown.push_back(id);
        grown.insert(grown.end(), at, m_nearby.end());
        // Swapped only once both halves are copied, since the iterator points into the old
        // storage.
        m_nearby.swap(grown);
        return true;
    }
    m_nearby.insert(at, id);
    return true;
}

void Pet::RemoveNearby(int id)
{
    const auto at = std::lower_bound(m_nearby.begin(), m_nearby.end(), id);
    if (at != m_nearby.end() && *at == id)
        m_nearby.erase(at);
}

void Pet::OnRoomChanged()
{
    PetTakeable::OnRoomChanged();
    if (!m_isCarnivore)
        return;
    PetPlayer* player = GetPetPlayer();
    // Null when there is no behaviour or it is not a PetAi; the pet then keeps to what it is
    // doing.
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    PetTakeable* carried = player ? player->GetCarried() : nullptr;
    if (carried && ai && ai->IsBetterTarget(carried))
        Follow(carried);
}

void Pet::OnFoodPlaced(PetTakeable* food)
{
    if (m_isCarnivore)
        return;
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    if (food && ai && ai->IsBetterTarget(food))
        Follow(food);
}

// Unlike food, a gate is considered by carnivores and herbivores alike.
void Pet::OnGateChanged(PetTakeable* gate)
{
    PetAi* ai = dynamic_cast<PetAi*>(GetBehaviour());
    if (gate && ai && ai->IsBetterTarget(gate))
        Follow(gate);
}

void Dino::HuntPrey()
{
    m_preySearchTimer += Engine()->GetDeltaTime();
    if (m_preySearchTimer < 1.0f)
        return;
    // Starts from zero, so time beyond the second is lost: 1.3 becomes 0, not 0.3. Reset before
    // the level check, so a search without a level also waits another second.
    m_preySearchTimer = 0;
    Level* level = GetLevel();
    if (!level)
        return;
    Pet* prey = PetRoomIndex::FindNearestPet(level->GetId(), level->GetRoomId(), GetPosition(), &IsVisiblePrey, this);
    if (prey)
        Follow(prey);
}

}
