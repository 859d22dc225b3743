#include "zoo/pets/PetRoomIndex.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/VertexBase.h"
#include "engine/core/SingleEngine.h"
#include "zoo/pets/Pet.h"
#include "zoo/takeables/PetTakeableComp.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace Tovu {

namespace {

// The grid covers 192 by 192 units around the origin, more than any room's
// play area (and than a dozen zoo grounds side by side); whatever lies
// outside is kept in the border cells, which every search reaching the
// border looks at too. A cell is about as wide as the largest pet.
constexpr float kCellSize = 2.0f;
constexpr int kCellsPerSide = 96;
constexpr float kGridMin = -kCellSize * kCellsPerSide / 2;
constexpr float kFarAway = 1e9f;
constexpr size_t kCellRoom = 16;
constexpr size_t kSolidCellRoom = 2;
constexpr size_t kFoundRoom = 1024;

// Counts the builds of all rooms, so that an entry of a pet never matches
// a later build of any room.
unsigned s_builds = 0;

// A pet in its cell, with its bounding sphere as it last reported it: in a
// crowd a search meets many pets, and asking each for its sphere costs more
// than the test.
struct PlacedPet {
    Pet* pet;
    BoundingSphere sphere;
    // A sphere with volume (HasVolume): the searches test only these.
    bool canMeet;
    // Kept with the sphere, so that ordering what a search met reads no pet.
    int id;
};

struct MetPet {
    int id;
    Pet* pet;
    bool operator<(const MetPet& other) const { return id < other.id; }
};

// An object drawn as one solid in its cell, as PlacedPet.
struct PlacedSolid {
    PetTakeableComp* object;
    BoundingSphere sphere;
    bool canMeet;
    int id;
};

struct MetObject {
    int id;
    GameObject* object;
    bool operator<(const MetObject& other) const { return id < other.id; }
};

struct RoomGrid {
    int levelId = 0;
    int roomId = 0;
    unsigned registryVersion = 0;
    unsigned build = 0;
    // The room's objects that are neither pets nor drawn as one solid, in
    // ascending id order.
    std::vector<GameObject*> others;
    std::vector<std::vector<PlacedPet>> cells;
    std::vector<std::vector<PlacedSolid>> solidCells;
    // The cells that have held a pet or a solid since the build, each once:
    // a build empties only these, so that it costs what the room holds,
    // not what the grid covers.
    std::vector<int> usedCells;
    std::vector<bool> isCellUsed;
    // The largest bounding-sphere radius of the solids since the build.
    float maxSolidRadius = 0;
    // The largest bounding-sphere radius of the pets, and the largest
    // distance in the ground plane between a pet's sphere centre (its key
    // in the grid) and its position, since the build.
    float maxRadius = 0;
    float maxOffset = 0;
};

struct RingCandidate {
    float distance;
    int id;
    Pet* pet;
    bool operator<(const RingCandidate& other) const
    {
        return distance < other.distance || (distance == other.distance && id < other.id);
    }
};

struct IndexData {
    // Room for what the searches meet in a crowd of a thousand, so that the
    // lists seldom grow while pets walk about.
    IndexData()
    {
        meeting.others.reserve(kFoundRoom);
        meeting.pets.reserve(kFoundRoom);
        met.reserve(kFoundRoom);
        metSolids.reserve(kFoundRoom);
        mergedOthers.reserve(kFoundRoom);
        found.reserve(kFoundRoom);
        ring.reserve(kFoundRoom);
    }
    std::vector<std::unique_ptr<RoomGrid>> rooms;
    PetRoomIndex::Meeting meeting;
    std::vector<MetPet> met;
    std::vector<MetObject> metSolids;
    std::vector<GameObject*> mergedOthers;
    std::vector<GameObject*> found;
    std::vector<RingCandidate> ring;
};

// What BoundingSphere::Intersects asks of each sphere's radius before the
// distance: a sphere without volume meets nothing.
bool HasVolume(const BoundingSphere& sphere)
{
    return !(std::fabs(sphere.GetRadius()) < kTolerance);
}

// BoundingSphere::Intersects of two spheres with volume: a crowd's searches
// test many placed spheres against one, whose radius is looked at once.
bool Overlap(const BoundingSphere& sphere, const BoundingSphere& other)
{
    const float reach = sphere.GetRadius() + other.GetRadius();
    const VertexBase& a = sphere.GetCentre();
    const VertexBase& b = other.GetCentre();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return reach * reach > dx * dx + dy * dy + dz * dz;
}

int CellCoordinate(float value)
{
    const float cell = std::floor((value - kGridMin) / kCellSize);
    // Also catches a coordinate that is not a number.
    if (!(cell >= 0))
        return 0;
    return cell >= kCellsPerSide ? kCellsPerSide - 1 : static_cast<int>(cell);
}

// Calls visit with the cell list of every cell within reach of the centre
// on the ground, row by row.
template <typename Placed, typename Visit>
void ForCellsWithin(const std::vector<std::vector<Placed>>& cells, const VertexBase& centre, float reach, Visit visit)
{
    const int x0 = CellCoordinate(centre.x - reach);
    const int x1 = CellCoordinate(centre.x + reach);
    const int z0 = CellCoordinate(centre.z - reach);
    const int z1 = CellCoordinate(centre.z + reach);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x)
            visit(cells[z * kCellsPerSide + x]);
    }
}

int CellOf(const VertexBase& point)
{
    return CellCoordinate(point.z) * kCellsPerSide + CellCoordinate(point.x);
}

float GroundDistance(const VertexBase& a, const VertexBase& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

RoomGrid* ValidGrid(IndexData& data, const PetRoomIndex::Entry& entry)
{
    if (entry.slot < 0 || entry.slot >= static_cast<int>(data.rooms.size()))
        return nullptr;
    RoomGrid* grid = data.rooms[entry.slot].get();
    return grid->build == entry.build ? grid : nullptr;
}

std::vector<PlacedPet>::iterator FindInCell(std::vector<PlacedPet>& pets, const Pet* pet)
{
    return std::find_if(pets.begin(), pets.end(), [pet](const PlacedPet& placed) { return placed.pet == pet; });
}

void NoteCellUsed(RoomGrid& grid, int cell)
{
    if (grid.isCellUsed[cell])
        return;
    grid.isCellUsed[cell] = true;
    grid.usedCells.push_back(cell);
}

void AddToCell(RoomGrid& grid, int cell, const PlacedPet& placed)
{
    NoteCellUsed(grid, cell);
    grid.cells[cell].push_back(placed);
}

void AddToSolidCell(RoomGrid& grid, int cell, const PlacedSolid& placed)
{
    NoteCellUsed(grid, cell);
    grid.solidCells[cell].push_back(placed);
}

void RemoveFromCell(RoomGrid& grid, int cell, Pet* pet)
{
    if (cell < 0 || cell >= static_cast<int>(grid.cells.size()))
        return;
    std::vector<PlacedPet>& pets = grid.cells[cell];
    const auto found = FindInCell(pets, pet);
    if (found == pets.end())
        return;
    // The order inside a cell does not matter: every search sorts.
    *found = pets.back();
    pets.pop_back();
}

// Notes the pet's sphere in the grid's bounds and answers its cell, and
// the pet as the cell keeps it.
int Place(RoomGrid& grid, Pet* pet, PlacedPet& placed)
{
    const BoundingSphere* sphere = pet->GetBoundingSphere();
    const VertexBase centre = sphere ? sphere->GetCentre() : pet->GetPosition();
    if (sphere)
        grid.maxRadius = std::max(grid.maxRadius, std::fabs(sphere->GetRadius()));
    grid.maxOffset = std::max(grid.maxOffset, GroundDistance(centre, pet->GetPosition()));
    placed.pet = pet;
    placed.id = pet->GetId();
    placed.sphere = sphere ? *sphere : BoundingSphere();
    placed.canMeet = sphere && HasVolume(*sphere);
    return CellOf(centre);
}

template <class Placed, class Object>
void RemoveFromCells(std::vector<std::vector<Placed>>& cells, int cell, Object* object)
{
    if (cell < 0 || cell >= static_cast<int>(cells.size()))
        return;
    std::vector<Placed>& placed = cells[cell];
    for (Placed& entry : placed) {
        if (entry.object == object) {
            entry = placed.back();
            placed.pop_back();
            return;
        }
    }
}

int PlaceSolid(RoomGrid& grid, PetTakeableComp* object, PlacedSolid& placed)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    placed.object = object;
    placed.id = object->GetId();
    placed.sphere = sphere ? *sphere : BoundingSphere();
    placed.canMeet = sphere && HasVolume(*sphere);
    if (!sphere)
        return 0;
    grid.maxSolidRadius = std::max(grid.maxSolidRadius, std::fabs(sphere->GetRadius()));
    return CellOf(sphere->GetCentre());
}

void Build(RoomGrid& grid, int slot)
{
    for (int cell : grid.usedCells) {
        grid.cells[cell].clear();
        grid.solidCells[cell].clear();
        grid.isCellUsed[cell] = false;
    }
    grid.usedCells.clear();
    grid.others.clear();
    grid.maxSolidRadius = 0;
    grid.maxRadius = 0;
    grid.maxOffset = 0;
    grid.build = ++s_builds;
    grid.registryVersion = SingleEngine::GetRegistryVersion();
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(grid.levelId, grid.roomId)) {
        Pet* pet = CastByType<Pet>(entry.second.GetPtr());
        if (!pet) {
            if (PetTakeableComp* solid = CastByType<PetTakeableComp>(entry.second.GetPtr())) {
                PetRoomIndex::Entry& place = solid->GetIndexEntry();
                place.slot = slot;
                place.build = grid.build;
                PlacedSolid placed;
                place.cell = PlaceSolid(grid, solid, placed);
                AddToSolidCell(grid, place.cell, placed);
            } else {
                grid.others.push_back(entry.second.GetPtr());
            }
            continue;
        }
        PetRoomIndex::Entry& place = pet->GetIndexEntry();
        place.slot = slot;
        place.build = grid.build;
        PlacedPet placed;
        place.cell = Place(grid, pet, placed);
        AddToCell(grid, place.cell, placed);
    }
}

// The room's grid, built afresh when the registry has changed since.
RoomGrid& GridFor(IndexData& data, int levelId, int roomId)
{
    int slot = 0;
    const int count = static_cast<int>(data.rooms.size());
    while (slot < count && (data.rooms[slot]->levelId != levelId || data.rooms[slot]->roomId != roomId))
        ++slot;
    // The registry holds one level at a time: a grid of another level's
    // room is no longer asked about, and a new room takes it over, so that
    // playing one level after another (the attract mode's, a new start)
    // makes no more grids than the level with the most rooms. Its build
    // number changes, so no pet's entry matches it any longer.
    if (slot == count) {
        for (int other = 0; other < count; ++other) {
            if (data.rooms[other]->levelId != levelId) {
                slot = other;
                data.rooms[slot]->levelId = levelId;
                data.rooms[slot]->roomId = roomId;
                data.rooms[slot]->build = 0;
                break;
            }
        }
    }
    if (slot == count) {
        data.rooms.emplace_back(new RoomGrid);
        // Room for a crowd in every cell, so that pets walking from cell to
        // cell do not allocate.
        data.rooms.back()->cells.resize(kCellsPerSide * kCellsPerSide);
        for (std::vector<PlacedPet>& cell : data.rooms.back()->cells)
            cell.reserve(kCellRoom);
        data.rooms.back()->solidCells.resize(kCellsPerSide * kCellsPerSide);
        for (std::vector<PlacedSolid>& cell : data.rooms.back()->solidCells)
            cell.reserve(kSolidCellRoom);
        data.rooms.back()->usedCells.reserve(kCellsPerSide * kCellsPerSide);
        data.rooms.back()->isCellUsed.assign(kCellsPerSide * kCellsPerSide, false);
        data.rooms.back()->levelId = levelId;
        data.rooms.back()->roomId = roomId;
    }
    RoomGrid& grid = *data.rooms[slot];
    if (grid.build == 0 || grid.registryVersion != SingleEngine::GetRegistryVersion())
        Build(grid, slot);
    return grid;
}

}

const PetRoomIndex::Meeting& PetRoomIndex::FindMeeting(int levelId, int roomId, const BoundingSphere& sphere)
{
    IndexData& data = *Singleton<IndexData>::Instance();
    RoomGrid& grid = GridFor(data, levelId, roomId);
    Meeting& meeting = data.meeting;
    meeting.others.clear();
    meeting.pets.clear();
    std::vector<MetPet>& met = data.met;
    met.clear();
    for (GameObject* object : grid.others) {
        const BoundingSphere* theirs = object->GetBoundingSphere();
        if (theirs && sphere.Intersects(*theirs))
            meeting.others.push_back(object);
    }
    const VertexBase& centre = sphere.GetCentre();
    std::vector<MetObject>& metSolids = data.metSolids;
    metSolids.clear();
    // A sphere without volume meets no solid and no pet.
    const bool canMeet = HasVolume(sphere);
    if (canMeet) {
        ForCellsWithin(grid.solidCells, centre, std::fabs(sphere.GetRadius()) + grid.maxSolidRadius,
                       [&](const std::vector<PlacedSolid>& cell) {
                           for (const PlacedSolid& placed : cell) {
                               if (placed.canMeet && Overlap(sphere, placed.sphere))
                                   metSolids.push_back({placed.id, placed.object});
                           }
                       });
    }
    if (!metSolids.empty()) {
        std::sort(metSolids.begin(), metSolids.end());
        std::vector<GameObject*>& merged = data.mergedOthers;
        merged.clear();
        size_t next = 0;
        for (const MetObject& solid : metSolids) {
            while (next < meeting.others.size() && meeting.others[next]->GetId() < solid.id)
                merged.push_back(meeting.others[next++]);
            merged.push_back(solid.object);
        }
        merged.insert(merged.end(), meeting.others.begin() + static_cast<std::ptrdiff_t>(next), meeting.others.end());
        meeting.others.swap(merged);
    }
    if (canMeet) {
        ForCellsWithin(grid.cells, centre, std::fabs(sphere.GetRadius()) + grid.maxRadius,
                       [&](const std::vector<PlacedPet>& cell) {
                           for (const PlacedPet& placed : cell) {
                               if (placed.canMeet && Overlap(sphere, placed.sphere))
                                   met.push_back({placed.id, placed.pet});
                           }
                       });
    }
    std::sort(met.begin(), met.end());
    for (const MetPet& pet : met)
        meeting.pets.push_back(pet.pet);
    return meeting;
}

const std::vector<GameObject*>& PetRoomIndex::FindObjectsMeeting(int levelId, int roomId, const BoundingSphere& sphere)
{
    const Meeting& meeting = FindMeeting(levelId, roomId, sphere);
    std::vector<GameObject*>& found = Singleton<IndexData>::Instance()->found;
    found.clear();
    std::merge(meeting.others.begin(), meeting.others.end(), meeting.pets.begin(), meeting.pets.end(),
               std::back_inserter(found), [](GameObject* a, GameObject* b) { return a->GetId() < b->GetId(); });
    return found;
}

Pet* PetRoomIndex::FindNearestPet(int levelId, int roomId, const VertexBase& point, PetTest test, void* context)
{
    // No pet is within any distance of a point that is nowhere (a placement
    // read as "nan" or "inf"), and the rings around it would never reach the
    // grid's edges.
    if (!std::isfinite(point.x) || !std::isfinite(point.z))
        return nullptr;
    IndexData& data = *Singleton<IndexData>::Instance();
    RoomGrid& grid = GridFor(data, levelId, roomId);
    std::vector<RingCandidate>& ring = data.ring;
    // Rings of growing radius: each looks at the pets from the last ring's
    // radius up to its own, nearest first, so that the first pet the test
    // accepts is the nearest it would accept of all.
    float inner = 0;
    float outer = kCellSize;
    for (;;) {
        const float reach = outer + grid.maxOffset;
        const int x0 = CellCoordinate(point.x - reach);
        const int x1 = CellCoordinate(point.x + reach);
        const int z0 = CellCoordinate(point.z - reach);
        const int z1 = CellCoordinate(point.z + reach);
        const bool isLast = x0 == 0 && z0 == 0 && x1 == kCellsPerSide - 1 && z1 == kCellsPerSide - 1;
        ring.clear();
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                for (const PlacedPet& placed : grid.cells[z * kCellsPerSide + x]) {
                    Pet* pet = placed.pet;
                    const float distance = (pet->GetPosition() - point).Length();
                    if (distance >= inner && (isLast || distance < outer) && distance < kFarAway)
                        ring.push_back({distance, pet->GetId(), pet});
                }
            }
        }
        std::sort(ring.begin(), ring.end());
        for (const RingCandidate& candidate : ring) {
            if (test(candidate.pet, context))
                return candidate.pet;
        }
        if (isLast)
            return nullptr;
        inner = outer;
        outer *= 2;
    }
}

void PetRoomIndex::OnPetMoved(Pet* pet)
{
    if (!pet || !Singleton<IndexData>::Exists())
        return;
    Entry& entry = pet->GetIndexEntry();
    RoomGrid* grid = ValidGrid(*Singleton<IndexData>::Instance(), entry);
    if (!grid)
        return;
    PlacedPet placed;
    const int cell = Place(*grid, pet, placed);
    if (cell == entry.cell && entry.cell >= 0) {
        std::vector<PlacedPet>& pets = grid->cells[cell];
        const auto found = FindInCell(pets, pet);
        if (found != pets.end()) {
            *found = placed;
            return;
        }
    }
    RemoveFromCell(*grid, entry.cell, pet);
    entry.cell = cell;
    AddToCell(*grid, cell, placed);
}

void PetRoomIndex::OnPetGone(Pet* pet)
{
    if (!pet || !Singleton<IndexData>::Exists())
        return;
    Entry& entry = pet->GetIndexEntry();
    if (RoomGrid* grid = ValidGrid(*Singleton<IndexData>::Instance(), entry))
        RemoveFromCell(*grid, entry.cell, pet);
    entry = Entry();
}

void PetRoomIndex::OnSolidMoved(PetTakeableComp* object)
{
    if (!object || !Singleton<IndexData>::Exists())
        return;
    Entry& entry = object->GetIndexEntry();
    RoomGrid* grid = ValidGrid(*Singleton<IndexData>::Instance(), entry);
    if (!grid)
        return;
    PlacedSolid placed;
    const int cell = PlaceSolid(*grid, object, placed);
    RemoveFromCells(grid->solidCells, entry.cell, object);
    entry.cell = cell;
    AddToSolidCell(*grid, cell, placed);
}

void PetRoomIndex::OnSolidGone(PetTakeableComp* object)
{
    if (!object || !Singleton<IndexData>::Exists())
        return;
    Entry& entry = object->GetIndexEntry();
    if (RoomGrid* grid = ValidGrid(*Singleton<IndexData>::Instance(), entry))
        RemoveFromCells(grid->solidCells, entry.cell, object);
    entry = Entry();
}

}
