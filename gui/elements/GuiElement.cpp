#include "gui/GuiElement.h"

namespace Tovu {

GuiElement::~GuiElement() = default;

}
