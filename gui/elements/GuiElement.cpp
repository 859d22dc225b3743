#include "gui/elements/GuiElement.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/text/Font.h"
#include "scene/text/FontManager.h"
#include "gui/commands/SingleGuiCommandHandler.h"

namespace Tovu {

namespace {

// The press offset of the pressed containers being drawn round the element
// now: their children are drawn moved by it, but hit where they stand.
float s_drawnShift = 0.0f;

bool IsPointerOutOfWindow(const SingleEngine& engine)
{
    return MouseX < 0 || MouseY < 0 || MouseX > engine.GetWindowWidth() || MouseY > engine.GetWindowHeight();
}

float SelectOffset()
{
    static const float s_offset = Singleton<SingleEngine>::Instance()->GetConfigFloat("gui_select_offset");
    return s_offset;
}

}

GuiElement::GuiElement() = default;

GuiElement::~GuiElement()
{
    // The history may keep the command longer than this element lives.
    ReleaseCommand();
}

void GuiElement::Draw()
{
}

bool GuiElement::Load(File*)
{
    return true;
}

void GuiElement::OnMousePos(int, int)
{
}

void GuiElement::OnMouseButton(bool down, bool, bool)
{
    if (!m_isVisible)
        return;
    FollowPointer();
    if (down) {
        m_isPressed = m_isMouseOver && IsEnabled();
        if (m_isPressed)
            OnPressed();
        LeftButtonDown = down;
        return;
    }
    OnReleased();
    const bool isClicked = m_isPressed && m_isMouseOver;
    m_isPressed = false;
    LeftButtonDown = down;
    // The action comes last: it may hide, replace or release this element
    // (a screen that changes its buttons), so nothing of it is touched after.
    if (isClicked)
        ExecuteCommand();
}

void GuiElement::OnKey(char key)
{
    if (key == 27 && m_isEscapeAction)
        ExecuteCommand();
}

void GuiElement::OnUp(bool)
{
}

void GuiElement::OnDown(bool)
{
}

void GuiElement::OnLeft(bool)
{
}

void GuiElement::OnRight(bool)
{
}

bool GuiElement::IsPressed() const
{
    return m_isPressed;
}

void GuiElement::SetLocalPos(float top, float left)
{
    m_localTop = top;
    m_localLeft = left;
    if (m_parent) {
        m_absTop = m_parent->m_absTop + top;
        m_absLeft = m_parent->m_absLeft + left;
    } else {
        m_absTop = top;
        m_absLeft = left;
    }
}

void GuiElement::SetAbsPos(float top, float left)
{
    m_absTop = top;
    m_absLeft = left;
}

bool GuiElement::IsMouseOver() const
{
    return m_isMouseOver;
}

bool GuiElement::IsMouseOverBackground() const
{
    return m_isContainer;
}

void GuiElement::DrawTooltip()
{
    if (m_tooltip.empty())
        return;
    // Looked up each time: the font manager may load its fonts anew.
    Font* font = Singleton<FontManager>::Instance()->GetFont("tooltip");
    if (!font)
        return;
    float x = m_absLeft;
    float y = m_absTop;
    // Near the right of the screen the tip goes to the left of the element.
    if (m_absLeft > 15.0f)
        x -= 10.0f * font->GetTextWidth(m_tooltip.front());
    for (const std::string& line : m_tooltip) {
        font->Print(x, y, line);
        y += 0.5f;
    }
}

void GuiElement::PlayClickSound()
{
    static const std::string s_wav = Singleton<SingleEngine>::Instance()->GetConfigValue("gui_element_click_wav");
    Singleton<SingleEngine>::Instance()->PlayWav(s_wav, 1.0f);
}

void GuiElement::OnPressed()
{
}

void GuiElement::OnReleased()
{
}

void GuiElement::OnDragOut()
{
}

void GuiElement::OnDragIn()
{
}

void GuiElement::Render()
{
    const float offset = SelectOffset();
    if (!m_isVisible)
        return;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    m_isDrawn = true;
    m_drawnFrame = engine->GetFrameCount();
    m_overX = MouseX;
    m_overY = MouseY;
    const bool isMouseOut = IsPointerOutOfWindow(*engine);
    if (isMouseOut) {
        m_isMouseOver = false;
        m_hoverTime = 0.0f;
        m_isPressed = false;
    }
    if (!IsEnabled()) {
        engine->PushColour(1, 1, 1, 0.4f);
        Draw();
        engine->PopColour();
        m_isMouseOver = false;
        m_hoverTime = 0.0f;
        return;
    }
    if (isMouseOut) {
        Draw();
        return;
    }
    const bool isHit = IsHit();
    if (!IsMouseOver() && !isHit) {
        // Away from the element a pressed one stays pushed in, whatever the
        // highlight flag says.
        if (IsPressed())
            DrawShifted(offset);
        else
            Draw();
        return;
    }
    if (IsPressed() && m_isHighlight)
        DrawShifted(offset);
    else
        Draw();
    const bool wasMouseOver = m_isMouseOver;
    m_isMouseOver = isHit;
    if (isHit) {
        m_hoverTime += engine->GetDeltaTime();
        if (!wasMouseOver && LeftButtonDown)
            OnDragIn();
    } else {
        m_hoverTime = 0.0f;
        if (wasMouseOver && IsPressed())
            OnDragOut();
    }
}

void GuiElement::FollowPointer()
{
    if (MouseX == m_overX && MouseY == m_overY)
        return;
    m_overX = MouseX;
    m_overY = MouseY;
    const SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (IsPointerOutOfWindow(*engine))
        m_isPressed = false;
    // Hover and drag feedback wait for the next Render; only the flag the
    // button acts on follows here.
    m_isMouseOver = m_isVisible && m_isDrawn && m_drawnFrame == engine->GetFrameCount() && IsEnabled() &&
                    !IsPointerOutOfWindow(*engine) && IsHit();
    if (!m_isMouseOver)
        m_hoverTime = 0.0f;
}

void GuiElement::DrawShifted(float offset)
{
    SetLocalPos(m_localTop + offset, m_localLeft + offset);
    s_drawnShift += offset;
    Draw();
    s_drawnShift -= offset;
    // Taken back by the offset rather than to the old values, so that an
    // element that moved itself while drawing (a flying one) keeps its move.
    SetLocalPos(m_localTop - offset, m_localLeft - offset);
}

bool GuiElement::IsHit() const
{
    const SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const PictureRect picture = engine->GetPicture();
    const float top = m_absTop - s_drawnShift;
    const float left = m_absLeft - s_drawnShift;
    double leftEdge = 0.0;
    double topEdge = 0.0;
    double rightEdge = 0.0;
    double bottomEdge = 0.0;
    OverlayCellInPicture(top, left, leftEdge, topEdge);
    OverlayCellInPicture(top + m_height, left + m_width, rightEdge, bottomEdge);
    // A pixel is over the element when its centre is inside the face, as
    // the renderer fills a quad's pixels. Worked in double: no value from a
    // data file (huge, infinite, not a number) can overflow, and a
    // comparison with NaN fails, which leaves such an element never hit.
    const double x = MouseX + 0.5 - picture.x;
    const double y = MouseY + 0.5 - picture.TopIn(engine->GetWindowHeight());
    return leftEdge * picture.width <= x && x < rightEdge * picture.width && topEdge * picture.height <= y &&
           y < bottomEdge * picture.height;
}

void GuiElement::ExecuteCommand()
{
    if (m_commandFunc) {
        const CommandFunc func = m_commandFunc;
        PlayClickSound();
        func();
    } else if (m_command) {
        PlayClickSound();
        Singleton<SingleGuiCommandHandler>::Instance()->DoCommand(m_command);
    } else if (m_parent) {
        m_parent->ExecuteCommand();
    }
}

void GuiElement::SetVisible(bool visible)
{
    m_isVisible = visible;
    if (!visible) {
        m_isMouseOver = false;
        m_isPressed = false;
        m_isDrawn = false;
    }
}

bool GuiElement::IsEnabled() const
{
    return m_isEnabled && (!m_parent || m_parent->IsEnabled());
}

void GuiElement::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

void GuiElement::GetLocalPos(float& top, float& left) const
{
    top = m_localTop;
    left = m_localLeft;
}

void GuiElement::GetAbsPos(float& top, float& left) const
{
    top = m_absTop;
    left = m_absLeft;
}

void GuiElement::SetCommand(GuiCommand* command)
{
    SharedPtr<GuiCommand> held(command);
    ReleaseCommand();
    m_command = held;
    m_commandFunc = nullptr;
    if (m_command)
        m_command->SetOwnerElement(this);
}

void GuiElement::SetCommandFunc(CommandFunc func)
{
    ReleaseCommand();
    m_commandFunc = func;
}

void GuiElement::ReleaseCommand()
{
    if (m_command && m_command->GetOwnerElement() == this)
        m_command->SetOwnerElement(nullptr);
    m_command = nullptr;
}

bool GuiElement::OpenAndLoad(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Failed to open file");
        return false;
    }
    if (!Load(&file)) {
        file.ReportError("Couldn't load GUI element.");
        return false;
    }
    return true;
}

}
