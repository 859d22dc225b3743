// Feeds arbitrary bytes to the solid loader as a "comp" file, "fuzz.comp"
// (its version first), and when it loads, places, culls, draws, queries,
// clones and measures the tree.
//
// The input may also carry files of its own, so that its children can name
// one another and fan out: every line that starts with "==" ends what comes
// before it and names a file ("==a.comp", "==b.attr") whose data (its
// version first again) is the lines up to the next such line. Every file is
// read through the game's archive reader from an archive in memory, which
// holds the input's files and the shared ones: "t.leaf", "c.comp" (two
// leaves) and "self.comp" (a composite that names itself).
#include "foundation/core/Singleton.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "fuzz/SceneFuzzSupport.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/solids/SolidComponent.h"
#include "scene/solids/SolidExtents.h"
#include "scene/textures/SingleTextureServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The composite under test, then the input's own files.
std::vector<Tovu::fuzz::DataMember> Split(const std::string& bytes)
{
    std::vector<Tovu::fuzz::DataMember> files = {{"fuzz.comp", ""}};
    std::string* current = &files.back().second;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        if (line.compare(0, 2, "==") == 0) {
            std::string name = line.substr(2);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            files.emplace_back(name, "");
            current = &files.back().second;
        } else {
            *current += line;
        }
        start = end;
    }
    return files;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovu;
    const std::vector<fuzz::DataMember> files = Split(std::string(reinterpret_cast<const char*>(data), size));
    // A leaf of the last input could have come from that input's files: each
    // input reads its leaves and textures afresh.
    Singleton<SingleLeafServer>::Instance()->Clear();
    SingleTextureServer::ReleaseTextures();
    for (const fuzz::DataMember& file : files) {
        if (file.first.size() > GlueFile::kMaxNameLength)
            return 0;
    }
    if (!fuzz::ServeFromMemory(files))
        return 0;
    const SharedPtr<SolidComponent> tree = SolidComponent::LoadSolid("fuzz.comp");
    if (!tree)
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
