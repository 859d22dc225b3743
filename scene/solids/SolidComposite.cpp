/*
 * Walks a tree of solids by handing each operation on to the children, under the matrix stack when
 * drawing and with a matrix multiplied down by ChildMatrix when spheres and polygons are placed.
 * The culling and query methods trust m_boundingSphere, so CreateBoundingSphere has to run after
 * children are added or moved and before those methods are asked. The same pass builds
 * m_childGrid, whose entries are positions in m_children. Reading and writing share one layout: a
 * count, then a name and a placement for each child.
 */
#include "scene/solids/SolidComposite.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/leaves/SolidLeaf.h"

#include <algorithm>
#include <typeinfo>

namespace Tovu {

namespace {

// Children from which a composite keeps a grid of their spheres.
constexpr size_t kChildrenForGrid = 32;

// The child's matrix: its own placement first, then the parent's matrix.
Matrix ChildMatrix(const Matrix& parent, const SolidComponent& child)
{
    // Works on a copy, since TransformMatrix changes the matrix it is given and the callers reuse
    // the parent for the next child.
    Matrix m = parent;
    child.GetOrientation().TransformMatrix(m);
    return m;
}

}

SolidComposite::SolidComposite() = default;

SolidComposite::~SolidComposite() = default;

SharedPtr<SolidComponent> SolidComposite::Clone() const
{
    SharedPtr<SolidComposite> copy(new SolidComposite);
    CopyTreeInto(*copy);
    return copy;
}

void SolidComposite::CopyTreeInto(SolidComposite& copy) const
{
    copy.CopyFieldsFrom(*this);
    // A null child is copied as null, so a child has the same index in both trees. The grid is not
    // copied: AddComponent leaves the copy without one until CreateBoundingSphere runs on it.
    for (const SharedPtr<SolidComponent>& child : m_children)
        copy.AddComponent(child ? child->Clone() : SharedPtr<SolidComponent>());
}

void SolidComposite::Draw()
{
    for (const SharedPtr<SolidComponent>& child : m_children) {
        // Each child gets its own push and pop, so its placement does not carry over to the next
        // one.
        TovuGL::PushMatrix();
        if (child) {
            child->GetOrientation().Draw();
            child->Draw();
        }
        TovuGL::PopMatrix();
    }
}

int SolidComposite::DrawVisible(const Frustum& frustum)
{
    // The sphere lies in the coordinates of the matrix last given to CreateBoundingSphere, so the
    // frustum has to be in the same ones.
    if (!frustum.Contains(m_boundingSphere))
        return 0;
    int polygons = 0;
    for (const SharedPtr<SolidComponent>& child : m_children) {
        TovuGL::PushMatrix();
        if (child) {
            child->GetOrientation().Draw();
            polygons += child->DrawVisible(frustum);
        }
        TovuGL::PopMatrix();
    }
    return polygons;
}

bool SolidComposite::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    SetName(fileName);
    // The children read are appended; any the node already had stay in front of them.
    return ReadComponents(file);
}

bool SolidComposite::ReadComponents(File& file)
{
    // A count of 0 or less runs no loop and still succeeds.
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of components.");
        return false;
    }
    // Each child takes at least a line of the file, so a count larger than
    // the data runs out at the missing name; nothing is allocated up front.
    for (int i = 0; i < count; ++i) {
        std::string childName;
        if (!file.GetDataLine(childName)) {
            file.ReportError("Expected component name.");
            return false;
        }
        // The child comes from its own file but its placement from this one, so the placement is
        // read once there is a child to hold it.
        SharedPtr<SolidComponent> child = LoadSolid(childName);
        if (!child) {
            file.ReportError("Failed to load composite: " + childName);
            return false;
        }
        if (!child->GetOrientation().Load(file)) {
            file.ReportError("Failed to load orientation.");
            return false;
        }
        AddComponent(child);
    }
    return true;
}

bool SolidComposite::WriteComponents(File& file) const
{
    // Checked in a loop of its own, before the first write. A null child fails too:
    // GetNumComponents counts it, so leaving out its record would make the count wrong for
    // ReadComponents.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (!child || child->GetName().empty())
            return false;
    }
    bool isWritten = file.WriteComment("// Number of components") && file.WriteInteger(GetNumComponents());
    for (const SharedPtr<SolidComponent>& child : m_children) {
        isWritten = isWritten && file.WriteComment("// Component") && file.Write(child->GetName()) &&
                    child->GetOrientation().Save(file);
    }
    return isWritten;
}

int SolidComposite::GetNumberOfPolygons() const
{
    int polygons = 0;
    // The whole subtree counts, in view or not, unlike the total DrawVisible returns.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            polygons += child->GetNumberOfPolygons();
    }
    return polygons;
}

void SolidComposite::Update()
{
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            child->Update();
    }
}

void SolidComposite::CreateCollisionPolys(const Matrix& m)
{
    // The matrix m already holds this node's own placement, applied by the caller. If m is a shift
    // of 10 along x and an unrotated child stands at x = 2, the child receives a shift of 12.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            child->CreateCollisionPolys(ChildMatrix(m, *child));
    }
}

void SolidComposite::GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const
{
    if (!m_boundingSphere.Intersects(sphere))
        return;
    // This walk asks the children one by one and leaves the grid to GetCollisionParts.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            child->GetCollisionPolys(set, sphere);
    }
}

bool SolidComposite::GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const
{
    // A miss is a success that adds no parts. False comes only from a child and ends the walk at
    // once, so parts may then hold what earlier children added.
    if (!m_boundingSphere.Intersects(sphere))
        return true;
    // The children the grid finds are those whose spheres may meet this
    // one, in the children's order; each tests its sphere itself.
    if (m_childGrid.IsBuilt() && m_childGrid.Find(sphere, m_nearChildren)) {
        // The indices fit m_children because the grid is cleared whenever the list changes. This
        // const query rewrites the mutable m_nearChildren, so queries on one node must not overlap
        // in time.
        for (const int i : m_nearChildren) {
            const SharedPtr<SolidComponent>& child = m_children[static_cast<size_t>(i)];
            if (child && !child->GetCollisionParts(parts, sphere))
                return false;
        }
        return true;
    }
    // Without a grid, or when Find returns false, the children are asked one by one.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child && !child->GetCollisionParts(parts, sphere))
            return false;
    }
    return true;
}

void SolidComposite::StoreTransform(const Matrix& m)
{
    // Only the children hear of the new matrix; this node's sphere and grid stay as
    // CreateBoundingSphere last made them.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            child->StoreTransform(ChildMatrix(m, *child));
    }
}

void SolidComposite::CreateBoundingSphere(const Matrix& m)
{
    // The first child's sphere replaces the old one instead of being merged into it; otherwise the
    // sphere could never shrink from one call to the next.
    bool isFirst = true;
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (!child)
            continue;
        child->CreateBoundingSphere(ChildMatrix(m, *child));
        if (isFirst)
            m_boundingSphere = child->GetBoundingSphere();
        else
            m_boundingSphere += child->GetBoundingSphere();
        isFirst = false;
    }
    // Cleared before the size test, so that a list that falls short ends up without a grid: 31
    // children get none, 32 do. Null children count towards the size.
    m_childGrid.Clear();
    if (m_children.size() < kChildrenForGrid)
        return;
    // Only a plain leaf or composite is known to test, in its collision
    // query, the sphere just made; any other kind (a moving solid, a
    // character's mesh) is asked by every query.
    std::vector<SolidChildGrid::Child> children(m_children.size());
    // Entry i stands for m_children[i], so the positions Find returns need no translation. A null
    // child keeps its default entry rather than being left out, which would shift the later ones.
    for (size_t i = 0; i < m_children.size(); ++i) {
        const SolidComponent* child = m_children[i].GetPtr();
        if (!child)
            continue;
        // typeid compares the exact class; a dynamic_cast would also accept classes derived from
        // the two.
        const std::type_info& kind = typeid(*child);
        const bool isPlaced = kind == typeid(SolidLeaf) || kind == typeid(SolidComposite);
        children[i].kind = isPlaced ? SolidChildGrid::Child::Kind::kPlaced : SolidChildGrid::Child::Kind::kEverywhere;
        children[i].sphere = child->GetBoundingSphere();
    }
    m_childGrid.Build(children);
}

void SolidComposite::DrawBoundingSphere()
{
    // A debugging aid that draws nothing itself, so the setting is read
    // each time: it can be switched while the program runs.
    if (Singleton<SingleEngine>::Instance()->GetConfigValue("recursespheres") == "y") {
        for (const SharedPtr<SolidComponent>& child : m_children) {
            if (child)
                child->DrawBoundingSphere();
        }
    }
    m_boundingSphere.Draw();
}

bool SolidComposite::IntersectsLineSeg(const LineSegment& segment, float radius) const
{
    if (!m_boundingSphere.IntersectsSegment(segment))
        return false;
    // Stops at the first child that is hit. Meeting the node's sphere is not enough by itself:
    // without children the answer is false.
    return std::any_of(m_children.begin(), m_children.end(), [&](const SharedPtr<SolidComponent>& child) {
        return child && child->IntersectsLineSeg(segment, radius);
    });
}

void SolidComposite::AddVisibilityPoints(VisibilityPointSink& sink)
{
    // No sphere guards this walk, as the points of the whole tree are wanted. A VisibilityPoint
    // reports where its last matrix walk put it, so such a walk has to come first.
    for (const SharedPtr<SolidComponent>& child : m_children) {
        if (child)
            child->AddVisibilityPoints(sink);
    }
}

bool SolidComposite::IntersectsBox(const BoundingBox& box) const
{
    if (!box.IntersectsSphere(m_boundingSphere))
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [&](const SharedPtr<SolidComponent>& child) { return child && child->IntersectsBox(box); });
}

void SolidComposite::AddComponent(SharedPtr<SolidComponent> component)
{
    // The old grid does not know the new child. The node's sphere does not cover it either, so it
    // can be culled or missed until CreateBoundingSphere runs again.
    m_childGrid.Clear();
    m_children.push_back(component);
}

bool SolidComposite::RemoveComponent(const SolidComponent* component)
{
    // Compares addresses, so an equal clone does not match. A null argument matches the first null
    // child.
    auto found = std::find_if(m_children.begin(), m_children.end(),
                              [component](const SharedPtr<SolidComponent>& child) { return child.GetPtr() == component; });
    if (found == m_children.end())
        return false;
    // Erasing moves the later children down by one, so the grid's positions would name the wrong
    // ones: with child 3 gone, child 4 becomes child 3. This may also release the last reference,
    // so component is not used afterwards.
    m_children.erase(found);
    m_childGrid.Clear();
    return true;
}

}
