// Every zoo object type as the game makes it in code (through the object
// factory, with a solid where it stands on one, as the shop and the grave
// maker give it) loads back from its own save: the save a quit writes is
// the zoo the next start reads.
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/files/FileImplMem.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/blocks/Grave.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The object's record as its Save writes it into a data file; false when
// it cannot be saved.
bool Saved(GameObject& object, std::string& text)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("out.tovu2", File::kCurrentVersion, false, false, true);
    if (!object.Save(&out))
        return false;
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    text.assign(bytes.begin(), bytes.end());
    return true;
}

SharedPtr<GameObject> Made(const std::string& type)
{
    return SharedPtr<GameObject>(Singleton<SingleGameObjectFactory>::Instance()->Create(type));
}

TEST(ZooTypesSave, EveryTypeMadeInCodeLoadsBackFromItsOwnSave)
{
    BlockWorld blocks;
    // A door of a house is saved by the house's worker, never on its own.
    const struct {
        const char* type;
        const char* solid;
        bool isSavedAlone;
    } kTypes[] = {
        {"pencil", nullptr, true},       {"pet-block", "cube.comp", true}, {"pet-fence", "fence.comp", true},
        {"pet-gate", "gate.comp", true}, {"pet-tree", nullptr, true},      {"pet-rock", "cube.comp", true},
        {"grave", "cube.comp", true},    {"portal", nullptr, true},        {"portaldest", nullptr, true},
        {"pet-doorway", nullptr, false}, {"ramp", "cube.comp", true},
    };
    for (const auto& t : kTypes) {
        SCOPED_TRACE(t.type);
        const SharedPtr<GameObject> made = Made(t.type);
        ASSERT_TRUE(made);
        if (t.solid) {
            PetTakeableComp* takeable = dynamic_cast<PetTakeableComp*>(made.GetPtr());
            ASSERT_NE(nullptr, takeable);
            SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(t.solid);
            ASSERT_TRUE(solid);
            solid->SetName(t.solid);
            takeable->SetSolid(solid);
        }
        // The grave maker gives each stone its inscription.
        if (Grave* grave = dynamic_cast<Grave*>(made.GetPtr()))
            grave->SetText("RIP rabbit - Brutally eaten by a dinosaur");
        std::string text;
        testing::internal::CaptureStdout();
        const bool isSaved = Saved(*made, text);
        const std::string saveOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(t.isSavedAlone, isSaved) << saveOutput;
        if (!isSaved)
            continue;
        const SharedPtr<GameObject> loaded = Made(t.type);
        ASSERT_TRUE(loaded);
        // Read as the game reads a save.
        const SharedPtr<File> in = MemoryFile(text);
        in->SetStrict(true);
        testing::internal::CaptureStdout();
        const bool isLoaded = loaded->Load(in.GetPtr());
        const std::string loadOutput = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(isLoaded) << text << loadOutput;
        std::string again;
        EXPECT_TRUE(Saved(*loaded, again));
        EXPECT_EQ(text, again);
    }
}

}
}
