/*
 * Scatters billboards at random base points and keeps them circling. Update advances only the
 * angles; Draw turns each angle into an offset, so the stored base points never drift. Drawing
 * goes in runs: neighbours that look alike share one batch, while a tilted floater gets a matrix
 * of its own.
 */
#include "zoo/ambience/Floaters.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"

#include <cmath>
#include <cstdlib>

namespace Tovu {

namespace {

// Radians a second, by the floater's index modulo 4.
constexpr float kTurnSpeeds[4] = {1.0f, 0.25f, -0.75f, -0.5f};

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
    TovuGL::SetDepthMask(false);
    int next = 0;
    // Each run returns an index above the one it was given, so the loop ends.
    while (next < kNumFloaters)
        next = DrawRun(next);
    TovuGL::SetDepthMask(true);
}

namespace {

// Placed without a turn: its square is where its base point and circle put
// it, facing the camera as the batch's squares do.
bool IsUntilted(const Orientation& at)
{
    return at.GetXRot() == 0 && at.GetYRot() == 0 && at.GetZRot() == 0;
}

// Only q is tested for tilt, because DrawRun has already found its lead untilted. The rest must
// match since the whole batch takes its look from the lead's billboard and its alpha from the one
// colour pushed.
bool IsAlike(const Floater& a, const Floater& b)
{
    const BillBoard& p = a.GetBillBoard();
    const BillBoard& q = b.GetBillBoard();
    return a.GetAlpha() == b.GetAlpha() && p.GetTexture() == q.GetTexture() && p.GetSize() == q.GetSize() &&
           p.IsVertical() == q.IsVertical() && IsUntilted(q.GetOrientation());
}

}

int Floaters::DrawRun(int first)
{
    SingleEngine* engine = Engine();
    Floater& lead = m_floaters[first];
    engine->PushColour(1, 1, 1, lead.GetAlpha());
    int next = first + 1;
    if (!IsUntilted(lead.GetBillBoard().GetOrientation())) {
        // On its own, turned as its placement says.
        TovuGL::PushMatrix();
        lead.GetBillBoard().GetOrientation().Draw();
        const float angle = lead.GetAngle();
        // At angle 0 the offset is (0, 1, 1), a quarter turn later (1, 0, 0). The batch below uses
        // the same formula.
        TovuGL::Translate(std::sin(angle), std::cos(angle), std::cos(angle));
        lead.GetBillBoard().Draw();
        TovuGL::PopMatrix();
    } else {
        m_batch.Begin(lead.GetBillBoard());
        // The lead enters without a comparison, so a run holds at least one floater. If only
        // floater 5 had another alpha, the runs would be 0 to 4, 5 alone, and 6 to 199.
        for (int i = first; i < kNumFloaters && (i == first || IsAlike(lead, m_floaters[i])); ++i) {
            const Floater& floater = m_floaters[i];
            const float angle = floater.GetAngle();
            m_batch.Add(floater.GetBillBoard().GetOrientation().GetVertex() +
                        VertexBase(std::sin(angle), std::cos(angle), std::cos(angle)));
            next = i + 1;
        }
        m_batch.Draw();
    }
    engine->PopColour();
    return next;
}

}
