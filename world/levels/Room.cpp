/*
 * Loads a room from its file and then answers for it: drawing, collision, lighting and
 * path-finding graphs. Load fills in the light set and the scenery, and most other calls pass
 * their work on to that scenery, doing nothing or giving an empty answer while there is none. Two
 * results are worked out on demand and kept: the collision totals, and one visibility graph for
 * each radius asked for.
 */
#include "world/levels/Room.h"
#include "world/objects/CollisionMap.h"
#include "world/levels/VisibilityGraph.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu {

Room::Room(int id) : m_id(id) {}

// Defined here because the header only forward-declares SolidComponent, CollisionMap and
// VisibilityGraph, whose shared pointers are released with the room.
Room::~Room() = default;

bool Room::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName, false, true)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    std::string lightingName;
    if (!file.GetDataLine(lightingName)) {
        file.ReportError("Expected lighting file name.");
        return false;
    }
    if (!m_lighting.Load(lightingName)) {
        file.ReportError("Failed to load lighting for room.");
        return false;
    }
    std::string sceneryName;
    if (!file.GetDataLine(sceneryName)) {
        file.ReportError("Expected composite scene name.");
        return false;
    }
    m_scenery = SolidComponent::LoadSolid(sceneryName);
    if (!m_scenery) {
        file.ReportError("Failed to load scene.");
        return false;
    }
    // The scenery stays at the origin for the room's whole life.
    Matrix identity;
    identity.SetIdentity();
    m_scenery->CreateBoundingSphere(identity);
    m_scenery->CreateCollisionPolys(identity);

    int indoors = 0;
    if (!file.GetInteger(indoors)) {
        file.ReportError("Expected indoors flag.");
        return false;
    }
    // Any value but 1 counts as indoors: 0 and 2 do, 1 does not. ApplyLighting hands over the
    // light set only when this is true.
    m_isIndoors = indoors != 1;
    if (!file.GetFloat(m_fogDensity)) {
        file.ReportError("Expected fog density.");
        return false;
    }
    return true;
}

int Room::Draw()
{
    if (!m_scenery)
        return 0;
    TovuGL::PushMatrix();
    const int polygons = m_scenery->DrawVisible(*Singleton<Frustum>::Instance());
    TovuGL::PopMatrix();
    return polygons;
}

void Room::GetCollisionPolys(HeightWallSet* set, const BoundingSphere* sphere)
{
    if (m_scenery && set && sphere)
        m_scenery->GetCollisionPolys(*set, *sphere);
}

bool Room::GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const
{
    // Without scenery the answer is a complete one, true with nothing added, since there is
    // nothing to gather.
    return !m_scenery || m_scenery->GetCollisionParts(parts, sphere);
}

const Room::CollisionSize& Room::GetCollisionSize() const
{
    if (m_isCollisionSizeKnown || !m_scenery)
        return m_collisionSize;
    // Set before the query, so scenery that cannot tell is asked only once and the totals stay 0.
    // The return above leaves the flag unset while there is no scenery, so a call made before Load
    // does not fix the zeros for good.
    m_isCollisionSizeKnown = true;
    std::vector<const HeightWallSet*> parts;
    // A sphere this large around the origin takes in scenery of any practical size, so the parts
    // come back unculled.
    const BoundingSphere everywhere(0, 0, 0, 1e9f);
    if (!m_scenery->GetCollisionParts(parts, everywhere))
        return m_collisionSize;
    m_collisionSize.parts = static_cast<int>(parts.size());
    for (const HeightWallSet* part : parts) {
        m_collisionSize.floors += part->GetNumHeightPolys();
        m_collisionSize.walls += part->GetNumWallPolys();
    }
    return m_collisionSize;
}

void Room::ApplyLighting()
{
    if (m_isIndoors)
        m_lighting.Draw();
}

void Room::SetVisibilityGraphMaker(VisibilityGraphMaker maker)
{
    m_graphMaker = std::move(maker);
}

SharedPtr<VisibilityGraph> Room::GetVisibilityGraph(float radius)
{
    // The radius is matched exactly, so 0.5 and 0.51 each get a graph of their own.
    auto cached = m_visibilityGraphs.find(radius);
    if (cached != m_visibilityGraphs.end())
        return cached->second;
    // Without a maker the room offers no graphs (the zoo sets none).
    if (!m_graphMaker)
        return SharedPtr<VisibilityGraph>();
    SharedPtr<VisibilityGraph> graph = m_graphMaker();
    if (!graph)
        return graph;
    // The scene must go in before Build: SetScene adds the scenery's points as nodes, and Build
    // joins only the nodes it finds.
    graph->SetScene(m_scenery);
    graph->Build(radius);
    m_visibilityGraphs[radius] = graph;
    return graph;
}

SharedPtr<SolidComponent> Room::GetScenery() const
{
    return m_scenery;
}

SharedPtr<CollisionMap> Room::GetCollisionMap() const
{
    return m_collisionMap;
}

void Room::SetCollisionMap(SharedPtr<CollisionMap> map)
{
    m_collisionMap = map;
}

}
