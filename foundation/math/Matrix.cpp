/*
 * Builds, combines, inverts and stores 4 x 4 transforms for points written as row vectors. The
 * builders overwrite the matrix they are called on, and MultiplyMatrices chains such matrices, its
 * left operand acting on a point first. TransformVertex then carries a point through the result,
 * and Inverse gives the way back by means of the cofactor helpers. ModelView and Projection read
 * from the renderer instead, so their result depends on what is current there at the time of the
 * call.
 */
#include "foundation/math/Matrix.h"

#include "foundation/files/File.h"
#include "foundation/core/StringUtils.h"
#include "foundation/render/TovuGL.h"
#include "foundation/math/VertexBase.h"

#include <cmath>
#include <ostream>

namespace Tovu {

namespace {

constexpr double kSingularDeterminant = 0.0005;

float Det3(const float m[9])
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// The 3 x 3 matrix left after deleting row and column, row-major.
void Minor(const float* e, int row, int column, float out[9])
{
    // n fills out in reading order: deleting row 0 and column 1 keeps elements 4, 6, 7, 8, 10, 11,
    // 12, 14 and 15.
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c) {
            if (c != column)
                out[n++] = e[r * 4 + c];
        }
    }
}

float Cofactor(const float* e, int row, int column)
{
    float minor[9];
    Minor(e, row, column, minor);
    float det = Det3(minor);
    // Signs alternate like a chessboard: row 0, column 1 has an odd sum, so its determinant is
    // negated.
    return ((row + column) % 2 == 0) ? det : -det;
}

}

void Matrix::SetIdentity()
{
    *this = Matrix();
    m_elements[0] = m_elements[5] = m_elements[10] = m_elements[15] = 1;
}

Matrix IdentityMatrix()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

void Matrix::Translate(float x, float y, float z)
{
    SetIdentity();
    m_elements[12] = x;
    m_elements[13] = y;
    m_elements[14] = z;
}

void Matrix::Scale(float x, float y, float z)
{
    *this = Matrix();
    m_elements[0] = x;
    m_elements[5] = y;
    m_elements[10] = z;
    m_elements[15] = 1;
}

// Row 1 becomes (0, c, s), so a positive quarter turn takes +y to +z. In the same sense RotateY
// takes +z to +x and RotateZ takes +x to +y.
void Matrix::RotateX(float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    *this = Matrix();
    m_elements[0] = 1;
    m_elements[5] = c;
    m_elements[6] = s;
    m_elements[9] = -s;
    m_elements[10] = c;
    m_elements[15] = 1;
}

void Matrix::RotateY(float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    *this = Matrix();
    m_elements[0] = c;
    m_elements[2] = -s;
    m_elements[5] = 1;
    m_elements[8] = s;
    m_elements[10] = c;
    m_elements[15] = 1;
}

void Matrix::RotateZ(float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    *this = Matrix();
    m_elements[0] = c;
    m_elements[1] = s;
    m_elements[4] = -s;
    m_elements[5] = c;
    m_elements[10] = 1;
    m_elements[15] = 1;
}

void Matrix::ModelView()
{
    TovuGL::GetMatrix(0, m_elements);
}

void Matrix::Projection()
{
    TovuGL::GetMatrix(1, m_elements);
}

Matrix& Matrix::operator*=(const Matrix& other)
{
    *this = MultiplyMatrices(*this, other);
    return *this;
}

Matrix Matrix::operator-(const Matrix& other) const
{
    Matrix result;
    for (int i = 0; i < 16; ++i)
        result.m_elements[i] = m_elements[i] - other.m_elements[i];
    return result;
}

bool Matrix::operator==(const Matrix& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(m_elements[i] - other.m_elements[i]) > kTolerance)
            return false;
    }
    return true;
}

Matrix Matrix::Transpose() const
{
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            result.m_elements[c * 4 + r] = m_elements[r * 4 + c];
    }
    return result;
}

// For a matrix without scale or shear this undoes the rotation, since the transpose of a pure
// rotation is its inverse.
Matrix Matrix::TransposeRotation() const
{
    Matrix result = *this;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            result.m_elements[c * 4 + r] = m_elements[r * 4 + c];
    }
    return result;
}

bool Matrix::Inverse(Matrix& out) const
{
    float determinant = 0;
    for (int c = 0; c < 4; ++c)
        determinant += m_elements[c] * Cofactor(m_elements, 0, c);
    if (std::fabs(static_cast<double>(determinant)) < kSingularDeterminant)
        return false;
    // The cofactor of (r, c) lands at (c, r), because the inverse is the transposed cofactor
    // matrix divided by the determinant. Collecting it in a local lets out be this very matrix.
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            result.m_elements[c * 4 + r] = Cofactor(m_elements, r, c) / determinant;
    }
    out = result;
    return true;
}

bool Matrix::Load(File& file)
{
    // Elements are overwritten as they are read: a failure at element 5 leaves 0 to 4 already
    // replaced.
    for (int i = 0; i < 16; ++i) {
        if (!file.GetFloat(m_elements[i])) {
            file.ReportError("Matrix: failed at element " + ToString(i));
            return false;
        }
    }
    return true;
}

bool Matrix::Save(File& file) const
{
    file.WriteComment("// Matrix");
    for (float e : m_elements)
        file.WriteFloat(e);
    return true;
}

Matrix MultiplyMatrices(const Matrix& a, const Matrix& b)
{
    // The product is built apart from a and b, so operator*= can assign it back over its own
    // operand.
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    }
    return result;
}

VertexBase TransformVertex(VertexBase v, const Matrix& m)
{
    // The fourth coordinate counts as 1, which adds the translation in full; no perspective
    // division follows.
    return VertexBase(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12],
                      v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                      v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
}

std::ostream& operator<<(std::ostream& stream, const Matrix& m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (c > 0)
                stream << "\t";
            stream << m[r * 4 + c];
        }
        stream << "\n";
    }
    return stream;
}

}
