#pragma once
#include "foundation/math/BoundingBox.h"
#include "foundation/math/HeightPoly.h"
#include "foundation/math/WallPoly.h"

#include <vector>

namespace Tovu {

class BoundingSphere;
class LineSegment;
class VertexBase;

// The collision geometry of one solid, room or object: floor triangles that
// answer how high the ground is at (x, z), wall triangles that stop moving
// spheres, and a box around every vertex added. Lists keep insertion order;
// the pointers that queries return stay valid until the set is changed.
// A moving sphere is given as its start and its end for one step.
//
// A set can also stand for other sets without copying them (Link): their
// floors and walls count as the set's, ahead of its own, and are read where
// they lie. An object among a crowd gathers the room's pieces near it this
// way every frame; copied, each object's pieces would be written and read
// afresh, far more than a cache holds.
class HeightWallSet {
public:
    using HeightPolyPtrs = std::vector<const HeightPoly*>;

    HeightWallSet() = default;
    ~HeightWallSet() = default;
    HeightWallSet(const HeightWallSet&) = default;
    // Keeps the lists' room, and grows them with room to spare (as Add and
    // AddPoly do): a set gathered anew every frame allocates only while it
    // grows past every size it had.
    HeightWallSet& operator=(const HeightWallSet& other);
    // The set moved from is left empty.
    HeightWallSet(HeightWallSet&& other) noexcept;
    HeightWallSet& operator=(HeightWallSet&& other) noexcept;

    // Also drops the links.
    void Clear();
    // Room for that many floors and walls without allocating, for a set
    // gathered anew in frames that should not allocate.
    void Reserve(int numFloors, int numWalls);
    void ReserveLinks(int numLinks);
    // The other set's floors and walls count as this set's from now on, in
    // their order, after those of the sets linked before; a set with links
    // of its own passes on its links and then its own lists. Link before
    // adding floors and walls of the set's own, which come after all linked
    // ones. The floors and walls are read where they lie, so the other set
    // must outlive the link, and a change to it shows in this set, but for
    // the box, which takes in the other's box as it is now (as Add does).
    // Clear drops the links.
    void Link(const HeightWallSet& other);
    // Files the triangle as a floor when it faces up (WallPoly::IsFloor),
    // as a wall otherwise, and widens the box by its vertices.
    void AddPoly(const WallPoly& poly);
    // Appends copies of the other set's floors and walls and widens the box
    // to the union of both.
    void Add(const HeightWallSet& other);
    // Counts and indices take in the linked sets' floors and walls.
    int GetNumHeightPolys() const { return m_links.empty() ? static_cast<int>(m_floors.size()) : CountLinked(true); }
    int GetNumWallPolys() const { return m_links.empty() ? static_cast<int>(m_walls.size()) : CountLinked(false); }
    const HeightPoly& GetHeightPoly(int i) const { return m_links.empty() ? m_floors[i] : LinkedFloor(i); }
    const WallPoly& GetWallPoly(int i) const { return m_links.empty() ? m_walls[i] : LinkedWall(i); }
    const BoundingBox& GetBox() const { return m_box; }

    // The highest floor height above (x, z), never below -1000. False, with
    // height untouched, when no floor lies above or below (x, z).
    bool GetMaxHeight(float x, float z, float& height) const;
    // The highest floor under (x, z) whose height there lies in
    // [yBottom, yTop] and above -1000; null when none. Ties keep the earlier.
    const HeightPoly* GetHeightPolyBetween(float x, float yTop, float yBottom, float z) const;
    const HeightPoly* GetHeightPolyBelow(float x, float yTop, float z) const;
    // Appends, in list order, the floors under (x, z) within [yBottom, yTop]
    // whose height is not below that of the last one appended.
    void GetHeightPolysAscending(float x, float yTop, float yBottom, float z, HeightPolyPtrs& list) const;
    // Appends every floor whose extent overlaps the ground-plane box by more
    // than 5e-5 and whose vertices reach into [yBottom, yTop].
    void GetHeightPolysInBox(float xMin, float xMax, float yTop, float yBottom, float zMin, float zMax,
                             HeightPolyPtrs& list) const;

    // The first wall (in list order) that the step from start to end runs
    // into; null when none.
    const WallPoly* GetWallHit(const BoundingSphere& start, const BoundingSphere& end) const;
    // Appends a copy of every wall hit. False when the step misses the box
    // (list untouched); otherwise true when the list is not empty afterwards,
    // walls it held before the call included.
    bool GetWallsHit(const BoundingSphere& start, const BoundingSphere& end, WallPolys& list) const;
    // Some wall that is steeper than a floor (WallPoly::IsWall) is hit.
    bool Intersects(const BoundingSphere& start, const BoundingSphere& end) const;
    // A sphere of the radius moving from s0 to s1 hits a wall.
    bool IsWallOnSegment(const VertexBase& s0, const VertexBase& s1, float radius) const;
    bool IsWallOnSegment(const LineSegment& segment, float radius) const;

private:
    // The step cannot touch the set: on some axis both spheres lie wholly
    // beyond the same face of the box.
    bool MissesBox(const BoundingSphere& start, const BoundingSphere& end) const;
    // Calls visit with each set whose own lists make up this set's, in
    // order: the linked ones, then this one; visit answers false to stop.
    template <class Visit>
    void VisitParts(Visit visit) const;
    int CountLinked(bool isFloors) const;
    const HeightPoly& LinkedFloor(int i) const;
    const WallPoly& LinkedWall(int i) const;

    HeightPolys m_floors;
    WallPolys m_walls;
    std::vector<const HeightWallSet*> m_links;
    BoundingBox m_box;
};

}
