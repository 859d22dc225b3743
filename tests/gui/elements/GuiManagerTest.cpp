#include "gui/elements/GuiManager.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "gui/elements/GuiElement.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tovu;

TEST(GuiManager, EngineConstructionMakesManagerAndRegistersTextElements)
{
    Singleton<SingleEngine>::Destroy();
    Singleton<GuiManager>::Destroy();
    ASSERT_FALSE(Singleton<GuiManager>::Exists());
    Singleton<SingleEngine>::Instance();
    EXPECT_TRUE(Singleton<GuiManager>::Exists());
    for (const char* name : {"gui-text-button", "gui-text"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<GuiElement> element(Singleton<SingleGuiFactory>::Instance()->Create(name));
        EXPECT_NE(element, nullptr);
    }
    Singleton<SingleEngine>::Destroy();
    Singleton<GuiManager>::Destroy();
}
