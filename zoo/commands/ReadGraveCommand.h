#pragma once
#include "zoo/commands/PetCommand.h"
#include "zoo/player/InGameRef.h"

#include <string>

namespace Tovu {

class PetTakeable;

// HUD button "read" at a grave stone: the HUD's buttons are hidden and the
// grave's inscription shows in the tutorial box. The grave hands over its
// inscription with itself (it never changes once written); the grave is
// not owned, and once it has left the game the command does nothing.
class ReadGraveCommand : public PetCommand {
public:
    ReadGraveCommand(PetTakeable* grave, const std::string& inscription);
    ~ReadGraveCommand() override;

    bool Do() override;
    // The grave; null once it has left the game.
    PetTakeable* GetGrave() const { return m_grave.Get(); }

private:
    InGameRef<PetTakeable> m_grave;
    std::string m_inscription;
};

}
