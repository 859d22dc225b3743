/*
 * Keeps a list of child elements and hands drawing, input and position changes down to it, while
 * the pressed and mouse-over answers are worked out from the children. Loading asks the factory
 * for each child, lets the child read its own record and appends it. Children store a position
 * relative to the composite, and a move of the composite recomputes their absolute positions,
 * which drawing and hit tests use.
 */
#include "gui/containers/GuiComposite.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "gui/elements/SingleGuiFactory.h"

namespace Tovu {

GuiComposite::GuiComposite()
{
    // IsMouseOverBackground answers true only with this flag set.
    SetContainer(true);
}

GuiComposite::~GuiComposite()
{
    // The children must not keep pointing at a parent that is gone (a
    // screen may still hold one of them).
    for (const SharedPtr<GuiElement>& child : m_children) {
        // A child given to another composite since then has that one as its parent, and that link
        // must stay.
        if (child->GetParent() == this)
            child->SetParent(nullptr);
    }
}

// Events go to a copy of the list: a child's action may change the
// children (a menu whose buttons are replaced when one is clicked), and
// the copy keeps every child alive until the pass is over.
void GuiComposite::Draw()
{
    // By index, each child held while it renders: a render that changes the
    // list leaves nothing dangling, and a frame copies nothing.
    for (size_t i = 0; i < m_children.size(); ++i) {
        const SharedPtr<GuiElement> child = m_children[i];
        child->Render();
    }
}

bool GuiComposite::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of GUI children.");
        return false;
    }
    SingleGuiFactory* factory = Singleton<SingleGuiFactory>::Instance();
    for (int i = 0; i < count; ++i) {
        SharedPtr<GuiElement> child = factory->CreateFromFile(file);
        if (!child) {
            file->ReportError("Failed to create GUI object.");
            return false;
        }
        if (!child->Load(file)) {
            file->ReportError("Failed to load GUI child.");
            return false;
        }
        // Children appended before a later one fails stay in the list, so a false result can leave
        // the composite partly filled.
        AppendChild(child);
    }
    return true;
}

void GuiComposite::OnMousePos(int x, int y)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnMousePos(x, y);
}

void GuiComposite::OnMouseButton(bool down, bool ctrl, bool shift)
{
    // Only button events stop at a hidden composite; mouse positions and keys still reach its
    // children.
    if (!IsVisible())
        return;
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnMouseButton(down, ctrl, shift);
}

void GuiComposite::OnKey(char key)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnKey(key);
}

void GuiComposite::OnUp(bool down)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnUp(down);
}

void GuiComposite::OnDown(bool down)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnDown(down);
}

void GuiComposite::OnLeft(bool down)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnLeft(down);
}

void GuiComposite::OnRight(bool down)
{
    const std::vector<SharedPtr<GuiElement>> children = m_children;
    for (const SharedPtr<GuiElement>& child : children)
        child->OnRight(down);
}

bool GuiComposite::IsPressed() const
{
    for (const SharedPtr<GuiElement>& child : m_children) {
        if (child->IsPressed())
            return true;
    }
    return false;
}

void GuiComposite::SetLocalPos(float top, float left)
{
    // The base goes first, because PlaceChildren reads the absolute position that it sets.
    GuiElement::SetLocalPos(top, left);
    PlaceChildren();
}

void GuiComposite::SetAbsPos(float top, float left)
{
    GuiElement::SetAbsPos(top, left);
    PlaceChildren();
}

bool GuiComposite::IsMouseOver() const
{
    for (const SharedPtr<GuiElement>& child : m_children) {
        if (child->IsVisible() && child->IsMouseOver())
            return true;
    }
    return false;
}

bool GuiComposite::IsMouseOverBackground() const
{
    // The composite's own flag is read here, since IsMouseOver is overridden to ask the children.
    return IsOwnMouseOver() && IsContainer() && !IsPressed();
}

void GuiComposite::AddChild(SharedPtr<GuiElement> child)
{
    if (!child)
        return;
    // This sets the link but not the place: the child's absolute position stays as it was until
    // the child or the composite is next positioned.
    child->SetParent(this);
    m_children.push_back(child);
}

void GuiComposite::RemoveChild(const GuiElement* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->GetPtr() == child) {
            // The link is cut before the erase, which may drop the last reference to the child.
            // The erase also invalidates the iterator, so the loop ends there, and of a child
            // added twice only the first entry goes.
            if ((*it)->GetParent() == this)
                (*it)->SetParent(nullptr);
            m_children.erase(it);
            return;
        }
    }
}

SharedPtr<GuiElement> GuiComposite::GetChild(int i) const
{
    if (i < 0 || i >= GetNumChildren())
        return SharedPtr<GuiElement>();
    return m_children[i];
}

void GuiComposite::AppendChild(SharedPtr<GuiElement> child)
{
    m_children.push_back(child);
}

// Adds each child's local position to the composite's absolute one: with the composite at (5, 3),
// a child at local (2, 1) lands at (7, 4). It goes through SetAbsPos because SetLocalPos would
// take the local position as absolute for a child without a parent link. A child that is itself a
// composite places its own children in turn.
void GuiComposite::PlaceChildren()
{
    float top = 0.0f;
    float left = 0.0f;
    GetAbsPos(top, left);
    for (const SharedPtr<GuiElement>& child : m_children) {
        float childTop = 0.0f;
        float childLeft = 0.0f;
        child->GetLocalPos(childTop, childLeft);
        child->SetAbsPos(top + childTop, left + childLeft);
    }
}

}
