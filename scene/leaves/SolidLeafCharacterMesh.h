#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/characters/Character.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

// An animated character placed in the scenery as a leaf: it draws and
// animates its own copy of a character of the character list, while a
// simple solid (any kind of node) takes its place in culling, bounds and
// collision. The simple solid belongs to no composite: its own placement is
// never applied, and every matrix reaches it unchanged.
//
// A "char" file holds, after its version, the character's id in the list
// and the file name of the simple solid.
//
// A mesh leaf that is not loaded (no character, no simple solid) draws,
// animates and meets nothing, and keeps its own sphere.
class SolidLeafCharacterMesh : public SolidComponent {
public:
    SolidLeafCharacterMesh();
    ~SolidLeafCharacterMesh() override;

    // Shares the character and the simple solid with this leaf, so the two
    // animate together.
    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    // Draws when the simple solid's sphere is in view; counts nothing.
    int DrawVisible(const Frustum& frustum) override;
    // The name becomes the file name only when the load succeeds.
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override { return 0; }
    void Update() override;
    void CreateCollisionPolys(const Matrix& m) override;
    void GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const override;
    bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const override;
    void StoreTransform(const Matrix& m) override;
    void CreateBoundingSphere(const Matrix& m) override;
    BoundingSphere GetBoundingSphere() const override;
    bool IsLeaf() const override { return true; }
    void DrawBoundingSphere() override;
    bool IntersectsLineSeg(const LineSegment& segment, float radius) const override;
    bool IntersectsBox(const BoundingBox& box) const override;

    SharedPtr<Character> GetCharacter() const { return m_character; }
    const std::string& GetCharacterName() const { return m_characterName; }
    SharedPtr<SolidComponent> GetSimpleSolid() const { return m_simpleSolid; }

private:
    SharedPtr<Character> m_character;
    std::string m_characterName;
    SharedPtr<SolidComponent> m_simpleSolid;
};

}
