/*
 * Teleports whatever touches a portal's sphere to the placement of another game object, looked up
 * by id at the moment of contact. Both contact handlers lead to MoveToDestination, which places
 * the toucher, takes it out of water and then changes room. For the player the level's current
 * room changes; for another object only its own room does. The registration functions let the
 * object factory create both types by name.
 */
#include "world/objects/Portal.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/objects/CharacterGameObject.h"
#include "world/objects/FreeMovingGameObject.h"
#include "engine/objects/SingleGameObjectFactory.h"

#include <string>

namespace Tovu {

bool Portal::Load(File* file)
{
    if (!m_sphere.Load(*file))
        return false;
    if (!file->GetInteger(m_destinationId)) {
        file->ReportError("Expected ID for portal destination.");
        return false;
    }
    return true;
}

bool Portal::Save(File* file)
{
    return file->WriteComment("// Portal b. sphere") && m_sphere.Save(*file) &&
           file->WriteComment("// Portal destination ID") && file->WriteInteger(m_destinationId);
}

void Portal::SetOrientation(const Orientation& orientation)
{
    m_sphere.SetCentre(orientation.GetVertex());
}

// The portal stores no orientation, so one is built on each call in an object shared by all
// portals. The result must be used or copied before the next call, and writing to it does not move
// the portal.
Orientation* Portal::GetOrientation()
{
    static Orientation s_orientation;
    s_orientation = Orientation();
    s_orientation.SetVertex(m_sphere.GetCentre());
    return &s_orientation;
}

// A null player marks the end of a contact, which needs no action here.
void Portal::OnPlayerCollision(CharacterGameObject* player)
{
    if (player)
        MoveToDestination(player, true);
}

void Portal::OnObjectCollision(GameObject* other)
{
    if (other)
        MoveToDestination(other, false);
}

void Portal::MoveToDestination(GameObject* toucher, bool isPlayer)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PlayWav(engine->GetConfigValue("portal"), 1.0f);

    // Level records may come from a server: a destination that is missing or
    // has no placement leaves the toucher where it is.
    SharedPtr<GameObject> destination = engine->GetGameObject(m_destinationId);
    Orientation* placement = destination ? destination->GetOrientation() : nullptr;
    if (!placement) {
        ReportError("Portal " + std::to_string(GetId()) + ": no destination with ID " +
                    std::to_string(m_destinationId));
        return;
    }
    // Copied before anything moves, because the pointer may lead to storage that a later
    // GetOrientation call overwrites.
    const Orientation target = *placement;
    const int roomId = destination->GetRoomId();
    toucher->SetOrientation(target);
    // Taken away from any water it was in: no contact test would ever find
    // it outside that box again, and it would float at that surface. The
    // contact tests at the destination decide afresh.
    if (FreeMovingGameObject* moving = dynamic_cast<FreeMovingGameObject*>(toucher))
        moving->SetWater(nullptr);
    if (isPlayer) {
        // The level's room is set before the engine is told, so that OnNewRoom finds the new room
        // in place.
        if (Level* level = GetLevel())
            level->SetRoom(roomId);
        engine->OnNewRoom();
    } else {
        engine->SetGameObjectRoom(toucher->GetId(), roomId);
    }
}

// The sphere is shared by all destinations and rebuilt on each call, so a returned pointer
// describes this one only until the next call.
const BoundingSphere* PortalDestination::GetBoundingSphere()
{
    static BoundingSphere s_sphere;
    s_sphere = BoundingSphere();
    s_sphere.SetCentre(m_orientation.GetVertex());
    s_sphere.SetRadius(1.0f);
    return &s_sphere;
}

bool PortalDestination::Load(File* file)
{
    return m_orientation.Load(*file);
}

bool PortalDestination::Save(File* file)
{
    return m_orientation.Save(*file);
}

void RegisterPortal()
{
    // The name matches GetTypeName. The cast makes the lambda return the base pointer type rather
    // than Portal*.
    Singleton<SingleGameObjectFactory>::Instance()->Add("portal", [] { return static_cast<GameObject*>(new Portal); });
}

void RegisterPortalDestination()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(
        "portaldest", [] { return static_cast<GameObject*>(new PortalDestination); });
}

}
