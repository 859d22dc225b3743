#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/Shareable.h"
#include "scene/sprites/TexturedQuad.h"

namespace Tovu {

class File;

// A picture of a value between 0 and 1 over a background, such as the
// progress of a loading screen. Gauges are not GUI elements: the owner loads
// one from a file it has opened, sets the value and draws it in its 2-D
// pass. Positions are in text cells of the overlay (top, left, bottom,
// right). Main thread only.
class Guage : public Shareable {
public:
    Guage();
    ~Guage() override;

    virtual void Draw() = 0;
    // Once a frame before drawing; nothing in the gauges so far.
    virtual void Update();
    // Reads the background and foreground textured-quad records and the
    // background's rectangle. False after a message through the file; a null
    // file loads nothing.
    virtual bool Load(File* file);

    // Kept as given until the next draw, which may bring it into range.
    void SetValue(float value) { m_value = value; }
    float GetValue() const { return m_value; }

protected:
    TexturedQuad m_background;
    TexturedQuad m_foreground;
    float m_value = 0.0f;
    float m_top = 0.0f;
    float m_left = 0.0f;
    float m_bottom = 0.0f;
    float m_right = 0.0f;
};

// A bar gauge: the foreground is stretched over the bar rectangle from the
// origin (a fraction of the bar's width, 0 at its left) to the value. The
// value is brought into [0, 1] when drawn and kept so; a value that is not a
// number counts as 0.
class PowerGuage : public Guage {
public:
    PowerGuage();
    ~PowerGuage() override;

    void Draw() override;
    // The gauge record, then the bar rectangle at full.
    bool Load(File* file) override;

private:
    float m_barTop = 0.0f;
    float m_barLeft = 0.0f;
    float m_barBottom = 0.0f;
    float m_barRight = 0.0f;
    Colour m_barColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_origin = 0.0f;
};

}
