#include "zoo/ambience/Floaters.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cmath>
#include <cstdlib>

namespace Tovu {

namespace {

// Radians a second, by the floater's index modulo 4.
constexpr float kTurnSpeeds[4] = {1.0f, 0.25f, -0.75f, -0.5f};

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

}

bool Floaters::Load()
{
    const std::string name = Engine()->GetConfigValue("pet-floater-bb");
    for (Floater& floater : m_floaters) {
        BillBoard& bill = floater.GetBillBoard();
        if (!bill.Load(name))
            return false;
        // Drawn in this order: z, y, x.
        const int z = std::rand() % 40 - 20;
        const int y = std::rand() % 4 + 1;
        const int x = std::rand() % 40 - 20;
        Orientation at;
        at.SetVertex(VertexBase(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        bill.SetOrientation(at);
    }
    return true;
}

void Floaters::Update()
{
    const float dt = Engine()->GetDeltaTime();
    for (int i = 0; i < kNumFloaters; ++i)
        m_floaters[i].Turn(dt * kTurnSpeeds[i % 4]);
}

void Floaters::Draw()
{
    SingleEngine* engine = Engine();
    TovuGL::SetDepthMask(false);
    for (Floater& floater : m_floaters) {
        engine->PushColour(1, 1, 1, floater.GetAlpha());
        TovuGL::PushMatrix();
        floater.GetBillBoard().GetOrientation().Draw();
        const float angle = floater.GetAngle();
        TovuGL::Translate(std::sin(angle), std::cos(angle), std::cos(angle));
        floater.GetBillBoard().Draw();
        TovuGL::PopMatrix();
        engine->PopColour();
    }
    TovuGL::SetDepthMask(true);
}

}
