#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "scene/lighting/Lighting.h"

#include <functional>
#include <map>
#include <vector>
#include <string>

namespace Tovu {

class BoundingSphere;
class CollisionMap;
class HeightWallSet;
class Level;
class SolidComponent;
class VisibilityGraph;

// One part of a level: a scenery solid placed at the origin, a light set,
// whether the room is indoors, and a fog density (kept, never drawn). Read
// from a room file: a versioned text file holding the lighting file name,
// the scenery's file name, the indoors value (exactly 1 means outdoors) and
// the fog density.
class Room : public Shareable {
public:
    using VisibilityGraphMaker = std::function<SharedPtr<VisibilityGraph>()>;

    explicit Room(int id);
    ~Room() override;

    // Called when the room becomes the level's current room.
    virtual void OnEnter() {}

    // False after a message; what was read before the failure stays.
    bool Load(const std::string& fileName);
    // Draws the scenery culled against the view; the number of polygons
    // drawn, 0 without scenery.
    int Draw();
    // Adds the scenery's floors and walls whose leaves meet the sphere.
    void GetCollisionPolys(HeightWallSet* set, const BoundingSphere* sphere);
    // The sets GetCollisionPolys would add, in order; false when the
    // scenery cannot tell.
    bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const;
    // How many sets of floors and walls the scenery has and how many floors
    // and walls they hold in all: the most an object can gather of the
    // room, so that its lists can be made that large beforehand. Worked out
    // when first asked.
    struct CollisionSize {
        int parts = 0;
        int floors = 0;
        int walls = 0;
    };
    const CollisionSize& GetCollisionSize() const;
    // Hands the room's light set to the renderer; outdoors nothing.
    void ApplyLighting();

    void SetVisibilityGraphMaker(VisibilityGraphMaker maker);
    // The graph for the radius, made by the graph maker, given the scenery,
    // built and cached on first request. Null when no graph maker is set
    // (or it made none); nothing is cached then.
    SharedPtr<VisibilityGraph> GetVisibilityGraph(float radius);

    int GetId() const { return m_id; }
    Level* GetLevel() const { return m_level; }
    void SetLevel(Level* level) { m_level = level; }
    SharedPtr<SolidComponent> GetScenery() const;
    bool IsIndoors() const { return m_isIndoors; }
    float GetFogDensity() const { return m_fogDensity; }
    Lighting& GetLighting() { return m_lighting; }
    // The game's own map of the room; the engine neither sets nor reads it.
    SharedPtr<CollisionMap> GetCollisionMap() const;
    void SetCollisionMap(SharedPtr<CollisionMap> map);

private:
    SharedPtr<SolidComponent> m_scenery;
    bool m_isIndoors = false;
    int m_id;
    Level* m_level = nullptr;
    Lighting m_lighting;
    float m_fogDensity = 0;
    SharedPtr<CollisionMap> m_collisionMap;
    mutable CollisionSize m_collisionSize;
    mutable bool m_isCollisionSizeKnown = false;
    std::map<float, SharedPtr<VisibilityGraph>> m_visibilityGraphs;
    VisibilityGraphMaker m_graphMaker;
};

}
