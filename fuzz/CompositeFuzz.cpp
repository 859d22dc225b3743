// Feeds arbitrary bytes to the composite reader as the body of a "comp" file
// in memory (after its version), and when it loads, places, culls, draws,
// queries, clones and measures the tree. The children it names are loaded
// from the data folder, which holds "t.leaf", "c.comp" (two leaves) and
// "self.comp" (a composite that names itself).
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "fuzz/SceneFuzzSupport.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidExtents.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovu;
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz.comp", false, false))
        return 0;
    SharedPtr<SolidComposite> tree(new SolidComposite);
    if (!tree->ReadComponents(file))
        return 0;

    Matrix m;
    m.SetIdentity();
    tree->CreateBoundingSphere(m);
    tree->CreateCollisionPolys(m);
    Frustum frustum;
    frustum.Update();
    tree->DrawVisible(frustum);
    tree->Draw();
    tree->Update();
    HeightWallSet set;
    tree->GetCollisionPolys(set, BoundingSphere(0, 0, 0, 100));
    tree->LineIntersects(VertexBase(-5, 0.5f, -5), VertexBase(5, 0.5f, 5), 0.25f);
    tree->IntersectsBox(BoundingBox(-1, 1, -1, 1, -1, 1));
    SharedPtr<SolidComponent> copy = tree->Clone();
    BoundingBox box;
    ExtendBySolid(box, copy.GetPtr());
    GetSolidWidth(copy.GetPtr());
    return 0;
}
