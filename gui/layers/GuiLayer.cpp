/*
 * Layers nest: a decorator passes its rectangle unchanged to the layer it wraps, and the colour
 * list sets a colour around that call.
 */
#include "gui/layers/GuiLayer.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

GuiLayer::~GuiLayer() = default;

GuiLayerTq::GuiLayerTq(const TexturedQuad& quad) : m_quad(quad)
{
}

void GuiLayerTq::Draw(float top, float left, float bottom, float right)
{
    m_quad.Draw(top, left, bottom, right);
}

GuiLayerDecorator::GuiLayerDecorator(SharedPtr<GuiLayer> layer) : m_layer(layer)
{
}

void GuiLayerDecorator::Draw(float top, float left, float bottom, float right)
{
    if (m_layer)
        m_layer->Draw(top, left, bottom, right);
}

GuiLayerColourList::GuiLayerColourList(SharedPtr<GuiLayer> layer, const std::vector<Colour>& colours,
                                       float interval)
    : GuiLayerDecorator(layer), m_colours(colours), m_interval(interval)
{
}

void GuiLayerColourList::Draw(float top, float left, float bottom, float right)
{
    // Also guards the code below, where an empty list would mean a remainder by zero and an index
    // into nothing.
    if (m_colours.empty()) {
        GuiLayerDecorator::Draw(top, left, bottom, right);
        return;
    }
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // Time is added per draw, so the cycle stands still while the layer is not drawn.
    m_elapsed += engine->GetDeltaTime();
    if (m_elapsed > m_interval) {
        m_index = (m_index + 1) % static_cast<int>(m_colours.size());
        // The excess is dropped: with interval 0.5 and frames of 0.2, the third draw reaches 0.6,
        // steps once and restarts from 0.
        m_elapsed = 0.0f;
    }
    const Colour& colour = m_colours[m_index];
    engine->PushColour(colour.R(), colour.G(), colour.B(), colour.A());
    GuiLayerDecorator::Draw(top, left, bottom, right);
    engine->PopColour();
}

}
