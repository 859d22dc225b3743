#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

namespace Tovu {

// The look the menu and text screens share: a background drawn behind them
// in their 3-D pass and overlays before and after their 2-D layer. The
// engine does not know that look; a game installs one as the current style
// and the screens reach it only through the free functions below, which do
// nothing while no style is installed. Every hook of the base does nothing.
//
// Main thread only.
class ScreenStyle : public Shareable {
public:
    ~ScreenStyle() override;

    // The background, in the screen's 3-D pass.
    virtual void DrawBg();
    // Right after DrawBg, in the same pass.
    virtual void DrawFg();
    // At the start of the screen's 2-D pass.
    virtual void Draw2dBg();
    // At the end of the screen's 2-D pass.
    virtual void Draw2dFg();
    // A screen that uses the style has become active.
    virtual void Activate();
};

// The program's current style; null until one is set, released at exit.
SharedPtr<ScreenStyle> GetScreenStyle();
// Setting the current style again keeps it alive: the new style is held
// before the old one is let go.
void SetScreenStyle(SharedPtr<ScreenStyle> style);

// Each calls the hook of the same name on the current style; nothing
// without one.
void ScreenStyleDrawBg();
void ScreenStyleDrawFg();
void ScreenStyleDraw2dBg();
void ScreenStyleDraw2dFg();
void ScreenStyleActivate();

}
