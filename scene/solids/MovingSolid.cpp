/*
 * Wraps one child solid and lets a motion function rewrite that child's placement on each Update,
 * keeping the resulting change in m_delta. Loading reads the child, its placement and the function
 * from one record, and stores them only once all of it has been read. Drawing and sphere building
 * put the child's placement on top of the caller's matrix, while collision calls hand their
 * arguments straight to the child.
 */
#include "scene/solids/MovingSolid.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/motion/SingleFunctionFactory.h"

namespace Tovu {

MovingSolid::MovingSolid() = default;
MovingSolid::~MovingSolid() = default;

// The child is cloned because each Update writes into its placement; sharing it would make both
// nodes move the same solid. The delta is not copied, so the clone holds a default one until its
// own first Update.
SharedPtr<SolidComponent> MovingSolid::Clone() const
{
    SharedPtr<MovingSolid> copy(new MovingSolid);
    copy->CopyFieldsFrom(*this);
    if (m_solid)
        copy->m_solid = m_solid->Clone();
    copy->m_function = m_function;
    return copy;
}

void MovingSolid::Draw()
{
    if (!m_solid)
        return;
    // The push and pop keep the child's placement from leaking into whatever the caller draws
    // next.
    TovuGL::PushMatrix();
    m_solid->GetOrientation().Draw();
    m_solid->Draw();
    TovuGL::PopMatrix();
}

int MovingSolid::DrawVisible(const Frustum& frustum)
{
    if (!m_solid)
        return 0;
    // The child's sphere was computed under its placement, so it is drawn
    // under it too, as Draw does.
    TovuGL::PushMatrix();
    m_solid->GetOrientation().Draw();
    const int polygons = m_solid->DrawVisible(frustum);
    TovuGL::PopMatrix();
    return polygons;
}

bool MovingSolid::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    if (!LoadData(file)) {
        file.ReportError("Failed to load platform.");
        return false;
    }
    // The name changes only after a successful load, so a failed one leaves the old name.
    SetName(fileName);
    return true;
}

// Reads in the order of the file: child name, placement, function name, function data. Everything
// is held in locals until the end, so a failure at any step leaves the previous child, function
// and delta untouched.
bool MovingSolid::LoadData(File& file)
{
    std::string solidName;
    if (!file.GetDataLine(solidName)) {
        file.ReportError("Expected moving solid name.");
        return false;
    }
    if (solidName.empty()) {
        file.ReportError("Bad moving solid name.");
        return false;
    }
    // Going through LoadSolid counts the child towards the nesting and node limits of the tree
    // being loaded.
    SharedPtr<SolidComponent> solid = LoadSolid(solidName);
    if (!solid) {
        file.ReportError("Failed to load moving solid.");
        return false;
    }
    if (!solid->GetOrientation().Load(file))
        return false;
    std::string functionName;
    if (!file.GetDataLine(functionName)) {
        file.ReportError("Expected moving solid function name.");
        return false;
    }
    if (functionName.empty()) {
        file.ReportError("Empty moving solid function name.");
        return false;
    }
    SharedPtr<Function> function(Singleton<SingleFunctionFactory>::Instance()->Create(functionName));
    if (!function) {
        file.ReportError("Bad moving solid function name.");
        return false;
    }
    if (!function->Load(file))
        return false;
    m_solid = solid;
    m_function = function;
    m_delta = Orientation();
    return true;
}

int MovingSolid::GetNumberOfPolygons() const
{
    return m_solid ? m_solid->GetNumberOfPolygons() : 0;
}

void MovingSolid::Update()
{
    if (!m_solid)
        return;
    Orientation& placement = m_solid->GetOrientation();
    // This must be a copy taken before Recalc: placement is a reference into the child and is
    // rewritten in place. If x goes from 4 to 6, the delta's x is 2. Without a function the
    // placement is compared with itself.
    const Orientation old = placement;
    if (m_function)
        m_function->Recalc(placement);
    m_delta = placement - old;
    m_solid->Update();
}

void MovingSolid::CreateCollisionPolys(const Matrix& m)
{
    if (m_solid)
        m_solid->CreateCollisionPolys(m);
}

void MovingSolid::GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const
{
    if (m_solid)
        m_solid->GetCollisionPolys(set, sphere);
}

// With no child the answer is true with nothing appended: the node knows it has no polygons, so
// the caller need not gather them.
bool MovingSolid::GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const
{
    return !m_solid || m_solid->GetCollisionParts(parts, sphere);
}

void MovingSolid::StoreTransform(const Matrix& m)
{
    if (m_solid)
        m_solid->StoreTransform(m);
}

void MovingSolid::CreateBoundingSphere(const Matrix& m)
{
    if (!m_solid)
        return;
    // TransformMatrix changes its argument, so the placement is applied to a copy of the caller's
    // matrix. The sphere reflects the child's placement at the time of this call.
    Matrix child = m;
    m_solid->GetOrientation().TransformMatrix(child);
    m_solid->CreateBoundingSphere(child);
}

BoundingSphere MovingSolid::GetBoundingSphere() const
{
    return m_solid ? m_solid->GetBoundingSphere() : BoundingSphere();
}

void MovingSolid::DrawBoundingSphere()
{
    if (!m_solid)
        return;
    BoundingSphere sphere = m_solid->GetBoundingSphere();
    sphere.SetCentre(sphere.GetCentre() + m_delta.GetVertex());
    m_solid->SetBoundingSphere(sphere);
    m_solid->DrawBoundingSphere();
}

bool MovingSolid::IntersectsLineSeg(const LineSegment& segment, float radius) const
{
    return m_solid && m_solid->IntersectsLineSeg(segment, radius);
}

void MovingSolid::AddVisibilityPoints(VisibilityPointSink& sink)
{
    (void)sink;
}

bool MovingSolid::IntersectsBox(const BoundingBox& box) const
{
    (void)box;
    return false;
}

}
