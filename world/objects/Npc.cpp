/*
 * Runs a computer-controlled character from its record through play to its death. Each frame
 * Update lets the attached behaviour steer before the base character moves, and Draw tints or
 * fades by state. Die queues delayed state changes as messages to the NPC itself, and OnRoomEntry
 * cancels them and puts the character back at its start. NPC and behaviour point at each other, so
 * attaching and detaching change both sides together. CollideWithObjects walks a held copy of the
 * room's objects, because a contact can change the room.
 */
#include "world/objects/Npc.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "world/behaviours/Behaviour.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "engine/messages/Message.h"

#include <algorithm>
#include <vector>

namespace Tovu {

namespace {

// Opacity lost per second while dead.
constexpr float kFadeRate = 0.2f;
// Seconds after Die. At a loss of 0.2 per second the fade takes 1 / 0.2 = 5 seconds, so an NPC
// that turns dead at 5 is fully transparent by 10, when it is hidden.
constexpr float kFadeDelay = 5;
constexpr float kHideDelay = 10;

// CollideWithObjects' list of the room's objects, kept empty between calls so
// that its room is reused and a steady frame allocates nothing.
std::vector<SharedPtr<GameObject>> s_roomObjects;

}

Npc::Npc() = default;

// Leaves the behaviour's list, which would otherwise keep a pointer to a destroyed NPC.
Npc::~Npc()
{
    DetachBehaviour();
}

// Reads the values in the order Save writes them. The one orientation serves as both the current
// and the initial placement, while the initial state is only stored here and takes effect in
// OnRoomEntry.
bool Npc::Load(File* file)
{
    if (!CharacterGameObject::Load(file))
        return false;
    Orientation orientation;
    if (!orientation.Load(*file)) {
        file->ReportError("Failed to load NPC orientation.");
        return false;
    }
    SetOrientation(orientation);
    m_initialOrientation = orientation;
    if (!file->GetInteger(m_initialState)) {
        file->ReportError("Expected NPC initial state.");
        return false;
    }
    if (!file->GetFloat(m_playerDamage)) {
        file->ReportError("Expected NPC player damage.");
        return false;
    }
    if (!LoadCollisionVolume(file) || !LoadSpheres(file))
        return false;
    float shadowSize = 0;
    if (!file->GetFloat(shadowSize)) {
        file->ReportError("Expected shadow radius.");
        return false;
    }
    SetShadowSize(shadowSize);
    return true;
}

void Npc::Draw()
{
    SingleEngine* engine = Engine();
    // Both flags are read once, so each PushColour is matched by its PopColour even if the state
    // changes during the base drawing.
    const bool isDead = GetState() == kStateDead;
    const bool isFrozen = GetState() == kStateFrozen;
    if (isDead) {
        // The fade advances per draw: a frame of 0.05 seconds takes off 0.01. It is held at 0 so
        // that the opacity is never negative.
        m_fade -= kFadeRate * engine->GetDeltaTime();
        if (m_fade < 0)
            m_fade = 0;
        engine->PushColour(1, 1, 1, m_fade);
    }
    if (isFrozen)
        engine->PushColour(0.5f, 0.5f, 1, 1);
    CharacterGameObject::Draw();
    if (isFrozen)
        engine->PopColour();
    if (isDead)
        engine->PopColour();
}

void Npc::Update()
{
    const int state = GetState();
    if (state == kStateDying || state == kStateDead) {
        SetForwardVel(0);
        SetTurnVel(0);
    } else if (m_behaviour) {
        // A behaviour can be attached to several NPCs, so it is pointed at this one before each
        // update.
        m_behaviour->SetNpc(this);
        m_behaviour->Update();
    }
    // The state is read again because the behaviour may have changed it. A dying NPC still gets
    // the base update; a dead one does not.
    if (GetState() != kStateDead)
        CharacterGameObject::Update();
}

void Npc::OnPlayerCollision(CharacterGameObject* player)
{
    const int state = GetState();
    // In these four states a call changes nothing, not even the touch flag.
    if (state == kStateDying || state == kStateDead || state == kStateHidden || state == kStateFrozen)
        return;
    if (!player) {
        m_isTouching = false;
        return;
    }
    // The flag stays set until a null player ends the contact, so a contact lasting many frames
    // hurts only once.
    if (m_isTouching)
        return;
    m_isTouching = true;
    player->Pain();
}

void Npc::OnRoomEntry()
{
    // Comes before the state is restored: a "dead" or "hidden" message still queued by Die would
    // otherwise strike the revived NPC.
    Engine()->EraseMessagesFor(GetId());
    SetOrientation(m_initialOrientation);
    SetState(m_initialState);
    m_fade = 1;
    CountStuckFrame(false);
}

bool Npc::Save(File* file)
{
    if (!CharacterGameObject::Save(file))
        return false;
    bool isWritten = file->WriteComment("// NPC initial orientation") && m_orientation.Save(*file);
    isWritten = isWritten && file->WriteComment("// NPC initial state") && file->WriteInteger(0);
    isWritten = isWritten && file->WriteComment("// NPC player damage") && file->WriteFloat(m_playerDamage);
    isWritten = isWritten && file->WriteComment("// NPC collision vol") && SaveCollisionVolume(file);
    isWritten = isWritten && file->WriteComment("// NPC bounding spheres") && SaveSpheres(file);
    isWritten = isWritten && file->WriteComment("// NPC shadow size") && file->WriteFloat(m_shadowSize);
    return isWritten;
}

void Npc::Die()
{
    SingleEngine* engine = Engine();
    const int id = GetId();
    // Must precede the two sends below, or it would erase them too. It also makes a second call
    // restart the timing: dying again after 3 seconds gives dead at 8 and hidden at 13.
    engine->EraseMessagesFor(id);
    SetAnimDeath();
    SetState(kStateDying);
    m_fade = 1;
    engine->SendGameMessage(SharedPtr<Message>(new Message("npc dead fade", kFadeDelay, id, id, kStateDead)));
    engine->SendGameMessage(SharedPtr<Message>(new Message("npc dead oop", kHideDelay, id, id, kStateHidden)));
}

void Npc::SetBehaviour(Behaviour* behaviour)
{
    // Setting the same behaviour again skips the list, so the NPC is not entered twice, but still
    // activates it anew.
    if (behaviour != m_behaviour) {
        DetachBehaviour();
        m_behaviour = behaviour;
        if (behaviour)
            behaviour->m_attachedTo.push_back(this);
    }
    if (!behaviour)
        return;
    behaviour->SetNpc(this);
    behaviour->OnActivated();
}

void Npc::DetachBehaviour()
{
    if (!m_behaviour)
        return;
    std::vector<Npc*>& attached = m_behaviour->m_attachedTo;
    attached.erase(std::remove(attached.begin(), attached.end(), this), attached.end());
    // The behaviour may be pointed at another of its NPCs just now; that one is left in place.
    if (m_behaviour->m_npc == this)
        m_behaviour->m_npc = nullptr;
    m_behaviour = nullptr;
}

void Npc::CollideWithObjects(GameObject* object)
{
    if (!object || !object->GetLevel())
        return;
    // The room's objects are gathered and held first: a collision may move an
    // object to another room (a portal does) or out of the game, erasing it
    // from the room's map while the walk is on it. The list is borrowed from
    // s_roomObjects, so a call made from inside a collision starts its own.
    const int room = object->GetRoomId();
    std::vector<SharedPtr<GameObject>> others;
    others.swap(s_roomObjects);
    for (const auto& entry : Engine()->GetGameObjectsInRoom(object->GetLevel()->GetId(), room))
        others.push_back(entry.second);
    for (const SharedPtr<GameObject>& entry : others) {
        GameObject* other = entry.GetPtr();
        // The state is checked as each object is reached, so one hidden by an earlier contact in
        // this walk is passed over.
        if (!other || other == object || other->GetState() == kStateHidden)
            continue;
        if (!object->SpheresIntersect(other))
            continue;
        object->OnObjectCollision(other);
        other->OnObjectCollision(object);
        // Taken to another room (a portal's contact): what is left of this
        // room's list no longer meets it.
        if (object->GetRoomId() != room)
            break;
    }
    // Clearing drops the references to the objects but keeps the vector's capacity, which the swap
    // hands back for the next call.
    others.clear();
    s_roomObjects.swap(others);
}

}
