#include "scene/leaves/BillBoardBatch.h"

#include "foundation/math/Matrix.h"
#include "scene/leaves/BillBoard.h"
#include "scene/textures/Texture.h"

namespace Tovu {

namespace {

TovuGL::Vert Corner(const VertexBase& p, float u, float v)
{
    return TovuGL::Vert(p.x, p.y, p.z, u, v, 0, 1, 0);
}

}

void BillBoardBatch::Begin(const BillBoard& look)
{
    m_look = &look;
    m_tris.clear();
    // As BillBoard::Draw: the first two columns of the model-view's
    // rotation are the camera's right and up.
    Matrix view;
    view.ModelView();
    m_right = VertexBase(view[0], view[4], view[8]);
    m_right.Normalize();
    m_up = VertexBase(0, 1, 0);
    if (!look.IsVertical()) {
        m_up = VertexBase(view[1], view[5], view[9]);
        m_up.Normalize();
    }
    m_right *= look.GetSize();
    m_up *= look.GetSize();
}

void BillBoardBatch::Add(const VertexBase& centre)
{
    // The corners of BillBoard::Draw's square, in its order, split along
    // the diagonal from the first corner.
    const TovuGL::Vert a = Corner(centre - m_right - m_up, 0, 0);
    const TovuGL::Vert b = Corner(centre + m_right - m_up, 1, 0);
    const TovuGL::Vert c = Corner(centre + m_right + m_up, 1, 1);
    const TovuGL::Vert d = Corner(centre + m_up - m_right, 0, 1);
    m_tris.emplace_back(a, b, c);
    m_tris.emplace_back(a, c, d);
}

void BillBoardBatch::Draw()
{
    if (!m_look || m_tris.empty())
        return;
    if (Texture* texture = m_look->GetTexture())
        texture->Bind();
    TovuGL::PushAttrib(TovuGL::Lighting | TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetTextureMode(0);
    TovuGL::DrawTriList(m_tris);
    TovuGL::PopAttrib();
    m_tris.clear();
}

}
