#pragma once

namespace Tovu {

// Installs the built-in default of every game-configuration key into the
// engine, replacing values stored before. Start-up calls it once, before
// "./game.cfg" is read over the defaults.
void SetGameConfigDefaults();

}
