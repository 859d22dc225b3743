/*
 * Cuts a texture into numbered cells and draws one cell at a time as a quad. LoadFromFile parses a
 * description and passes it to Load, which gets the texture, checks the grid against it, uploads
 * it and stores everything through Set. Draw and DrawBillboard both take their texture coordinates
 * from CellCoordinates and list the corners in the same order. Neither binds the texture, so the
 * caller calls Bind first.
 */
#include "scene/textures/TextureSequence.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Matrix.h"
#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "foundation/math/VertexBase.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

namespace Tovu {

TextureSequence::TextureSequence() = default;

TextureSequence::~TextureSequence() = default;

// Set is reached only after the checks have passed, so a failed load leaves the earlier texture
// and grid as they were.
bool TextureSequence::Load(const std::string& textureName, const std::string& alphaName, int xCount, int yCount,
                           float cellWidth, float cellHeight)
{
    Texture* texture = Singleton<SingleTextureServer>::Instance()->Get(textureName, alphaName);
    if (!texture)
        return false;
    // A cell at least one pixel each way; texture sides are at most
    // kMaxCount, so this also keeps the number of cells in range.
    if (xCount < 1 || xCount > texture->GetWidth() || yCount < 1 || yCount > texture->GetHeight()) {
        ReportError("Bad texture sequence: " + std::to_string(xCount) + " by " + std::to_string(yCount) +
                    " cells on a texture of " + std::to_string(texture->GetWidth()) + " by " +
                    std::to_string(texture->GetHeight()) + ": " + textureName);
        return false;
    }
    // The texture server does not upload, so it is done here. The pixels are freed by this, but
    // the sides stay for GetTextureWidth and GetTextureHeight.
    texture->CreateBinding(0);
    Set(texture, xCount, yCount, cellWidth, cellHeight);
    return true;
}

// The values are read into locals in file order, and the first bad one ends the reading with this
// object unchanged.
bool TextureSequence::LoadFromFile(File& file)
{
    std::string textureName;
    if (!file.GetDataLine(textureName)) {
        file.ReportError("Expected texture filename.");
        return false;
    }
    int hasAlpha = 0;
    if (!file.GetInteger(hasAlpha)) {
        file.ReportError("Expected alpha layer flag.");
        return false;
    }
    std::string alphaName;
    // The name is read only after a non-zero flag; otherwise the next line is already the x count
    // and would be swallowed. The name then stays empty, which Load takes as no alpha.
    if (hasAlpha != 0 && !file.GetDataLine(alphaName)) {
        file.ReportError("Expected alpha layer filename.");
        return false;
    }
    int xCount = 0;
    int yCount = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    // Only the lower bound can be tested here; the upper one depends on the texture's sides, which
    // Load knows.
    if (!file.GetInteger(xCount) || xCount <= 0) {
        file.ReportError("Expected x count.");
        return false;
    }
    if (!file.GetInteger(yCount) || yCount <= 0) {
        file.ReportError("Expected y count.");
        return false;
    }
    if (!file.GetFloat(cellWidth)) {
        file.ReportError("Expected cell width.");
        return false;
    }
    if (!file.GetFloat(cellHeight)) {
        file.ReportError("Expected cell height.");
        return false;
    }
    return Load(textureName, alphaName, xCount, yCount, cellWidth, cellHeight);
}

void TextureSequence::Set(Texture* texture, int xCount, int yCount, float cellWidth, float cellHeight)
{
    // One bad count empties both: 5000 by 4 is stored as 0 by 0, which the draw methods test for
    // before dividing. The largest grid has 4096 * 4096 = 16,777,216 cells.
    const bool fits = xCount >= 1 && xCount <= kMaxCount && yCount >= 1 && yCount <= kMaxCount;
    m_texture = texture;
    m_xCount = fits ? xCount : 0;
    m_yCount = fits ? yCount : 0;
    m_numElements = m_xCount * m_yCount;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
}

void TextureSequence::SetSize(float cellWidth, float cellHeight)
{
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
}

int TextureSequence::GetTextureWidth() const
{
    return m_texture ? m_texture->GetWidth() : 0;
}

int TextureSequence::GetTextureHeight() const
{
    return m_texture ? m_texture->GetHeight() : 0;
}

void TextureSequence::Bind() const
{
    if (m_texture)
        m_texture->Bind();
}

// Needs a grid that is not empty. The v coordinate grows upwards while cells are numbered from the
// top, hence the subtraction from 1. In a 4 by 2 grid, cell 5 is in column 1, row 1: u runs from
// 0.25 to 0.5 and v from 0 to 0.5.
void TextureSequence::CellCoordinates(int cell, float& u0, float& u1, float& vb, float& vt) const
{
    const float du = 1.0f / float(m_xCount);
    const float dv = 1.0f / float(m_yCount);
    u0 = du * float(cell % m_xCount);
    u1 = u0 + du;
    vt = 1.0f - float(cell / m_xCount) * dv;
    vb = vt - dv;
}

void TextureSequence::Draw(int cell, float size) const
{
    // An empty grid has no cells to draw (and would divide by zero).
    if (m_xCount <= 0 || m_yCount <= 0)
        return;
    float u0, u1, vb, vt;
    CellCoordinates(cell, u0, u1, vb, vt);
    const float w = size * m_cellWidth;
    const float h = size * m_cellHeight;
    TovuGL::SetTextureMode(0);
    // The corners run lower left, lower right, upper right, upper left, each paired with the
    // matching edge of the cell.
    const TovuGL::Vert quad[4] = {
        TovuGL::Vert(0, 0, 0, u0, vb, 0, 1, 0),
        TovuGL::Vert(w, 0, 0, u1, vb, 0, 1, 0),
        TovuGL::Vert(w, h, 0, u1, vt, 0, 1, 0),
        TovuGL::Vert(0, h, 0, u0, vt, 0, 1, 0),
    };
    TovuGL::DrawQuad(quad);
}

// The stored cell width and height play no part here; size alone sets the extent.
void TextureSequence::DrawBillboard(int cell, float size, bool upright) const
{
    if (m_xCount <= 0 || m_yCount <= 0)
        return;
    // The renderer hands out its matrices in the order Matrix stores them;
    // model-view then projection takes a point all the way to the screen, so
    // the first and second columns are the screen's right and up directions.
    Matrix modelView;
    Matrix projection;
    TovuGL::GetMatrix(0, modelView.Elements());
    TovuGL::GetMatrix(1, projection.Elements());
    const Matrix m = MultiplyMatrices(modelView, projection);
    VertexBase right(m[0], m[4], m[8]);
    // The combined matrix also carries scale, so the direction is brought to length 1 to let size
    // alone decide how large the quad is.
    right.Normalize();
    // When upright, only the right direction follows the camera, so the picture turns sideways
    // towards it but does not tilt.
    VertexBase up(0, 1, 0);
    if (!upright) {
        up = VertexBase(m[1], m[5], m[9]);
        up.Normalize();
    }
    float u0, u1, vb, vt;
    CellCoordinates(cell, u0, u1, vb, vt);
    // Each corner is one step of size along both directions: with right (1,0,0), up (0,1,0) and
    // size 3, a is (-3,-3,0) and c is (3,3,0).
    const VertexBase a = (right * -1.0f - up) * size;
    const VertexBase b = (right - up) * size;
    const VertexBase c = (right + up) * size;
    const VertexBase d = (up - right) * size;
    TovuGL::SetTextureMode(0);
    const TovuGL::Vert quad[4] = {
        TovuGL::Vert(a.x, a.y, a.z, u0, vb, 0, 1, 0),
        TovuGL::Vert(b.x, b.y, b.z, u1, vb, 0, 1, 0),
        TovuGL::Vert(c.x, c.y, c.z, u1, vt, 0, 1, 0),
        TovuGL::Vert(d.x, d.y, d.z, u0, vt, 0, 1, 0),
    };
    TovuGL::DrawQuad(quad);
}

}
