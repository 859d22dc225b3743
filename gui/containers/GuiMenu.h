#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiComposite.h"

namespace Tovu {

class File;
class Font;

// A composite of buttons made from a list of item texts by its button
// creator and stacked in a column from its top, in order; its size is the
// widest button by the column's height. Give it the creator and the font
// before loading.
//
// Its record: the number of items, then one line per item with its text
// (localised).
class GuiMenu : public GuiComposite {
public:
    GuiMenu();
    ~GuiMenu() override;

    bool Load(File* file) override;

    void SetButtonCreator(SharedPtr<ButtonCreator> creator) { m_buttonCreator = creator; }
    // The font belongs to the font manager.
    void SetFont(Font* font) { m_font = font; }

private:
    SharedPtr<ButtonCreator> m_buttonCreator;
    Font* m_font = nullptr;
};

}
