/*
 * Supplies neutral defaults for game objects: the event hooks do nothing, while the position and
 * sphere helpers rely on virtual getters that may answer null.
 */
#include "engine/objects/GameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"

namespace Tovu {

GameObject::~GameObject() = default;

bool GameObject::Load(File*)
{
    return true;
}

void GameObject::OnAddToLevel(Level*) {}

void GameObject::OnPlayerCollision(CharacterGameObject*) {}

void GameObject::OnObjectCollision(GameObject*) {}

void GameObject::SetOrientation(const Orientation&) {}

VertexBase GameObject::GetPosition()
{
    const Orientation* orientation = GetOrientation();
    // Returned by value, so changing the result does not move the object.
    return orientation ? orientation->GetVertex() : VertexBase();
}

bool GameObject::SpheresIntersect(GameObject* other)
{
    if (!other)
        return false;
    const BoundingSphere* mine = GetBoundingSphere();
    const BoundingSphere* theirs = other->GetBoundingSphere();
    // The null tests come first, so Intersects runs only when both spheres exist.
    return mine && theirs && mine->Intersects(*theirs);
}

void GameObject::DrawBoundingSphere()
{
    if (const BoundingSphere* sphere = GetBoundingSphere())
        sphere->Draw();
}

}
