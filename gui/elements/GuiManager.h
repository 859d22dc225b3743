#pragma once

namespace Tovu {

// Installs the toolkit's element types in the GUI factory, so that
// composite and layout files can name them: "gui-text-button" makes a
// GuiTextButton and "gui-text" a GuiText. The engine's constructor makes
// the Singleton<GuiManager> as its last step, so the types exist before any
// GUI file is read. Games register their own types the same way.
class GuiManager {
public:
    GuiManager();
};

}
