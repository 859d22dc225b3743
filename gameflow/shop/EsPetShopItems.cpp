// The shop's item file "pet-shop.txt": after its version, the number of
// items, then each item's display name, description, solid, cost (0 or
// more), visible flag, buyable flag, level worker type and the worker's own
// record, and its is-activatable flag, followed by the activatable type
// name when that flag is set. The strings are used as written.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"

#include <string>

namespace Tovu {

namespace {

// The next integer, or false after the message.
bool ReadInteger(File& file, int& value, const char* missingMessage)
{
    if (file.GetInteger(value))
        return true;
    file.ReportError(missingMessage);
    return false;
}

bool ReadLine(File& file, std::string& value, const char* missingMessage)
{
    if (file.GetDataLine(value))
        return true;
    file.ReportError(missingMessage);
    return false;
}

}

EsPetShop::ShopItem::ShopItem() = default;

EsPetShop::ShopItem::~ShopItem() = default;

bool EsPetShop::ShopItem::Load(File& file)
{
    if (!ReadLine(file, m_displayName, "Expected shop item display name"))
        return false;
    if (!ReadLine(file, m_description, "Expected shop item description"))
        return false;
    std::string solidName;
    if (!ReadLine(file, solidName, "Expected comp name for shop item"))
        return false;
    m_solid = SolidComponent::LoadSolid(solidName);
    if (!m_solid) {
        file.ReportError("Failed to load shop comp");
        return false;
    }
    if (!ReadInteger(file, m_cost, "Expected shop item cost"))
        return false;
    // A price below nothing would pay for buying, and the lowest int has
    // no negation to spend: both are bad costs.
    if (m_cost < 0) {
        file.ReportError("Expected shop item cost");
        return false;
    }
    int flag = 0;
    if (!ReadInteger(file, flag, "Expected shop item visible flag"))
        return false;
    m_isVisible = flag != 0;
    // Read to keep the record's layout; every item is for sale.
    int buyable = 0;
    if (!ReadInteger(file, buyable, "Expected shop item buyable flag"))
        return false;
    std::string workerName;
    if (!ReadLine(file, workerName, "Expected level worker name"))
        return false;
    m_worker = Singleton<SingleLevelWorkerFactory>::Instance()->Create(workerName);
    if (!m_worker) {
        file.ReportError("Failed to create level worker for shop item");
        return false;
    }
    if (!m_worker->Load(&file)) {
        file.ReportError("Failed to load level worker for shop item");
        return false;
    }
    int isActivatable = 0;
    if (!ReadInteger(file, isActivatable, "Expected 'is activatable' flag"))
        return false;
    if (isActivatable != 0 && !ReadLine(file, m_activatableType, "Expected activatable type name"))
        return false;
    return true;
}

bool EsPetShop::ReadItems(File& file, ShopItems& items)
{
    int count = 0;
    if (!ReadInteger(file, count, "Expected number of shop items"))
        return false;
    // Nothing is allocated for the count: a file that claims more items
    // than it holds fails at the first one missing.
    for (int i = 0; i < count; ++i) {
        SharedPtr<ShopItem> item(new ShopItem);
        if (!item->Load(file)) {
            file.ReportError("Failed to load shop item");
            return false;
        }
        items.push_back(item);
    }
    return true;
}

}
