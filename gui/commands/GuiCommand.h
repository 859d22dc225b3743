#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

class GuiElement;

// An action that a GUI element runs when it is clicked, always through
// SingleGuiCommandHandler. Do answers whether the handler should keep the
// command in its undo history.
//
// The owner element is the element the command was attached to last
// (GuiElement::SetCommand). It is a plain pointer: the element does not
// live as long as the history may keep the command, so the element clears
// it when it lets the command go or is destroyed; null means no element.
class GuiCommand : public Shareable {
public:
    GuiCommand();
    ~GuiCommand() override;

    // True asks the handler to record the command for Undo and Redo.
    virtual bool Do() = 0;
    // Reverses Do; the base does nothing.
    virtual void Undo();

    GuiElement* GetOwnerElement() const { return m_ownerElement; }
    void SetOwnerElement(GuiElement* element) { m_ownerElement = element; }

private:
    GuiElement* m_ownerElement = nullptr;
};

}
