#pragma once
#include <iosfwd>

namespace Tovu {

class File;
class VertexBase;

// A 4 x 4 float matrix, row-major: element row * 4 + column. Points are row
// vectors multiplied on the left, (x, y, z, 1) x M, so elements 12, 13 and
// 14 hold the translation. This is the order in which the renderer hands
// out its matrices, so they copy in element by element.
// A default-constructed matrix is all zeros, not the identity.
class Matrix {
public:
    Matrix() = default;

    float& operator[](int index) { return m_elements[index]; }
    float operator[](int index) const { return m_elements[index]; }
    float* Elements() { return m_elements; }
    const float* Elements() const { return m_elements; }

    // Each of these replaces the whole matrix.
    void SetIdentity();
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    void RotateX(float radians);
    void RotateY(float radians);
    void RotateZ(float radians);

    // Copies of the renderer's current modelview and projection matrices.
    void ModelView();
    void Projection();

    Matrix& operator*=(const Matrix& other);
    Matrix operator-(const Matrix& other) const;
    // No element differs by more than 5e-5.
    bool operator==(const Matrix& other) const;
    bool operator!=(const Matrix& other) const { return !(*this == other); }

    Matrix Transpose() const;
    // Transposes only the upper-left 3 x 3 part; the translation row stays.
    Matrix TransposeRotation() const;
    // Writes the inverse to out and returns true. A matrix whose determinant
    // is below 5e-4 in magnitude counts as singular: false, out untouched.
    bool Inverse(Matrix& out) const;

    // Sixteen floats in element order; reports the first missing element.
    bool Load(File& file);
    // "// Matrix" and the sixteen elements; always true.
    bool Save(File& file) const;

private:
    float m_elements[16] = {};
};

// A new identity matrix.
Matrix IdentityMatrix();

// a x b, the row-major product: a point goes through a, then through b.
Matrix MultiplyMatrices(const Matrix& a, const Matrix& b);
inline Matrix operator*(const Matrix& a, const Matrix& b) { return MultiplyMatrices(a, b); }

// (x, y, z, 1) x m, the fourth column ignored.
VertexBase TransformVertex(VertexBase v, const Matrix& m);

// Four lines, one per row, elements separated by tabs.
std::ostream& operator<<(std::ostream& stream, const Matrix& m);

}
