#pragma once
#include "foundation/core/Shareable.h"

#include <string>

namespace Tovu {

class File;
class Texture;

// One texture cut into a grid of x count by y count equal cells, any of
// which is drawn as a quad: flat in the current coordinate frame (Draw) or
// turned towards the camera (DrawBillboard). Cells are numbered row by row
// from the top row of the picture, left to right: cell n lies in column
// n mod x count and row n div x count.
//
// The texture belongs to the texture server. Cells per row and rows each
// lie in 1..kMaxCount, so the number of cells always fits an int.
class TextureSequence : public Shareable {
public:
    // The largest texture side: no grid has more cells per row or rows.
    static constexpr int kMaxCount = 4096;

    TextureSequence();
    ~TextureSequence() override;

    // Gets the texture from the texture server ("" for no alpha) and uploads
    // it. False after a message when the texture cannot be had or the counts
    // do not fit it: each must be at least 1 and at most the texture's side
    // in pixels.
    bool Load(const std::string& textureName, const std::string& alphaName, int xCount, int yCount,
              float cellWidth, float cellHeight);
    // Reads: texture name; alpha flag; the alpha name after a non-zero flag;
    // x count; y count; cell width; cell height.
    bool LoadFromFile(File& file);
    // Counts outside 1..kMaxCount give an empty grid, which draws nothing.
    void Set(Texture* texture, int xCount, int yCount, float cellWidth, float cellHeight);
    // Drops the texture pointer, for when the texture server is about to
    // delete its textures; the grid stays and Bind then does nothing.
    void ForgetTexture() { m_texture = nullptr; }
    // The size of a drawn cell at size factor 1.
    void SetSize(float cellWidth, float cellHeight);
    int GetNumElements() const { return m_numElements; }
    // Pixel sides of the texture; 0 without one.
    int GetTextureWidth() const;
    int GetTextureHeight() const;
    Texture* GetTexture() const { return m_texture; }

    void Bind() const;
    // Cell n as a quad of size * cell size with its lower left corner at the
    // current origin, in the x-y plane.
    void Draw(int cell, float size) const;
    // Cell n as a square quad 2 * size wide centred on the current origin,
    // facing the camera; upright keeps its up direction the world's y axis.
    void DrawBillboard(int cell, float size, bool upright) const;

private:
    // The texture coordinates of cell n: left, right, bottom and top.
    void CellCoordinates(int cell, float& u0, float& u1, float& vb, float& vt) const;

    Texture* m_texture = nullptr;
    int m_numElements = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    int m_xCount = 0;
    int m_yCount = 0;
};

}
