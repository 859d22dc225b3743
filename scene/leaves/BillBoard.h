#pragma once
#include "scene/leaves/SolidLeaf.h"

#include <string>

namespace Tovu {

class File;
class Texture;

// A textured square that always faces the camera: drawn in the plane of the
// screen around its local origin, its texture upright, lit by nothing and
// blended. A vertical billboard keeps the local up axis instead of the
// camera's, so it stands upright while it turns to the camera. A billboard
// never has leaf data, collision polygons or intersections; its sphere is
// its origin with the half side as radius.
//
// A "bill" file holds, after its version, a texture reference, the half side
// and the vertical flag (1 vertical, 2 not). Objects of the game keep
// billboards by value and fill each from a file of their own with LoadData.
class BillBoard : public SolidLeaf {
public:
    BillBoard();
    ~BillBoard() override;

    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    int DrawVisible(const Frustum& frustum) override;
    // The name becomes the file name, whether or not the file opens.
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override { return 2; }
    void CreateCollisionPolys(const Matrix&) override {}
    void GetCollisionPolys(HeightWallSet&, const BoundingSphere&) const override {}
    bool GetCollisionParts(std::vector<const HeightWallSet*>&, const BoundingSphere&) const override { return true; }
    void CreateBoundingSphere(const Matrix& m) override;
    void DrawBoundingSphere() override {}
    bool IntersectsLineSeg(const LineSegment&, float) const override { return false; }
    bool IntersectsBox(const BoundingBox&) const override { return false; }

    // Reads the billboard's values from a file open after its version;
    // false after a message. The texture is uploaded as soon as it is found.
    // A failed read leaves the billboard as it was.
    virtual bool LoadData(File& file);

    // Owned by the texture server; null until loaded.
    Texture* GetTexture() const { return m_texture; }
    // Half the side of the square, in local units.
    float GetSize() const { return m_size; }
    bool IsVertical() const { return m_isVertical; }

private:
    Texture* m_texture = nullptr;
    float m_size = 0;
    bool m_isVertical = false;
};

}
