/*
 * Steers input for the name-typing screens: a key press clicks and drops the old message before
 * the text entry handles it, mouse movement is ignored, and button events need non-null controls.
 */
#include "gui/screens/EngineStateNameEntry.h"

#include "gui/elements/GuiElement.h"
#include "gui/screens/PlayerNameText.h"

namespace Tovu {

void EngineStateNameEntry::OnButton1(bool down)
{
    OnKey(' ', down);
}

void EngineStateNameEntry::OnKey(char key, bool down)
{
    if (down) {
        PlayKeyClick();
        m_message.clear();
    }
    EngineStateEnterText::OnKey(key, down);
}

void EngineStateNameEntry::OnMousePos(int, int) {}

void EngineStateNameEntry::OnMouseButton(bool down, bool, bool)
{
    if (GuiElement* controls = GetControls())
        controls->OnMouseButton(down, false, false);
}

}
