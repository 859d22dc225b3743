#include "scene/solids/SolidComponent.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SingleCompositeFactory.h"

namespace Tovu {

namespace {

// How many LoadSolid calls may be under way inside one another. A composite
// that names itself, directly or through others (or through another
// spelling of its name, which the archive and the plain-file fallback both
// accept), would otherwise recurse until the stack runs out. Real scenery
// nests a handful of levels.
constexpr int kMaxNesting = 64;
int s_nesting = 0;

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
    NestingScope scope;

    SharedPtr<SolidComponent> node(Singleton<SingleCompositeFactory>::Instance()->Create(fileName));
    if (!node) {
        ReportEngineError("Bad component type: " + fileName);
        return node;
    }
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
