/*
 * Draws a textured square turned to the camera by building its corners from the current model-view
 * matrix on each draw, so the caller must have set that matrix first. Loading supplies the
 * texture, half side and orientation; the bounding sphere is computed separately and decides
 * whether a visibility draw does anything.
 */
#include "scene/leaves/BillBoard.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

namespace Tovu {

namespace {

constexpr int kVertical = 1;
constexpr int kNotVertical = 2;

TovuGL::Vert Corner(const VertexBase& p, float u, float v)
{
    return TovuGL::Vert(p.x, p.y, p.z, u, v, 0, 1, 0);
}

}

BillBoard::BillBoard() = default;

BillBoard::~BillBoard() = default;

SharedPtr<SolidComponent> BillBoard::Clone() const
{
    SharedPtr<BillBoard> copy(new BillBoard);
    copy->CopyFieldsFrom(*this);
    // The texture server owns the texture, so both billboards simply point to the same one.
    copy->m_texture = m_texture;
    copy->m_size = m_size;
    copy->m_isVertical = m_isVertical;
    return copy;
}

void BillBoard::Draw()
{
    if (m_texture)
        m_texture->Bind();
    // The first two columns of the model-view's rotation are the camera's
    // right and up directions in the billboard's own coordinates.
    Matrix view;
    view.ModelView();
    VertexBase right(view[0], view[4], view[8]);
    // Normalizing strips any scale held in the model-view, which would otherwise count twice: here
    // and again when the corners are transformed.
    right.Normalize();
    VertexBase up(0, 1, 0);
    if (!m_isVertical) {
        up = VertexBase(view[1], view[5], view[9]);
        up.Normalize();
    }
    right *= m_size;
    up *= m_size;
    // With an identity view and m_size 2, right is (2, 0, 0) and up is (0, 2, 0), so the corners
    // run (-2, -2), (2, -2), (2, 2), (-2, 2) at z 0, a square of side 4.
    const TovuGL::Vert corners[4] = {
        Corner(VertexBase() - right - up, 0, 0),
        Corner(right - up, 1, 0),
        Corner(right + up, 1, 1),
        Corner(up - right, 0, 1),
    };
    // Saves the lighting and blending states, so that the changes made for this quad do not reach
    // what is drawn next.
    TovuGL::PushAttrib(TovuGL::Lighting | TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetTextureMode(0);
    TovuGL::DrawQuad(corners);
    TovuGL::PopAttrib();
}

int BillBoard::DrawVisible(const Frustum& frustum)
{
    // The test uses the stored sphere, so CreateBoundingSphere has to run again after the
    // billboard is moved. A culled billboard counts 0 polygons, a drawn one 2.
    if (!frustum.Contains(m_boundingSphere))
        return 0;
    Draw();
    return GetNumberOfPolygons();
}

bool BillBoard::Load(const std::string& fileName)
{
    SetName(fileName);
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open billboard file.");
        return false;
    }
    return LoadData(file);
}

bool BillBoard::LoadData(File& file)
{
    Texture* texture = Singleton<SingleTextureServer>::Instance()->GetFromFile(file);
    if (!texture) {
        file.ReportError("Expected billboard texture.");
        return false;
    }
    texture->CreateBinding(0);
    float size = 0;
    if (!file.GetFloat(size)) {
        file.ReportError("Expected billboard size.");
        return false;
    }
    int vertical = 0;
    if (!file.GetInteger(vertical)) {
        file.ReportError("Expected billboard vertical flag.");
        return false;
    }
    // A flag of 0 is an error, not another way of saying "not vertical".
    if (vertical != kVertical && vertical != kNotVertical) {
        file.ReportError("Bad billboard vertical flag.");
        return false;
    }
    // The members change only once all three values have been read and checked, which keeps
    // texture, size and orientation from different files from mixing.
    m_texture = texture;
    m_size = size;
    m_isVertical = vertical == kVertical;
    return true;
}

void BillBoard::CreateBoundingSphere(const Matrix& m)
{
    const VertexBase centre = TransformVertex(VertexBase(0, 0, 0), m);
    m_boundingSphere = BoundingSphere(centre.x, centre.y, centre.z, m_size);
}

}
