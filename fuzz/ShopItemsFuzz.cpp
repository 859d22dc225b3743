// Feeds arbitrary bytes to the shop as its item file "pet-shop.txt" in
// memory: every item's texts, solid, cost, flags, level worker with its
// own record (the zoo's workers and game-object types registered, as the
// game registers them before the shop loads) and activatable type. The
// items read are taken into a shop, which pages through them and draws its
// row; each item's worker then writes its record, as the zoo's save would
// write a bought one.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorker.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/shop/EsPetShop.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

// The file's text open after its version, as the shop opens its item file.
void Open(File& file, const uint8_t* data, size_t size)
{
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data), size));
    file.OpenRead(EsPetShop::kItemFile, false, false);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    SetGameConfigDefaults();
    RegisterPetGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shop made anew for each input: its selection is the input's.
    SharedPtr<EsPetShop> shop(new EsPetShop);
    {
        File file(true, File::kImplMemory);
        Open(file, data, size);
        shop->LoadItems(file);
    }
    const int count = static_cast<int>(shop->GetItems().size());
    for (int step = 0; step < 3; ++step) {
        shop->Navigate(+1);
        // However the selection moved, it names an item (or 0 without).
        if (shop->GetSelected() < 0 || (count > 0 && shop->GetSelected() >= count) ||
            (count == 0 && shop->GetSelected() != 0))
            std::abort();
        shop->DrawItems();
        shop->Update();
    }
    for (const SharedPtr<EsPetShop::ShopItem>& item : shop->GetItems()) {
        if (!item->GetSolid() || !item->GetWorker())
            std::abort();
        File out(true, File::kImplMemory);
        out.OpenWrite("saved", File::kCurrentVersion, false, false, true);
        item->GetWorker()->Save(&out);
    }
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
    PetTakeable::ClearActivatedTypes();
    return 0;
}
