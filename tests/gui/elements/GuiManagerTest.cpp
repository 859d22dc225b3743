/*
 * Checks that constructing the engine singleton also makes the GUI manager singleton, and that the
 * shared element factory then knows the two text type names.
 */
#include "gui/elements/GuiManager.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "gui/buttons/GuiText.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/elements/SingleGuiFactory.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tovu;

TEST(GuiManager, EngineConstructionMakesManagerAndRegistersTextElements)
{
    // Tests in one process share these singletons, so both are destroyed first; a manager left
    // from before would make the check after construction prove nothing.
    Singleton<SingleEngine>::Destroy();
    Singleton<GuiManager>::Destroy();
    ASSERT_FALSE(Singleton<GuiManager>::Exists());
    Singleton<SingleEngine>::Instance();
    EXPECT_TRUE(Singleton<GuiManager>::Exists());
    SingleGuiFactory* factory = Singleton<SingleGuiFactory>::Instance();
    std::unique_ptr<GuiElement> button(factory->Create("gui-text-button"));
    EXPECT_NE(dynamic_cast<GuiTextButton*>(button.get()), nullptr);
    std::unique_ptr<GuiElement> text(factory->Create("gui-text"));
    EXPECT_NE(dynamic_cast<GuiText*>(text.get()), nullptr);
    Singleton<SingleEngine>::Destroy();
    Singleton<GuiManager>::Destroy();
}
