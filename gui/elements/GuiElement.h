#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "gui/commands/GuiCommand.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// The base of every widget of the 2-D overlay, held by SharedPtr. Positions
// and sizes are in text cells: every position pair is (top, left), row
// first; sizes are (width, height). The local position is relative to the
// parent's absolute position; the absolute one is where the element is
// drawn and hit-tested.
//
// Screens call Render once a frame and pass the left button and keys on.
// Render decides from the engine's last mouse position (MouseX, MouseY)
// whether the mouse is over the element, so an element that is not
// rendered is never over and cannot be clicked. A press or a release acts
// where the pointer is then: when it moved after the element was drawn (a
// move and a click with no frame between), an element drawn in the
// engine's current frame finds anew whether it is under it. A click
// pressed and released over a visible, enabled element runs its action: a
// command (through SingleGuiCommandHandler) or a plain function, after the
// click sound; an element without either hands the click to its parent.
//
// An element is hit where its face is drawn: its rectangle of cells goes
// through the overlay's projection into the window's 3:2 picture, and the
// pixels whose centres fall inside it are over the element. The press
// offset of a pressed element, and of the pressed containers round it,
// moves its picture but not the place where it is hit.
//
// Main thread only.
class GuiElement : public Shareable {
public:
    using CommandFunc = void (*)();

    GuiElement();
    ~GuiElement() override;
    GuiElement(const GuiElement&) = delete;
    GuiElement& operator=(const GuiElement&) = delete;

    // Paints the element at its absolute position; the base paints nothing.
    // Screens call Render, which calls it.
    virtual void Draw();
    // Reads the element's own record from an open GUI file; false after a
    // message. The base reads nothing.
    virtual bool Load(File* file);
    virtual void OnMousePos(int x, int y);
    // The left button; ctrl and shift are passed on but not used.
    virtual void OnMouseButton(bool down, bool ctrl, bool shift);
    // Esc (27) runs the action of an element flagged to answer it.
    virtual void OnKey(char key);
    virtual void OnUp(bool down);
    virtual void OnDown(bool down);
    virtual void OnLeft(bool down);
    virtual void OnRight(bool down);
    virtual bool IsPressed() const;
    virtual void SetLocalPos(float top, float left);
    virtual void SetAbsPos(float top, float left);
    // As the last Render left it.
    virtual bool IsMouseOver() const;
    virtual bool IsMouseOverBackground() const;
    virtual void DrawTooltip();
    // Plays the sound named by "gui_element_click_wav" at volume 1.
    virtual void PlayClickSound();
    // The button went down on the element.
    virtual void OnPressed();
    // The button went up while the element is visible.
    virtual void OnReleased();
    // The mouse left the element while it was pressed.
    virtual void OnDragOut();
    // The mouse entered the element while the left button was held.
    virtual void OnDragIn();

    // The per-frame draw with the hit test and the hover and press feedback.
    void Render();
    // Runs the action, or the parent's when the element has none.
    void ExecuteCommand();
    // Brings the mouse-over flag to the pointer's position when the pointer
    // moved since the flag was found: over only for an element drawn in the
    // engine's current frame, enabled, with the pointer in the window and
    // on its face. The press and the release call it first; a screen that
    // asks IsMouseOver before it passes the button on calls it itself.
    void FollowPointer();

    // Hiding also clears mouse-over and pressed.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_isVisible; }
    void SetEnabled(bool enabled) { m_isEnabled = enabled; }
    // The own flag, and the parent's answer when there is a parent.
    bool IsEnabled() const;
    void SetSize(float width, float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void GetLocalPos(float& top, float& left) const;
    void GetAbsPos(float& top, float& left) const;
    // The parent is not owned; GuiComposite::AddChild sets it.
    void SetParent(GuiElement* parent) { m_parent = parent; }
    GuiElement* GetParent() const { return m_parent; }
    // Holds the command, makes this element its owner and clears the plain
    // action. Null releases the command.
    void SetCommand(GuiCommand* command);
    SharedPtr<GuiCommand> GetCommand() const { return m_command; }
    // Sets the plain action and releases any command.
    void SetCommandFunc(CommandFunc func);
    void SetHighlight(bool highlight) { m_isHighlight = highlight; }
    bool IsHighlight() const { return m_isHighlight; }
    void SetEscapeAction(bool escapeAction) { m_isEscapeAction = escapeAction; }
    bool IsEscapeAction() const { return m_isEscapeAction; }
    float GetHoverTime() const { return m_hoverTime; }
    void SetTooltip(const std::vector<std::string>& lines) { m_tooltip = lines; }

    // Opens the GUI file (versioned, from the archive when one is open) and
    // loads the element from it; false after a message.
    bool OpenAndLoad(const std::string& fileName);

protected:
    // The hit test of the rectangle drawn at rest against the mouse position.
    bool IsHit() const;
    // The mouse-over flag itself, as Render set it.
    bool IsOwnMouseOver() const { return m_isMouseOver; }
    void SetContainer(bool container) { m_isContainer = container; }
    bool IsContainer() const { return m_isContainer; }

private:
    // Draws with the local position moved by the offset on both axes.
    void DrawShifted(float offset);
    void ReleaseCommand();

    bool m_isEnabled = true;
    bool m_isMouseOver = false;
    // Where the pointer was when the mouse-over flag was found.
    int m_overX = 0;
    int m_overY = 0;
    // The engine's frame of the last Render that found the element visible.
    bool m_isDrawn = false;
    unsigned long m_drawnFrame = 0;
    float m_hoverTime = 0.0f;
    bool m_isPressed = false;
    float m_absTop = 0.0f;
    float m_absLeft = 0.0f;
    float m_localTop = 0.0f;
    float m_localLeft = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    SharedPtr<GuiCommand> m_command;
    CommandFunc m_commandFunc = nullptr;
    GuiElement* m_parent = nullptr;
    bool m_isVisible = true;
    bool m_isContainer = false;
    std::vector<std::string> m_tooltip;
    bool m_isHighlight = true;
    bool m_isEscapeAction = false;
};

}
