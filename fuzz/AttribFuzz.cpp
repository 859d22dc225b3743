// Feeds arbitrary bytes to the attribute readers. The first byte chooses the
// reader: one kind's parameters alone, or (for values past the kinds) a
// whole attribute file with its type line and decorated solid. The rest is a
// versioned text file in memory. The solid is looked for under an empty
// folder, so every name the fuzzer invents fails to load; error reports go
// to a save folder that cannot be made, so nothing is written anywhere.
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "scene/attributes/Attrib.h"
#include "scene/attributes/AttribDecorator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

char s_root[] = "/tmp/tovu-attr-fuzz-XXXXXX";

void RemoveRoot()
{
    rmdir(s_root);
}

const char* const kKinds[] = {"depth", "light", "colour", "colour-interp", "blend",
                              "texrotate", "texscroll", "texscale", "texmethod"};
constexpr unsigned kKindCount = sizeof kKinds / sizeof kKinds[0];

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!mkdtemp(s_root))
        std::abort();
    std::atexit(&RemoveRoot);
    Tovu::File::SetRoot(s_root);
    setenv("XDG_DATA_HOME", "/dev/null", 1);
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
        if (attrib)
            attrib->Load(file);
    } else {
        Tovu::SharedPtr<Tovu::AttribDecorator> decorator(new Tovu::AttribDecorator);
        decorator->ReadAttribFile(file);
    }
    return 0;
}
