/*
 * Answers ground height and sphere-step queries over a set's own floor and wall lists and those of
 * the sets it links to. The queries walk the geometry through VisitParts, which hands a callback
 * the linked sets in link order and then the set itself; the callback returns true to go on and
 * false to stop. Most callbacks skip a linked set whose box is out of reach, and the wall queries
 * first try MissesBox on the merged box. The boxes must therefore cover what the lists hold, which
 * AddPoly, Add and Link see to.
 */
#include "foundation/math/HeightWallSet.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Tovu {

namespace {

// Start value of the height searches, which pick a floor only when it is higher than this.
constexpr float kNoHeight = -1000;
// Room for needed items: where the list must grow, twice that, so that a
// list that grows by a few now and then does not allocate each time.
template <class List>
void MakeRoom(List& list, size_t needed)
{
    // Needing 5 with room for 4 reserves 10; needing 1 with no room reserves 4.
    if (list.capacity() < needed)
        list.reserve(std::max<size_t>(2 * needed, 4));
}

// No floor of a set covers (x, z) outside the set's box on the ground: a
// floor's extents are its vertices', which the box holds.
bool IsOffBoxXZ(const BoundingBox& box, float x, float z)
{
    // Strict comparisons keep a point on the box's edge, as the inclusive HeightPoly::IsInExtents
    // does.
    return x < box.GetXMin() || x > box.GetXMax() || z < box.GetZMin() || z > box.GetZMax();
}

// No wall of a set is hit by a step from a to b whose start radius is r
// where the box misses the step's box widened by more than r: a wall is
// hit only within its own box's reach of the path, widened by r and a
// margin (WallPoly::Intersects), and this margin is wider still.
bool IsOffBoxOfStep(const BoundingBox& box, const VertexBase& a, const VertexBase& b, float r)
{
    // A start radius of 1 gives a reach of 1.02; fabs keeps a negative radius from narrowing the
    // step's box.
    const float reach = std::fabs(r) * 1.01f + 1e-2f;
    // Tests one axis: for a step from 0 to 4 with reach 1.02, a box misses when it begins above
    // 5.02 or ends below -1.02.
    const auto misses = [reach](float a, float b, float low, float high) {
        return low > std::max(a, b) + reach || high < std::min(a, b) - reach;
    };
    return misses(a.x, b.x, box.GetXMin(), box.GetXMax()) || misses(a.z, b.z, box.GetZMin(), box.GetZMax()) ||
           misses(a.y, b.y, box.GetYMin(), box.GetYMax());
}

void MergeBox(BoundingBox& box, const BoundingBox& b)
{
    box = BoundingBox(std::min(box.GetXMin(), b.GetXMin()), std::max(box.GetXMax(), b.GetXMax()),
                      std::min(box.GetYMin(), b.GetYMin()), std::max(box.GetYMax(), b.GetYMax()),
                      std::min(box.GetZMin(), b.GetZMin()), std::max(box.GetZMax(), b.GetZMax()));
}

}

template <class Visit>
void HeightWallSet::VisitParts(Visit visit) const
{
    // One level is enough, because Link copies the other set's links next to the set itself. A
    // link that a linked set gains later is not followed from here.
    for (const HeightWallSet* link : m_links) {
        if (!visit(*link, true))
            return;
    }
    // The set's own lists come last, so the answer of this visit has nothing left to stop.
    visit(*this, false);
}

HeightWallSet& HeightWallSet::operator=(const HeightWallSet& other)
{
    // Assigning a vector from a range of its own elements is not allowed, so self-assignment must
    // leave here.
    if (&other == this)
        return *this;
    // Growing through MakeRoom first means the assign calls below fit in the room already there.
    MakeRoom(m_floors, other.m_floors.size());
    MakeRoom(m_walls, other.m_walls.size());
    MakeRoom(m_links, other.m_links.size());
    m_floors.assign(other.m_floors.begin(), other.m_floors.end());
    m_walls.assign(other.m_walls.begin(), other.m_walls.end());
    // Copies pointers only: both sets now read the same linked sets, which must outlive this one
    // too.
    m_links.assign(other.m_links.begin(), other.m_links.end());
    m_box = other.m_box;
    return *this;
}

HeightWallSet::HeightWallSet(HeightWallSet&& other) noexcept
    : m_floors(std::move(other.m_floors)), m_walls(std::move(other.m_walls)), m_links(std::move(other.m_links)),
      m_box(other.m_box)
{
    // The box was copied rather than moved, so without this the emptied set would keep its old
    // extent.
    other.Clear();
}

HeightWallSet& HeightWallSet::operator=(HeightWallSet&& other) noexcept
{
    // Without this check, the Clear below would empty the very set being assigned to.
    if (&other == this)
        return *this;
    m_floors = std::move(other.m_floors);
    m_walls = std::move(other.m_walls);
    m_links = std::move(other.m_links);
    m_box = other.m_box;
    other.Clear();
    return *this;
}

void HeightWallSet::Clear()
{
    // Clearing a vector keeps its capacity, so a refill up to the former size does not allocate.
    m_floors.clear();
    m_walls.clear();
    m_links.clear();
    m_box = BoundingBox();
}

void HeightWallSet::Reserve(int numFloors, int numWalls)
{
    // A negative count cast to size_t would become an enormous request, so only positive counts go
    // through.
    if (numFloors > 0)
        m_floors.reserve(static_cast<size_t>(numFloors));
    if (numWalls > 0)
        m_walls.reserve(static_cast<size_t>(numWalls));
}

void HeightWallSet::ReserveLinks(int numLinks)
{
    if (numLinks > 0)
        m_links.reserve(static_cast<size_t>(numLinks));
}

void HeightWallSet::Link(const HeightWallSet& other)
{
    // Floors and walls of the set's own come after the linked ones; where
    // the set has some already, the other's can only follow them as
    // copies.
    if (&other == this || !m_floors.empty() || !m_walls.empty()) {
        // A link to the set itself would make VisitParts go through its lists twice, so that case
        // is copied as well.
        Add(other);
        return;
    }
    MakeRoom(m_links, m_links.size() + other.m_links.size() + 1);
    // Keeps the order the other set itself presents: if it links A and B, this appends A, B and
    // then the other set. Repeats are not filtered, so a set linked twice counts twice.
    m_links.insert(m_links.end(), other.m_links.begin(), other.m_links.end());
    m_links.push_back(&other);
    // MissesBox rejects a step by this box alone, before a linked set is looked at, so it has to
    // cover them too.
    MergeBox(m_box, other.m_box);
}

int HeightWallSet::CountLinked(bool isFloors) const
{
    size_t count = 0;
    VisitParts([&count, isFloors](const HeightWallSet& part, bool) {
        count += isFloors ? part.m_floors.size() : part.m_walls.size();
        return true;
    });
    return static_cast<int>(count);
}

// Turns an index over all parts into one within a part by taking off the size of each part passed.
// With parts of 3 and 5 floors, index 4 skips the first part and becomes 1, the second floor of
// the next. The index must be at least 0 and below GetNumHeightPolys, or there is nothing to
// return. The walk starts afresh on each call.
const HeightPoly& HeightWallSet::LinkedFloor(int i) const
{
    const HeightPoly* found = nullptr;
    size_t left = static_cast<size_t>(i);
    VisitParts([&found, &left](const HeightWallSet& part, bool) {
        if (left < part.m_floors.size()) {
            found = &part.m_floors[left];
            return false;
        }
        left -= part.m_floors.size();
        return true;
    });
    return *found;
}

// Works as LinkedFloor does, over the wall lists; the index must be below GetNumWallPolys.
const WallPoly& HeightWallSet::LinkedWall(int i) const
{
    const WallPoly* found = nullptr;
    size_t left = static_cast<size_t>(i);
    VisitParts([&found, &left](const HeightWallSet& part, bool) {
        if (left < part.m_walls.size()) {
            found = &part.m_walls[left];
            return false;
        }
        left -= part.m_walls.size();
        return true;
    });
    return *found;
}

void HeightWallSet::AddPoly(const WallPoly& poly)
{
    if (poly.IsFloor()) {
        MakeRoom(m_floors, m_floors.size() + 1);
        m_floors.emplace_back(poly);
        // A floor just made from a WallPoly has an empty outline and zero extent, so it must be
        // set up before a query can find it.
        m_floors.back().Setup();
    } else {
        MakeRoom(m_walls, m_walls.size() + 1);
        m_walls.push_back(poly);
    }
    for (int i = 0; i < 3; ++i) {
        const VertexBase& v = poly.GetVertex(i);
        m_box.Extend(v.x, v.y, v.z);
    }
}

void HeightWallSet::Add(const HeightWallSet& other)
{
    if (&other == this) {
        // Inserting a vector's own range into itself is not allowed, so the contents are taken
        // from a copy; the set ends up with its geometry twice.
        HeightWallSet copy = other;
        Add(copy);
        return;
    }
    // These counts take in the other set's links, so one reservation covers the inserts of all its
    // parts.
    MakeRoom(m_floors, m_floors.size() + static_cast<size_t>(other.GetNumHeightPolys()));
    MakeRoom(m_walls, m_walls.size() + static_cast<size_t>(other.GetNumWallPolys()));
    // The parts are flattened into this set's own lists, so the result does not depend on how long
    // the other set or its links live.
    other.VisitParts([this](const HeightWallSet& part, bool) {
        m_floors.insert(m_floors.end(), part.m_floors.begin(), part.m_floors.end());
        m_walls.insert(m_walls.end(), part.m_walls.begin(), part.m_walls.end());
        return true;
    });
    MergeBox(m_box, other.m_box);
}

bool HeightWallSet::GetMaxHeight(float x, float z, float& height) const
{
    bool found = false;
    float best = kNoHeight;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        // True means go on to the next part here, not that something was found.
        if (isLinked && IsOffBoxXZ(part.m_box, x, z))
            return true;
        for (const HeightPoly& floor : part.m_floors) {
            if (!floor.ContainsPoint(x, z))
                continue;
            // Kept apart from best: a lone floor at -1200 counts as found, though the height
            // reported stays -1000.
            found = true;
            float y = floor.GetY(x, z);
            if (y > best)
                best = y;
        }
        return true;
    });
    if (found)
        height = best;
    return found;
}

const HeightPoly* HeightWallSet::GetHeightPolyBetween(float x, float yTop, float yBottom, float z) const
{
    const HeightPoly* best = nullptr;
    float bestY = kNoHeight;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        if (isLinked && IsOffBoxXZ(part.m_box, x, z))
            return true;
        for (const HeightPoly& floor : part.m_floors) {
            if (!floor.ContainsPoint(x, z))
                continue;
            float y = floor.GetY(x, z);
            // With floors at 0, 3, 3 and 8 and a range of -1 to 5, the first floor at 3 wins: the
            // second is not higher and 8 is out of range.
            if (y > bestY && yBottom <= y && y <= yTop) {
                best = &floor;
                bestY = y;
            }
        }
        return true;
    });
    return best;
}

const HeightPoly* HeightWallSet::GetHeightPolyBelow(float x, float yTop, float z) const
{
    return GetHeightPolyBetween(x, yTop, kNoHeight, z);
}

void HeightWallSet::GetHeightPolysAscending(float x, float yTop, float yBottom, float z,
                                            HeightPolyPtrs& list) const
{
    // Shared by all parts, so the rising order carries on from one set to the next. It starts anew
    // on each call, whatever the list already holds.
    float last = kNoHeight;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        if (isLinked && IsOffBoxXZ(part.m_box, x, z))
            return true;
        for (const HeightPoly& floor : part.m_floors) {
            if (!floor.ContainsPoint(x, z))
                continue;
            float h = floor.GetY(x, z);
            // This filters rather than sorts: heights 2, 5, 3, 6 in list order append 2, 5 and 6,
            // and the 3 is dropped.
            if (h >= last && yBottom <= h && h <= yTop) {
                list.push_back(&floor);
                last = h;
            }
        }
        return true;
    });
}

void HeightWallSet::GetHeightPolysInBox(float xMin, float xMax, float yTop, float yBottom, float zMin,
                                        float zMax, HeightPolyPtrs& list) const
{
    VisitParts([&](const HeightWallSet& part, bool) {
        for (const HeightPoly& floor : part.m_floors) {
            if (!floor.OverlapsXZ(xMin, xMax, zMin, zMax))
                continue;
            // The start values lie at the far ends, so that the first vertex replaces both as long
            // as heights stay within -1000 to 1000.
            float lowest = 1000;
            float highest = -1000;
            for (int i = 0; i < 3; ++i) {
                float y = floor.GetVertex(i).y;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            // Compares the whole vertex range, not the height at a point: a slope from 0 to 4 is
            // listed for a band of 3 to 5.
            if (lowest <= yTop && highest >= yBottom)
                list.push_back(&floor);
        }
        return true;
    });
}

// A quick rejection only: false means that the step may still miss every wall.
bool HeightWallSet::MissesBox(const BoundingSphere& start, const BoundingSphere& end) const
{
    const VertexBase& a = start.GetCentre();
    const VertexBase& b = end.GetCentre();
    float ra = start.GetRadius();
    float rb = end.GetRadius();
    const float lows[3] = {m_box.GetXMin(), m_box.GetYMin(), m_box.GetZMin()};
    const float highs[3] = {m_box.GetXMax(), m_box.GetYMax(), m_box.GetZMax()};
    const float startAxes[3] = {a.x, a.y, a.z};
    const float endAxes[3] = {b.x, b.y, b.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Both ends must lie beyond the same face. For a box from 0 to 10 and radius 1, a step
        // from -3 to -2 misses, but one from -3 to 12 crosses the box and must be kept.
        if (lows[axis] > startAxes[axis] + ra && lows[axis] > endAxes[axis] + rb)
            return true;
        if (startAxes[axis] - ra > highs[axis] && endAxes[axis] - rb > highs[axis])
            return true;
    }
    return false;
}

const WallPoly* HeightWallSet::GetWallHit(const BoundingSphere& start, const BoundingSphere& end) const
{
    if (MissesBox(start, end))
        return nullptr;
    const WallPoly* hit = nullptr;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        if (isLinked && IsOffBoxOfStep(part.m_box, start.GetCentre(), end.GetCentre(), start.GetRadius()))
            return true;
        for (const WallPoly& wall : part.m_walls) {
            // Stops at the first hit in list order, which need not be the wall the sphere would
            // reach first.
            if (wall.Intersects(start, end)) {
                hit = &wall;
                return false;
            }
        }
        return true;
    });
    return hit;
}

bool HeightWallSet::GetWallsHit(const BoundingSphere& start, const BoundingSphere& end, WallPolys& list) const
{
    if (MissesBox(start, end))
        return false;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        if (isLinked && IsOffBoxOfStep(part.m_box, start.GetCentre(), end.GetCentre(), start.GetRadius()))
            return true;
        for (const WallPoly& wall : part.m_walls) {
            // Goes on after a hit to collect the others; the copies stay usable when the set
            // changes.
            if (wall.Intersects(start, end))
                list.push_back(wall);
        }
        return true;
    });
    return !list.empty();
}

bool HeightWallSet::Intersects(const BoundingSphere& start, const BoundingSphere& end) const
{
    if (MissesBox(start, end))
        return false;
    bool isHit = false;
    VisitParts([&](const HeightWallSet& part, bool isLinked) {
        if (isLinked && IsOffBoxOfStep(part.m_box, start.GetCentre(), end.GetCentre(), start.GetRadius()))
            return true;
        for (const WallPoly& wall : part.m_walls) {
            // AddPoly files whatever is not a floor under walls, so the lists can hold triangles
            // that IsWall turns down; these do not count here, though GetWallHit reports them.
            if (wall.IsWall() && wall.Intersects(start, end)) {
                isHit = true;
                return false;
            }
        }
        return true;
    });
    return isHit;
}

bool HeightWallSet::IsWallOnSegment(const VertexBase& s0, const VertexBase& s1, float radius) const
{
    // The same radius at both ends makes the step a sphere of constant size.
    BoundingSphere start(s0.x, s0.y, s0.z, radius);
    BoundingSphere end(s1.x, s1.y, s1.z, radius);
    return GetWallHit(start, end) != nullptr;
}

bool HeightWallSet::IsWallOnSegment(const LineSegment& segment, float radius) const
{
    // A segment stores a direction, not its end, so the end point is worked out first.
    return IsWallOnSegment(segment.origin, segment.GetEnd(), radius);
}

}
