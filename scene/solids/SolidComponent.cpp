#include "scene/solids/SolidComponent.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <string>

namespace Tovu {

namespace {

// How many LoadSolid calls may be under way inside one another. A composite
// that names itself, directly or through others (or through another
// spelling of its name, which the archive and the plain-file fallback both
// accept), would otherwise recurse until the stack runs out.
//
// The limit also keeps the drawing of a tree inside the renderer's matrix
// stack, which GL bounds (Mesa's model-view stack holds 32 matrices): every
// node that holds a child (composite, decorator, moving solid) pushes one
// matrix for it, so a tree of n levels pushes n - 1. Around a scene the
// game pushes a handful more (the frame, the player's screen, the object
// list, the object, an explosion's particle) and wraps some trees in nodes
// of its own (3-D text lines and colours, sorted scenes); at 16 levels the
// whole draw stays near 22 matrices deep. The shipped scenery nests 3.
constexpr int kMaxNesting = 16;
int s_nesting = 0;

// How many nodes one top-level LoadSolid may make, children at every depth
// counted. The nesting limit bounds depth only: a file that names the next
// twice, eighteen files deep, makes half a million nodes from a kilobyte of
// data. The largest shipped scene has 118 nodes.
constexpr int kMaxNodes = 10000;
int s_nodes = 0;

class NestingScope {
public:
    NestingScope() { ++s_nesting; }
    ~NestingScope() { --s_nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

void ReportEngineError(const std::string& message)
{
    Singleton<SingleEngine>::Instance()->ReportError(message);
}

}

SolidComponent::SolidComponent() = default;

SolidComponent::~SolidComponent() = default;

void SolidComponent::CreateCollisionPolys(const Matrix&)
{
}

void SolidComponent::GetCollisionPolys(HeightWallSet&, const BoundingSphere&) const
{
}

bool SolidComponent::GetCollisionParts(std::vector<const HeightWallSet*>&, const BoundingSphere&) const
{
    return false;
}

void SolidComponent::StoreTransform(const Matrix&)
{
}

void SolidComponent::CreateBoundingSphere(const Matrix&)
{
}

bool SolidComponent::IntersectsLineSeg(const LineSegment&, float) const
{
    return false;
}

void SolidComponent::AddVisibilityPoints(VisibilityPointSink&)
{
}

bool SolidComponent::IntersectsBox(const BoundingBox&) const
{
    return false;
}

SharedPtr<SolidComponent> SolidComponent::LoadSolid(const std::string& fileName)
{
    if (s_nesting >= kMaxNesting) {
        ReportEngineError("Components nested too deeply: " + fileName);
        return SharedPtr<SolidComponent>();
    }
    // A top-level load starts its own count of nodes.
    if (s_nesting == 0)
        s_nodes = 0;
    NestingScope scope;

    SharedPtr<SolidComponent> node(Singleton<SingleCompositeFactory>::Instance()->Create(fileName));
    if (!node) {
        ReportEngineError("Bad component type: " + fileName);
        return node;
    }
    if (s_nodes >= kMaxNodes) {
        ReportEngineError("Too many components, more than " + std::to_string(kMaxNodes) + ": " + fileName);
        return SharedPtr<SolidComponent>();
    }
    ++s_nodes;
    if (!node->Load(fileName)) {
        ReportEngineError("Failed to load component: " + fileName);
        return SharedPtr<SolidComponent>();
    }
    return node;
}

bool SolidComponent::LineIntersects(const VertexBase& from, const VertexBase& to, float radius) const
{
    return IntersectsLineSeg(LineSegment(from, to - from), radius);
}

void SolidComponent::CopyFieldsFrom(const SolidComponent& other)
{
    m_orientation = other.m_orientation;
    m_boundingSphere = other.m_boundingSphere;
    m_name = other.m_name;
}

void GatherPlacedCollisionPolys(SolidComponent& solid, const Orientation& placement, HeightWallSet& set)
{
    // No level object reaches 1000 from the origin.
    static const BoundingSphere s_everywhere(0, 0, 0, 1000);
    Matrix placed = IdentityMatrix();
    placement.TransformMatrix(placed);
    solid.CreateCollisionPolys(placed);
    solid.GetCollisionPolys(set, s_everywhere);
}

}
