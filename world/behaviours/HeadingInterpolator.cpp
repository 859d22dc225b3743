#include "world/behaviours/HeadingInterpolator.h"

#include "engine/core/SingleEngine.h"
#include "world/objects/CharacterGameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"

#include <cmath>

namespace Tovu {

void HeadingInterpolator::SetTarget(float degrees)
{
    if (degrees == m_target)
        return;
    m_target = degrees;
    m_isChanged = true;
}

void HeadingInterpolator::Update(CharacterGameObject* object)
{
    if (m_isChanged) {
        m_isChanged = false;
        object->SetHeading(m_target);
    }
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    Orientation* orientation = object->GetOrientation();
    float b = orientation->GetYRot();
    float c = m_target;
    const float diff = c - b;
    // The stop looks at the plain difference: a body that has come close to
    // its target across the wrap keeps easing towards it.
    if (std::fabs(diff) < 1)
        return;
    // One adjustment only, towards the shorter way round.
    if (diff < -180)
        c += 360;
    else if (diff > 180)
        c -= 360;
    if (b > c)
        b = b + dt * 450 * (b - c) * -0.01f;
    else if (b < c)
        b = b + dt * 450 * (c - b) * 0.01f;
    orientation->SetYRot(b);
}

}
