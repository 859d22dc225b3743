#pragma once

namespace Tovu {

// Keeps the GUI toolkit's shared set-up. The engine's constructor makes the
// Singleton<GuiManager> as its last step, so the element types it registers
// exist before any GUI file is read.
class GuiManager {
public:
    // Creates the GUI element factory if needed and registers the element
    // types "gui-text-button" and "gui-text" with it.
    GuiManager();
};

}
