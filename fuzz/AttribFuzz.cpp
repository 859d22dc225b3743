// Feeds arbitrary bytes to the attribute readers. The first byte chooses the
// reader: one kind's parameters alone, or (for values past the kinds) a
// whole attribute file with its type line and decorated solid. The rest is a
// versioned text file in memory. The data folder holds a texture, a leaf and
// composites for the file to name; a decorator that loads is drawn once.
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/Frustum.h"
#include "scene/attributes/Attrib.h"
#include "scene/attributes/AttribDecorator.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

const char* const kKinds[] = {"depth", "light", "colour", "colour-interp", "blend",
                              "texrotate", "texscroll", "texscale", "texmethod"};
constexpr unsigned kKindCount = sizeof kKinds / sizeof kKinds[0];

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Tovu::File file(true, Tovu::File::kImplMemory);
    static_cast<Tovu::FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz.attr"))
        return 0;
    const unsigned choice = data[0] % (kKindCount + 1);
    if (choice < kKindCount) {
        Tovu::SharedPtr<Tovu::Attrib> attrib = Tovu::CreateAttrib(kKinds[choice]);
        if (attrib && attrib->Load(file)) {
            attrib->Set();
            attrib->Reset();
        }
        return 0;
    }
    Tovu::SharedPtr<Tovu::AttribDecorator> decorator(new Tovu::AttribDecorator);
    if (decorator->ReadAttribFile(file)) {
        Tovu::Frustum frustum;
        frustum.Update();
        decorator->DrawVisible(frustum);
        decorator->Clone()->Draw();
    }
    return 0;
}
