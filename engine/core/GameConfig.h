#pragma once

namespace Tovu {

// Installs the built-in default of every game-configuration key into the
// engine, replacing values stored before. Start-up calls it once, before
// "./game.cfg" is read over the defaults.
void SetGameConfigDefaults();

// A configuration number used as a whole count or size: truncated towards
// zero; a value beyond the int range, or not a number, is 0. The values
// come from a text file, so none may reach the conversion unchecked.
int TruncateToInt(float value);

}
