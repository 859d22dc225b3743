#include "scene/shadows/BasicShadow.h"

// STAND-IN: the interface of the basic shadow so that game objects can hold
// one; the shadow pieces are not worked out yet and nothing is drawn.

namespace Tovu {

BasicShadow::~BasicShadow() = default;

bool BasicShadow::Init()
{
    return LoadShadowMaxHeight();
}

void BasicShadow::BindTexture() {}

void BasicShadow::DrawPolygons(float, float, float, float, const HeightWallSet&) {}

void BasicShadow::Recalculate(float, float, float, float, const HeightWallSet&) {}

void BasicShadow::CreateQuad() {}

void BasicShadow::GetTexCoords(float, float, float, float, float, float& u, float& v)
{
    u = 0;
    v = 0;
}

void BasicShadow::SetHeightFactor(float, float) {}

void BasicShadow::SetHeightRange(float above, float below)
{
    m_gatherAbove = above;
    m_gatherBelow = below;
}

bool LoadShadowMaxHeight()
{
    return true;
}

}
