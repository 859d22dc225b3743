/*
 * Keeps a level object in step with the scene-graph solid it wraps. The placement lives in the
 * solid, so a change of it has to be followed by a new bounding sphere and then by new collision
 * polygons, as SetSolid and SetOrientation both do. Load ends in SetSolid, and methods that need
 * the solid do nothing, or return null or false, while there is none.
 */
#include "world/objects/SolidGameObject.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

SolidGameObject::SolidGameObject() = default;

SolidGameObject::~SolidGameObject() = default;

void SolidGameObject::SetSolid(const SharedPtr<SolidComponent>& solid)
{
    m_solid = solid;
    RecalcTransform(IdentityMatrix());
    RecalcCollisionVolume();
    RefreshHeights();
    const BoundingBox& box = m_collisionVolume.GetBox();
    // Half the sum of the x and z extents, which is the mean side: a box 4 wide and 2 deep gives
    // 3.
    m_shadowSize = ((box.GetXMax() - box.GetXMin()) + (box.GetZMax() - box.GetZMin())) * 0.5f;
}

void SolidGameObject::RecalcTransform(const Matrix& parent)
{
    if (!m_solid)
        return;
    Matrix m = parent;
    m_solid->GetOrientation().TransformMatrix(m);
    m_solid->CreateBoundingSphere(m);
}

void SolidGameObject::SetOrientation(const Orientation& orientation)
{
    if (!m_solid)
        return;
    m_solid->SetOrientation(orientation);
    RecalcTransform(IdentityMatrix());
    RecalcCollisionVolume();
}

Orientation* SolidGameObject::GetOrientation()
{
    // Points into the solid itself: a caller that writes through it must then call RecalcTransform
    // and RecalcCollisionVolume, or the sphere and polygons stay at the old place.
    return m_solid ? &m_solid->GetOrientation() : nullptr;
}

const BoundingSphere* SolidGameObject::GetBoundingSphere()
{
    if (!m_solid)
        return nullptr;
    m_sphere = m_solid->GetBoundingSphere();
    return &m_sphere;
}

void SolidGameObject::RecalcCollisionVolume()
{
    if (!m_solid)
        return;
    m_collisionVolume.Clear();
    GatherPlacedCollisionPolys(*m_solid, m_solid->GetOrientation(), m_collisionVolume);
}

void SolidGameObject::Update()
{
    if (!m_solid)
        return;
    m_solid->Update();
    RefreshHeights();
}

void SolidGameObject::Draw()
{
    if (GetState() == kStateHidden || !m_solid)
        return;
    TovuGL::PushMatrix();
    m_solid->GetOrientation().Draw();
    m_solid->Draw();
    TovuGL::PopMatrix();
}

void SolidGameObject::DrawSolid()
{
    // Draw draws the solid directly and does not pass through here, so an override affects only
    // callers of DrawSolid.
    Draw();
}

bool SolidGameObject::Load(File* file)
{
    // Level records may come from a downloaded zoo: the name may not lead
    // out of the data folder.
    std::string name;
    if (!file->GetDataLine(name)) {
        file->ReportError("Expected solid name");
    } else if (!IsBareFileName(name)) {
        file->ReportError("Bad file name, folders are not allowed: " + name);
        return false;
    }
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (!solid) {
        file->ReportError("Failed to load solid");
        return false;
    }
    Orientation orientation;
    if (!orientation.Load(*file)) {
        file->ReportError("Failed to load orientation");
        return false;
    }
    // Placed before SetSolid, so that the sphere, polygons and heights are made once, at the final
    // placement. Until here a failure leaves the object as it was.
    solid->SetOrientation(orientation);
    SetSolid(solid);
    return true;
}

bool SolidGameObject::Save(File* file)
{
    if (!m_solid)
        return false;
    bool isWritten = file->WriteComment("// Solid name");
    isWritten = isWritten && file->Write(m_solid->GetName());
    isWritten = isWritten && file->WriteComment("// Orientation");
    return isWritten && m_solid->GetOrientation().Save(*file);
}

}
