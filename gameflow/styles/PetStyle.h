#pragma once
#include "scene/sprites/Sprite.h"
#include "gui/styles/ScreenStyle.h"

#include <vector>

namespace Tovu {

// The look of the pet game's menu and text screens: a large sky picture
// turning slowly behind them and twenty half-transparent hearts rising
// through the screen. Each heart starts below the bottom edge (rows 16 to
// 24 of the overlay's text cells) and rises at 1 to 3 rows a second,
// turning as it goes; one that has passed above row -2 comes back below
// the screen at a new column.
//
// Sprites move only while they are drawn, so the hearts stand still while
// no screen draws the style and go on from where they were. Random values
// come from the C library's rand, scaled into [0, 1) whatever RAND_MAX is.
class PetStyle : public ScreenStyle {
public:
    static constexpr int kNumHearts = 20;

    PetStyle();
    ~PetStyle() override;

    // The background, then the hearts.
    void DrawBg() override;
    void DrawFg() override;
    void Draw2dBg() override;
    void Draw2dFg() override;
    void Activate() override;

    // Sets up the background (config "tkn-style-bg") and the hearts
    // ("wh64.bmp" with the alpha "heart4_a.bmp"). A texture that cannot be
    // had is reported by the texture server; its sprites then draw nothing.
    void Load();
    // Moves and draws the background.
    void DrawBackground();
    // Moves, draws and recycles the hearts, half transparent.
    void DrawHearts();

    const Sprite& GetBackground() const { return m_background; }
    const std::vector<Sprite>& GetHearts() const { return m_hearts; }

private:
    Sprite m_background;
    std::vector<Sprite> m_hearts;
};

}
