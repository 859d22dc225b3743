/*
 * Joins an animated character, used for drawing and updating, with a simple solid that answers for
 * bounds and collision. Load reads the names of both from a small file and fetches them; after
 * that each method passes its call to one of the two. DrawVisible is the one place where they
 * meet, since the solid's sphere decides whether the character is drawn. The solid must therefore
 * be given its sphere and polygons before culling and queries mean anything.
 */
#include "scene/leaves/SolidLeafCharacterMesh.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Frustum.h"
#include "scene/characters/SingleCharacterManager.h"

namespace Tovu {

SolidLeafCharacterMesh::SolidLeafCharacterMesh() = default;

SolidLeafCharacterMesh::~SolidLeafCharacterMesh() = default;

SharedPtr<SolidComponent> SolidLeafCharacterMesh::Clone() const
{
    SharedPtr<SolidLeafCharacterMesh> copy(new SolidLeafCharacterMesh);
    // The base fields are copied by CopyFieldsFrom; members added to this class have to be copied
    // here by hand.
    copy->CopyFieldsFrom(*this);
    copy->m_character = m_character;
    copy->m_characterName = m_characterName;
    copy->m_simpleSolid = m_simpleSolid;
    return copy;
}

void SolidLeafCharacterMesh::Draw()
{
    if (m_character)
        m_character->Draw();
}

int SolidLeafCharacterMesh::DrawVisible(const Frustum& frustum)
{
    // The character's own extent is not consulted, so parts of it that reach outside the simple
    // solid's sphere vanish when that sphere leaves the view.
    if (m_simpleSolid && frustum.Contains(m_simpleSolid->GetBoundingSphere()))
        Draw();
    return 0;
}

bool SolidLeafCharacterMesh::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    std::string characterName;
    if (!file.GetDataLine(characterName)) {
        file.ReportError("Expected mesh name.");
        return false;
    }
    // Looked up before the second name is read, so a bad character name is reported even when the
    // solid's name is missing too.
    SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(characterName);
    if (!character) {
        file.ReportError("Bad mesh name.");
        return false;
    }
    std::string solidName;
    if (!file.GetDataLine(solidName)) {
        file.ReportError("Expected simple solid name.");
        return false;
    }
    SharedPtr<SolidComponent> simpleSolid = LoadSolid(solidName);
    if (!simpleSolid) {
        file.ReportError("Bad simple solid name.");
        return false;
    }
    // The members are set only when everything has been found. A load that fails at any step above
    // leaves the leaf with its former character, solid and name.
    m_character = character;
    m_characterName = characterName;
    m_simpleSolid = simpleSolid;
    SetName(fileName);
    return true;
}

void SolidLeafCharacterMesh::Update()
{
    if (m_character)
        m_character->Update();
}

void SolidLeafCharacterMesh::CreateCollisionPolys(const Matrix& m)
{
    if (m_simpleSolid)
        m_simpleSolid->CreateCollisionPolys(m);
}

void SolidLeafCharacterMesh::GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const
{
    if (m_simpleSolid)
        m_simpleSolid->GetCollisionPolys(set, sphere);
}

bool SolidLeafCharacterMesh::GetCollisionParts(std::vector<const HeightWallSet*>& parts,
                                               const BoundingSphere& sphere) const
{
    // Without a simple solid the answer is true with nothing added, the same as a leaf that is not
    // solid gives. Otherwise the solid's own answer is passed on, which may be false.
    return !m_simpleSolid || m_simpleSolid->GetCollisionParts(parts, sphere);
}

void SolidLeafCharacterMesh::StoreTransform(const Matrix& m)
{
    if (m_simpleSolid)
        m_simpleSolid->StoreTransform(m);
}

void SolidLeafCharacterMesh::CreateBoundingSphere(const Matrix& m)
{
    if (m_simpleSolid)
        m_simpleSolid->CreateBoundingSphere(m);
}

BoundingSphere SolidLeafCharacterMesh::GetBoundingSphere() const
{
    // CreateBoundingSphere updates the solid's sphere and never m_boundingSphere, so code that
    // needs the placed bounds must call this method rather than read the field.
    return m_simpleSolid ? m_simpleSolid->GetBoundingSphere() : m_boundingSphere;
}

void SolidLeafCharacterMesh::DrawBoundingSphere()
{
    if (m_simpleSolid)
        m_simpleSolid->DrawBoundingSphere();
}

bool SolidLeafCharacterMesh::IntersectsLineSeg(const LineSegment& segment, float radius) const
{
    // A missing solid gives false, meaning no hit.
    return m_simpleSolid && m_simpleSolid->IntersectsLineSeg(segment, radius);
}

bool SolidLeafCharacterMesh::IntersectsBox(const BoundingBox& box) const
{
    return m_simpleSolid && m_simpleSolid->IntersectsBox(box);
}

}
