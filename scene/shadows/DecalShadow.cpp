/*
 * Shadow drawing that binds the decal's own texture and pins the height factor to 1, ignoring both
 * heights.
 */
#include "scene/shadows/DecalShadow.h"

#include "foundation/render/TovuGL.h"
#include "scene/textures/Texture.h"

namespace Tovu {

DecalShadow::~DecalShadow() = default;

void DecalShadow::BindTexture()
{
    if (m_texture)
        m_texture->Bind();
    else
        TovuGL::UseTexture(0);
}

void DecalShadow::SetHeightFactor(float, float)
{
    m_heightFactor = 1;
}

}
