#include "gui/styles/ScreenStyle.h"

namespace Tovu {

namespace {

// Made on first use and kept to the end of the program, whatever the order
// of the exit-time clean-up.
SharedPtr<ScreenStyle>& CurrentStyle()
{
    static SharedPtr<ScreenStyle> s_style;
    return s_style;
}

}

ScreenStyle::~ScreenStyle() = default;

void ScreenStyle::DrawBg() {}

void ScreenStyle::DrawFg() {}

void ScreenStyle::Draw2dBg() {}

void ScreenStyle::Draw2dFg() {}

void ScreenStyle::Activate() {}

SharedPtr<ScreenStyle> GetScreenStyle()
{
    return CurrentStyle();
}

void SetScreenStyle(SharedPtr<ScreenStyle> style)
{
    // SharedPtr's assignment attaches the new object before it detaches the
    // old one, and the argument holds it as well.
    CurrentStyle() = style;
}

// Each hook holds the style for its call: a hook may install another one.
void ScreenStyleDrawBg()
{
    if (const SharedPtr<ScreenStyle> style = CurrentStyle())
        style->DrawBg();
}

void ScreenStyleDrawFg()
{
    if (const SharedPtr<ScreenStyle> style = CurrentStyle())
        style->DrawFg();
}

void ScreenStyleDraw2dBg()
{
    if (const SharedPtr<ScreenStyle> style = CurrentStyle())
        style->Draw2dBg();
}

void ScreenStyleDraw2dFg()
{
    if (const SharedPtr<ScreenStyle> style = CurrentStyle())
        style->Draw2dFg();
}

void ScreenStyleActivate()
{
    if (const SharedPtr<ScreenStyle> style = CurrentStyle())
        style->Activate();
}

}
