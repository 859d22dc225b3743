/*
 * Keeps one drawn solid, its bounding sphere, its collision polygons and its place in the room
 * index in step with the object's orientation. SetSolid and SetOrientation both hand the
 * orientation to the solid, then refresh the sphere and index through RecalcTransform and the
 * polygons through RecalcCollisionVolume. Load reads the orientation before the solid, so SetSolid
 * can place the solid at once. Having no solid is a normal state, which drawing, updating and
 * measuring check for.
 */
#include "zoo/takeables/PetTakeableComp.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/render/TovuGL.h"
#include "scene/shadows/Shadow.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/Controller.h"
#include "zoo/pets/PetRoomIndex.h"

#include <string>

namespace Tovu {

PetTakeableComp::PetTakeableComp()
{
    SetController(SharedPtr<Controller>(new FallDownController));
}

PetTakeableComp::~PetTakeableComp()
{
    // The index is handed this pointer on every move, so it is told here, while the object's index
    // entry still exists: members are destroyed only after this body ends.
    PetRoomIndex::OnSolidGone(this);
}

void PetTakeableComp::SetSolid(SharedPtr<SolidComponent> solid)
{
    m_solid = solid;
    if (m_solid)
        m_solid->SetOrientation(m_orientation);
    RecalcTransform(IdentityMatrix());
    RecalcCollisionVolume();
}

bool PetTakeableComp::Load(File* file)
{
    if (!LoadOrientation(file))
        return false;
    std::string name;
    if (!file->GetDataLine(name)) {
        file->ReportError("Expected solid name");
        return false;
    }
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (!solid)
        return false;
    // Save writes GetName back, so the solid must carry the very name that was read from the
    // record.
    solid->SetName(name);
    SetSolid(solid);
    return true;
}

bool PetTakeableComp::Save(File* file)
{
    if (!m_solid)
        return false;
    return SaveOrientation(file) && file->WriteComment("// Solid name") && file->Write(m_solid->GetName());
}

void PetTakeableComp::Draw()
{
    if (GetState() == kStateHidden || !m_solid)
        return;
    TovuGL::PushMatrix();
    m_orientation.Draw();
    m_solid->Draw();
    TovuGL::PopMatrix();
}

void PetTakeableComp::Update()
{
    VisibleGameObject::Update();
    RunController();
    UpdateCarried();
    if (m_solid)
        m_solid->Update();
}

const BoundingSphere* PetTakeableComp::GetBoundingSphere()
{
    if (!m_solid)
        return nullptr;
    // Copied into a member so that the returned pointer outlives the call; the next call
    // overwrites what it points at.
    m_sphere = m_solid->GetBoundingSphere();
    return &m_sphere;
}

void PetTakeableComp::RecalcTransform(const Matrix& parent)
{
    if (m_solid) {
        Matrix m = parent;
        m_orientation.TransformMatrix(m);
        m_solid->CreateBoundingSphere(m);
    }
    // Told even without a solid, since the object's position may have changed all the same.
    PetRoomIndex::OnSolidMoved(this);
}

void PetTakeableComp::SetOrientation(const Orientation& orientation)
{
    m_orientation = orientation;
    if (m_solid)
        m_solid->SetOrientation(orientation);
    RecalcTransform(IdentityMatrix());
    RecalcHeadingVector();
    RecalcCollisionVolume();
}

void PetTakeableComp::RecalcCollisionVolume()
{
    // Leaves the set untouched, so a SetOrientation while the object is carried puts no polygons
    // back.
    if (GetState() == kStateCarried)
        return;
    SolidComponent* volume = m_collisionSolid ? m_collisionSolid.GetPtr() : m_solid.GetPtr();
    if (!volume)
        return;
    m_collisionVolume.Clear();
    GatherPlacedCollisionPolys(*volume, m_orientation, m_collisionVolume);
}

void PetTakeableComp::DrawShadow()
{
    if (GetState() == kStateCarried || GetState() == kStateHidden || !m_shadow)
        return;
    m_shadow->Draw(m_orientation.GetX(), m_orientation.GetY(), m_orientation.GetZ(), m_shadowSize, *GetHeights());
}

void PetTakeableComp::Move()
{
    // Fall goes first, so the sphere and the index see the height it leaves.
    Fall(Singleton<SingleEngine>::Instance()->GetDeltaTime());
    RecalcTransform(IdentityMatrix());
}

float PetTakeableComp::GetVolumeHeight()
{
    SolidComponent* volume = m_collisionSolid ? m_collisionSolid.GetPtr() : m_solid.GetPtr();
    if (!volume)
        return 0;
    // Gathered into a local set because RecalcCollisionVolume does nothing while the object is
    // carried, which is when Drop needs the height.
    HeightWallSet placed;
    GatherPlacedCollisionPolys(*volume, m_orientation, placed);
    const BoundingBox& box = placed.GetBox();
    // A box from y 3 to y 5 gives 2; a negative span becomes 0, and Drop then leaves the carrier
    // where it stands.
    const float height = box.GetYMax() - box.GetYMin();
    // An empty box spans -2000.
    return height > 0 ? height : 0;
}

void PetTakeableComp::Drop()
{
    const float height = GetVolumeHeight();
    if (m_carrier && m_carrier->GetOrientation() && height > 0) {
        // Raised on a copy and handed back through SetOrientation, before the base class handles
        // the drop. A carrier at y 10 dropping an object 2 high goes to y 12.
        Orientation raised = *m_carrier->GetOrientation();
        raised.SetVertex(raised.GetVertex() + VertexBase(0, height, 0));
        m_carrier->SetOrientation(raised);
    }
    PetTakeable::Drop();
}

PetTakeableMesh::PetTakeableMesh() = default;

PetTakeableMesh::~PetTakeableMesh() = default;

bool PetTakeableMesh::Load(File* file)
{
    return LoadOrientation(file);
}

bool PetTakeableMesh::Save(File* file)
{
    return SaveOrientation(file);
}

}
