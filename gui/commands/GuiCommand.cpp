/*
 * Gives commands an Undo that does nothing unless overridden.
 */
#include "gui/commands/GuiCommand.h"

namespace Tovu {

GuiCommand::GuiCommand() = default;

GuiCommand::~GuiCommand() = default;

void GuiCommand::Undo()
{
}

}
