/*
 * Carries a vertex's position forward through a matrix into a second triple and back again, and
 * reads texture coordinates from a file.
 */
#include "foundation/math/Vertex.h"

#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"

namespace Tovu {

void Vertex::SetNormal(float x, float y, float z)
{
    m_normal = VertexBase(x, y, z);
    NormalizeNonZero(m_normal);
}

void Vertex::Transform(const Matrix& m)
{
    m_transformed = TransformVertex(m_position, m);
}

bool Vertex::InverseTransform(const Matrix& m)
{
    Matrix inverse;
    if (!m.Inverse(inverse))
        return false;
    // Starts from the stored transformed position, so Transform must have run before for this to
    // give a meaningful position.
    m_position = TransformVertex(m_transformed, inverse);
    return true;
}

bool TexCoord::Load(File& file)
{
    if (!file.GetFloat(s)) {
        file.ReportError("Expected vertex S.");
        return false;
    }
    if (!file.GetFloat(t)) {
        file.ReportError("Expected vertex T.");
        return false;
    }
    return true;
}

}
