#pragma once
// What the tests of screens drawn for real on a hidden window share: where
// the overlay's text cells show in the window, the pixels there, and a
// player's click.
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/styles/ScreenStyle.h"
#include "tests/support/DrawnDemoTest.h"

#include <string>
#include <vector>

namespace Tovu {

struct WindowSize {
    int width;
    int height;
};

struct WindowPoint {
    int x = 0;
    int y = 0;   // from the top, as the mouse counts
};

class DrawnScreenTest : public DrawnDemoTest {
protected:
    using DrawnDemoTest::DrawnDemoTest;

    // "640x480".
    std::string Size() const { return std::to_string(m_width) + "x" + std::to_string(m_height); }
    bool IsCurrent(const char* name) const
    {
        return Engine()->GetCurrentState().GetPtr() == Engine()->GetEngineState(name).GetPtr();
    }
    // Where the overlay's cell point (row, column) shows in the window.
    WindowPoint AtCell(float row, float column) const
    {
        const PictureRect picture = Engine()->GetPicture();
        double fromLeft = 0.0;
        double fromTop = 0.0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        return {picture.x + int(fromLeft * picture.width), picture.TopIn(m_height) + int(fromTop * picture.height)};
    }
    // The frame's red, green and blue at the point (the frame's rows run
    // from the bottom).
    const unsigned char* Pixel(const std::vector<unsigned char>& frame, WindowPoint at) const
    {
        return &frame[(size_t(m_height - 1 - at.y) * size_t(m_width) + size_t(at.x)) * 3];
    }
    // The pixels of the cells from (top, left) to (bottom, right) that pass
    // the test of their red, green and blue.
    template <class Test>
    int CountInCells(const std::vector<unsigned char>& frame, float top, float left, float bottom, float right,
                     Test test) const
    {
        const WindowPoint from = AtCell(top, left);
        const WindowPoint to = AtCell(bottom, right);
        int count = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const unsigned char* p = Pixel(frame, {x, y});
                count += test(p[0], p[1], p[2]);
            }
        }
        return count;
    }
    // The pixels of the cells that are near white: letters.
    int WhiteInCells(const std::vector<unsigned char>& frame, float top, float left, float bottom,
                     float right) const
    {
        return CountInCells(frame, top, left, bottom, right,
                            [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    }
    // The pixels of a block of cells.
    int CellPixels(float rows, float columns) const
    {
        return (AtCell(0, columns).x - AtCell(0, 0).x) * (AtCell(rows, 0).y - AtCell(0, 0).y);
    }
    // The frame without the screen style, so that no rising heart covers
    // what a test looks at.
    std::vector<unsigned char> DrawPlainFrame()
    {
        const SharedPtr<ScreenStyle> style = GetScreenStyle();
        SetScreenStyle(SharedPtr<ScreenStyle>());
        std::vector<unsigned char> frame = DrawFrame();
        SetScreenStyle(style);
        return frame;
    }
    // A player's click: the mouse moves there, a frame draws, the button
    // goes down and up.
    void ClickAt(WindowPoint at)
    {
        Engine()->OnMousePos(at.x, at.y);
        RunFrames(1);
        Engine()->OnMouseButton(true, false, false);
        RunFrames(1);
        Printed([&] { Engine()->OnMouseButton(false, false, false); });
        RunFrames(1);
    }
};

}
