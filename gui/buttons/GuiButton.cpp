/*
 * Draws a rectangle from stacked layers and reads it from a file. Load fills the stack through
 * AddLayer, then sets the size and place in the base element, from which Draw works out the edges
 * anew each time.
 */
#include "gui/buttons/GuiButton.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/TexturedQuad.h"
#include "gui/elements/GuiRecords.h"

namespace Tovu {

GuiButton::GuiButton() = default;

GuiButton::~GuiButton() = default;

void GuiButton::Draw()
{
    // Read once, at the first drawing of any button, and shared by them all; a later change of the
    // setting has no effect.
    static const float s_extra = Singleton<SingleEngine>::Instance()->GetConfigFloat("gui_button_extra");
    float top = 0.0f;
    float left = 0.0f;
    GetAbsPos(top, left);
    const float width = GetWidth();
    const float height = GetHeight();
    float rowGrowth = 0.0f;
    float columnGrowth = 0.0f;
    // Grown in proportion, so a wide button grows more across than down.
    if (IsMouseOver() && IsHighlight()) {
        rowGrowth = s_extra;
        // With an extra of 0.1, a button 4 wide and 1 high gains 0.4 at each side and 0.1 above
        // and below, giving 4.8 by 1.2: both 1.2 times larger. The height must not be 0.
        columnGrowth = s_extra * width / height;
    }
    // The growth goes only to the layers; the element's own size stays as it was.
    for (const SharedPtr<GuiLayer>& layer : m_layers)
        layer->Draw(top - rowGrowth, left - columnGrowth, top + height + rowGrowth, left + width + columnGrowth);
}

bool GuiButton::Load(File* file)
{
    int textures = 0;
    if (!file->GetInteger(textures)) {
        file->ReportError("Expected number of textures for GUI button.");
        return false;
    }
    for (int i = 0; i < textures; ++i) {
        TexturedQuad quad;
        if (!quad.LoadData(*file)) {
            file->ReportError("Failed to load GUI button texture.");
            return false;
        }
        // Added on top of the layers already there, since the list is not cleared first.
        AddLayer(SharedPtr<GuiLayer>(new GuiLayerTq(quad)));
    }
    float width = 0.0f;
    if (!GetGuiFloat(file, width)) {
        file->ReportError("Expected button width");
        return false;
    }
    float height = 0.0f;
    if (!GetGuiFloat(file, height)) {
        file->ReportError("Expected button height");
        return false;
    }
    float xpos = 0.0f;
    if (!GetGuiFloat(file, xpos)) {
        file->ReportError("Expected button xpos");
        return false;
    }
    float ypos = 0.0f;
    if (!GetGuiFloat(file, ypos)) {
        file->ReportError("Expected button ypos");
        return false;
    }
    SetSize(width, height);
    // The row goes first here, although the record gives the column first.
    SetLocalPos(ypos, xpos);
    return true;
}

void GuiButton::AddLayer(SharedPtr<GuiLayer> layer)
{
    // Null layers are dropped, which lets Draw use each entry without a test.
    if (layer)
        m_layers.push_back(layer);
}

}
