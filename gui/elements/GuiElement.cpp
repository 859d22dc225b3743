#include "gui/elements/GuiElement.h"

namespace Tovu {

GuiElement::~GuiElement() = default;

}
