/*
 * Splits added solids into single-leaf chains and draws them blended from far to near. Load reads
 * names and passes each loaded solid to AddSolid, which widens the sphere, gathers polygons,
 * clears m_isSorted and splits the tree through AddChain. The next Draw then re-sorts before it
 * fades and draws the items. Sorting and fading both measure to the items' bounding spheres, so an
 * item must have its sphere made before it enters m_items.
 */
#include "world/objects/SortScene.h"
#include "foundation/files/File.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorkers.h"
#include "scene/attributes/AttribDecorator.h"
#include "scene/solids/SolidComposite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Tovu {

namespace {

// The distance stays squared, which keeps the order and saves a square root; m_fadeDistance2 is
// therefore compared in squared units too.
float GroundDistance2(const SolidComponent& item, const VertexBase& camera)
{
    const VertexBase centre = item.GetBoundingSphere().GetCentre();
    const float dx = centre.x - camera.x;
    const float dz = centre.z - camera.z;
    return dx * dx + dz * dz;
}

}

bool SortScene::SceneSorter::operator()(const SharedPtr<SolidComponent>& a, const SharedPtr<SolidComponent>& b) const
{
    // Strictly greater, so equal distances compare false both ways, as std::sort requires.
    return GroundDistance2(*a, m_camera) > GroundDistance2(*b, m_camera);
}

SortScene::SortScene()
{
    SetDrawLast(true);
}

SortScene::~SortScene() = default;

SortScene* SortScene::GetOrCreate(Level* level, int roomId)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // The room id comes from a level file: the sum is made in 64 bits and
    // must still be an object id.
    const int64_t wide = int64_t{roomId} + TruncateToInt(engine->GetConfigFloat("sortscene-id"));
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        engine->ReportError("No sort scene for room " + std::to_string(roomId) + ": its id " + std::to_string(wide) +
                            " is out of range.");
        return nullptr;
    }
    // The range test above makes this cast lossless. With a "sortscene-id" of 1000, room 5 gets id
    // 1005.
    const int id = static_cast<int>(wide);
    SortScene* found = dynamic_cast<SortScene*>(engine->GetGameObject(id).GetPtr());
    if (found)
        return found;
    SharedPtr<SortScene> scene(new SortScene);
    scene->SetId(id);
    scene->SetRoomId(roomId);
    level->AddGameObject(scene);
    // The local reference ends here, so the returned pointer is valid only as long as the level
    // keeps the object.
    return scene.GetPtr();
}

void SortScene::AddSolid(const SharedPtr<SolidComponent>& solid)
{
    if (!solid)
        return;
    // The sphere has to exist before the union below reads it, and a solid that is no composite
    // goes into m_items with this same sphere.
    solid->CreateBoundingSphere(IdentityMatrix());
    if (m_hasSphere)
        m_boundingSphere += solid->GetBoundingSphere();
    else
        m_boundingSphere = solid->GetBoundingSphere();
    m_hasSphere = true;

    GatherPlacedCollisionPolys(*solid, solid->GetOrientation(), m_collisionVolume);

    m_isSorted = false;
    SolidComposite* top = dynamic_cast<SolidComposite*>(solid.GetPtr());
    if (!top) {
        m_items.push_back(solid);
        return;
    }
    // Walks the tree depth first; path holds the composites from the top down
    // to the one being walked.
    struct Walker {
        SortScene* scene;
        // The path is taken by value: what a branch pushes is gone when it returns, so siblings
        // start from their common parent. A top T holding leaf a and a composite C with leaf b
        // gives the chains T-a and T-C-b.
        void Walk(SolidComposite* composite, std::vector<SolidComposite*> path)
        {
            path.push_back(composite);
            for (int i = 0; i < composite->GetNumComponents(); ++i) {
                const SharedPtr<SolidComponent> child = composite->GetComponent(i);
                if (!child)
                    continue;
                SolidComposite* inner = dynamic_cast<SolidComposite*>(child.GetPtr());
                if (inner)
                    Walk(inner, path);
                else
                    scene->AddChain(path, child);
            }
        }
    };
    Walker{this}.Walk(top, {});
}

void SortScene::AddChain(const std::vector<SolidComposite*>& path, const SharedPtr<SolidComponent>& leaf)
{
    // The chain hangs under a fresh root, and only the composites are copied. The leaf itself is
    // shared with the source solid, so a change to it shows in both.
    SharedPtr<SolidComposite> root(new SolidComposite);
    SolidComposite* last = root.GetPtr();
    for (SolidComposite* node : path) {
        SharedPtr<SolidComposite> copy;
        const AttribDecorator* decorator = dynamic_cast<const AttribDecorator*>(node);
        if (decorator) {
            SharedPtr<AttribDecorator> attribCopy(new AttribDecorator);
            // A decorator without an attribute draws as a plain composite;
            // its copy stays without one.
            if (decorator->GetAttrib())
                attribCopy->SetAttrib(decorator->GetAttrib()->Clone());
            copy = attribCopy;
        } else {
            copy = SharedPtr<SolidComposite>(new SolidComposite);
        }
        copy->SetOrientation(node->GetOrientation());
        last->AddComponent(copy);
        last = copy.GetPtr();
    }
    last->AddComponent(leaf);
    // Made from the finished chain, so that Sort measures to this leaf alone and not to the centre
    // of the whole solid.
    root->CreateBoundingSphere(IdentityMatrix());
    root->CreateCollisionPolys(IdentityMatrix());
    m_items.push_back(root);
}

void SortScene::Clear()
{
    m_items.clear();
    m_names.clear();
}

void SortScene::Sort(const VertexBase& camera)
{
    // The comparison is exact, so the smallest camera move sorts again; added items force a sort
    // even under a still camera.
    if (m_isSorted && camera == m_lastSortPosition)
        return;
    std::sort(m_items.begin(), m_items.end(), SceneSorter(camera));
    m_lastSortPosition = camera;
    m_isSorted = true;
}

void SortScene::Draw()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // Negative means not read yet.
    if (m_fadeDistance2 < 0)
        m_fadeDistance2 = engine->GetConfigFloat("sort-scene-min");
    const SharedPtr<GameObject> cameraObject = engine->GetCamera();
    if (!cameraObject)
        return;
    const VertexBase camera = cameraObject->GetPosition();

    TovuGL::PushAttrib(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    // Without depth writes, a see-through item does not keep later items behind it from being
    // drawn.
    TovuGL::SetDepthMask(false);
    Sort(camera);
    for (const SharedPtr<SolidComponent>& item : m_items) {
        const float d = GroundDistance2(*item, camera);
        // With m_fadeDistance2 at 100, an item 5 away on the ground has d = 25 and alpha 0.25. A
        // limit of 0 is never divided by, because d is not negative.
        const float alpha = d < m_fadeDistance2 ? d / m_fadeDistance2 : 1.0f;
        engine->PushColour(1, 1, 1, alpha);
        item->Draw();
        engine->PopColour();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

void SortScene::CullAndDraw(Frustum*)
{
    Draw();
    m_isSeen = true;
}

bool SortScene::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of solids.");
        return false;
    }
    // A count of zero or less reads no names and succeeds.
    for (int i = 0; i < count; ++i) {
        // Level records may come from a downloaded zoo: no name may lead
        // out of the data folder.
        std::string name;
        if (!ReadBareFileName(file, "Expected solid name.", name))
            return false;
        SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
        if (!solid) {
            file->ReportError("Bad solid name in sortscene list.");
            return false;
        }
        // Names enter the list only here: a solid given straight to AddSolid has none and is not
        // written by Save.
        m_names.push_back(name);
        AddSolid(solid);
    }
    return true;
}

bool SortScene::Save(File* file)
{
    bool isWritten = file->WriteComment("// Sort Scene: number of solids");
    isWritten = isWritten && file->WriteInteger(static_cast<int>(m_names.size()));
    for (const std::string& name : m_names)
        isWritten = isWritten && file->Write(name);
    return isWritten;
}

}
