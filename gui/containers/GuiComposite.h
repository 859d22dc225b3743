#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/elements/GuiElement.h"

#include <vector>

namespace Tovu {

class File;

// An element made of child elements, drawn in order. It passes drawing
// (each child renders itself, with its own hit test), mouse and key events
// and its position on to its children, which follow it wherever it goes;
// it is never pressed itself.
//
// Its record: the number of children, then for each a type-name line and
// the child's own record. Children loaded from it get no parent link (they
// do not hand clicks up and count as enabled whatever the composite is);
// children given to AddChild do.
class GuiComposite : public GuiElement {
public:
    GuiComposite();
    ~GuiComposite() override;

    void Draw() override;
    bool Load(File* file) override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnKey(char key) override;
    void OnUp(bool down) override;
    void OnDown(bool down) override;
    void OnLeft(bool down) override;
    void OnRight(bool down) override;
    // Any child pressed.
    bool IsPressed() const override;
    void SetLocalPos(float top, float left) override;
    void SetAbsPos(float top, float left) override;
    // Any visible child over.
    bool IsMouseOver() const override;
    // Over the composite itself while no child is pressed.
    bool IsMouseOverBackground() const override;

    // Appends the child and makes this composite its parent.
    void AddChild(SharedPtr<GuiElement> child);
    // Takes the child out and cuts its parent link; nothing for an element
    // that is not a child.
    void RemoveChild(const GuiElement* child);
    // Null for an index out of range.
    SharedPtr<GuiElement> GetChild(int i) const;
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }

protected:
    // Appends without a parent link, as children read from a file are.
    void AppendChild(SharedPtr<GuiElement> child);

private:
    void PlaceChildren();

    std::vector<SharedPtr<GuiElement>> m_children;
};

}
