#pragma once
#include "world/objects/VisibleGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/VertexBase.h"

#include <string>
#include <vector>

namespace Tovu {

class Level;
class SolidComponent;
class SolidComposite;

// The see-through scenery of one room (tree crowns, glass), drawn blended
// after everything else and sorted from far to near relative to the camera,
// with what stands close to the camera faded out.
//
// Added solids are flattened into items: each leaf becomes a chain of its
// own under copies of its ancestors' placements and render attributes, so
// that every leaf can be sorted and drawn alone. The items are re-sorted only
// when the camera has moved since the last sort.
//
// A room has at most one sort scene, whose id is the room id plus the
// configuration's "sortscene-id". It is never updated, casts no shadow and
// has no collision volume beyond the polygons of the solids added to it.
class SortScene : public VisibleGameObject {
public:
    // Orders items far to near by their ground distance to the camera (the
    // y axis is ignored).
    class SceneSorter {
    public:
        explicit SceneSorter(const VertexBase& camera) : m_camera(camera) {}
        bool operator()(const SharedPtr<SolidComponent>& a, const SharedPtr<SolidComponent>& b) const;

    private:
        VertexBase m_camera;
    };

    SortScene();
    ~SortScene() override;

    // The room's scene (level is not null): the object the engine holds under the room's sort
    // scene id when that is a sort scene, otherwise a new one with that id
    // and room id, added to the level. Null, reported, when the room id plus
    // "sortscene-id" is beyond the int range.
    static SortScene* GetOrCreate(Level* level, int roomId);

    // The record: "// Sort Scene: number of solids", the count, then one
    // solid file name a line.
    bool Load(File* file) override;
    bool Save(File* file) override;
    // Sorts if the camera moved, then draws every item blended, without
    // depth writes; nothing without a camera.
    void Draw() override;
    const BoundingSphere* GetBoundingSphere() override { return &m_boundingSphere; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "sortscene"; }
    void Update() override {}
    void DrawShadow() override {}
    // Draws without a frustum test: the items are spread over the room.
    void CullAndDraw(Frustum* frustum) override;
    void RefreshHeights() override {}
    void RecalcCollisionVolume() override {}

    // Grows the sphere, adds the solid's collision polygons and flattens the
    // solid into the items.
    void AddSolid(const SharedPtr<SolidComponent>& solid);
    // Empties the items and the names.
    void Clear();

    // The flattened chains in drawing order.
    const std::vector<SharedPtr<SolidComponent>>& GetItems() const { return m_items; }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    // Re-sorts the items for the camera position unless they are already
    // sorted for it.
    void Sort(const VertexBase& camera);
    void AddChain(const std::vector<SolidComposite*>& path, const SharedPtr<SolidComponent>& leaf);

    std::vector<SharedPtr<SolidComponent>> m_items;
    VertexBase m_lastSortPosition;
    BoundingSphere m_boundingSphere;
    std::vector<std::string> m_names;
    // "sort-scene-min", read at the first draw; below 0 until then.
    float m_fadeDistance2 = -1;
    // The sphere and the sort order are meaningful only once set: an empty
    // scene's zero sphere at the origin is not part of the union, and new
    // items or a camera that starts at the origin still need a sort.
    bool m_hasSphere = false;
    bool m_isSorted = false;
};

}
