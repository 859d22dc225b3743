// Feeds arbitrary bytes to the leaf reader as a leaf file in memory, and
// when it loads, walks the data the way a placed, drawn and queried leaf
// does and writes it back in both forms. The first byte chooses the text or
// the binary form; the rest is the file. The fuzzed file may name the
// texture "t.bmp" (and the alpha image "t_a.bmp").
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "fuzz/SceneFuzzSupport.h"
#include "scene/leaves/LeafData.h"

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
    if (size < 1)
        return 0;
    const bool isBinary = (data[0] & 1) != 0;
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz.leaf", isBinary, false))
        return 0;
    LeafData leaf("fuzz.leaf");
    if (!leaf.Load(file))
        return 0;

    Matrix m;
    m.SetIdentity();
    HeightWallSet set;
    leaf.CreateCollisionPolys(m, set);
    float height = 0;
    set.GetMaxHeight(0.5f, 0.5f, height);
    set.IsWallOnSegment(VertexBase(-1, 0.5f, -1), VertexBase(1, 0.5f, 1), 0.25f);
    leaf.CalcBoundingSphere(m);
    leaf.Draw();
    for (bool binary : {false, true}) {
        File out(true, File::kImplMemory);
        out.OpenWrite("copy.leaf", file.GetVersion(), binary, false);
        leaf.Save(out, file.GetVersion());
    }
    return 0;
}
