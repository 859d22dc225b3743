/*
 * Scatters flat leaves once at load and draws each under its own matrix, so that one flower's
 * placement does not carry over to the next. Draw leaves blending off and depth writes on,
 * whatever they were before.
 */
#include "zoo/ambience/Flowers.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cstdlib>

namespace Tovu {

namespace {

constexpr float kHeight = 0.05f;

// From -20 up to (not including) 20, the division in floating point.
float RandomAcross()
{
    // The 1.0 makes the sum a double: in integers it could overflow, and the quotient would lose
    // its fraction. A quotient of 0.75 gives 10.
    return static_cast<float>(std::rand() / (RAND_MAX + 1.0) * 40 - 20);
}

}

bool Flowers::Load()
{
    const std::string name = Singleton<SingleEngine>::Instance()->GetConfigValue("pet-flower-leaf");
    for (SolidLeaf& flower : m_flowers) {
        if (!flower.Load(name))
            return false;
        const float x = RandomAcross();
        const float z = RandomAcross();
        Orientation at;
        at.SetVertex(VertexBase(x, kHeight, z));
        flower.SetOrientation(at);
    }
    return true;
}

void Flowers::Draw()
{
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetDepthMask(false);
    for (SolidLeaf& flower : m_flowers) {
        TovuGL::PushMatrix();
        flower.GetOrientation().Draw();
        flower.Draw();
        TovuGL::PopMatrix();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::Disable(TovuGL::Blend);
}

}
