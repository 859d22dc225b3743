#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/elements/GuiElement.h"
#include "gui/layers/GuiLayer.h"

#include <vector>

namespace Tovu {

class File;

// A rectangle drawn from a stack of layers, first to last, that grows a
// little while the mouse is over it (with the highlight flag set). A button
// without layers draws nothing but is hit-tested and clicked as any other.
//
// Its record: the number of textures, a textured-quad record for each (one
// GuiLayerTq each), then width, height, xpos (the column of the left edge)
// and ypos (the row of the top edge).
class GuiButton : public GuiElement {
public:
    GuiButton();
    ~GuiButton() override;

    void Draw() override;
    bool Load(File* file) override;

    void AddLayer(SharedPtr<GuiLayer> layer);
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }

private:
    std::vector<SharedPtr<GuiLayer>> m_layers;
};

}
