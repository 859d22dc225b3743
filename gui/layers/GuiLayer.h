#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "scene/sprites/TexturedQuad.h"

#include <vector>

namespace Tovu {

// One drawable part of a GUI button, drawn over a rectangle in text cells.
class GuiLayer : public Shareable {
public:
    ~GuiLayer() override;
    virtual void Draw(float top, float left, float bottom, float right) = 0;
};

// A textured quad, copied in, stretched over the rectangle.
class GuiLayerTq : public GuiLayer {
public:
    explicit GuiLayerTq(const TexturedQuad& quad);
    void Draw(float top, float left, float bottom, float right) override;

private:
    TexturedQuad m_quad;
};

// Draws the layer it wraps; kinds of it change how.
class GuiLayerDecorator : public GuiLayer {
public:
    explicit GuiLayerDecorator(SharedPtr<GuiLayer> layer);
    // Nothing without a wrapped layer.
    void Draw(float top, float left, float bottom, float right) override;

private:
    SharedPtr<GuiLayer> m_layer;
};

// Draws the wrapped layer in each colour of a list in turn (multiplied by
// the current colour), moving on to the next colour, and from the last to
// the first, once the interval (seconds of frame time) has passed.
class GuiLayerColourList : public GuiLayerDecorator {
public:
    GuiLayerColourList(SharedPtr<GuiLayer> layer, const std::vector<Colour>& colours, float interval);
    // Without colours the wrapped layer is drawn plainly.
    void Draw(float top, float left, float bottom, float right) override;

    int GetColourIndex() const { return m_index; }

private:
    std::vector<Colour> m_colours;
    float m_interval;
    float m_elapsed = 0.0f;
    int m_index = 0;
};

}
