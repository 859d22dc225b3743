/*
 * Gives zoo commands a base whose Do reports nothing to undo.
 */
#include "zoo/commands/PetCommand.h"

namespace Tovu {

PetCommand::PetCommand() = default;

PetCommand::~PetCommand() = default;

bool PetCommand::Do()
{
    return false;
}

}
