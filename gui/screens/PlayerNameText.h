#pragma once
#include <string>

namespace Tovu {

// Texts of the player-name screens. The string table is data, and names come
// from players, so neither is ever used as a printf format: a placeholder is
// replaced as text, and any other '%' stays as it stands.

// The text with its first "%s" replaced by the name; unchanged without one.
std::string FillNamePlaceholder(const std::string& text, const std::string& name);
// The text with its first "%d" replaced by the number in decimal; unchanged
// without one.
std::string FillNumberPlaceholder(const std::string& text, int number);
// A typed name as the roster keeps it: without the spaces, CRs and LFs
// around it, in lower case. Empty when nothing else was typed.
std::string CleanPlayerName(const std::string& text);

// The click of a key press on a name screen: config "gui_element_click_wav"
// (read once) at full volume.
void PlayKeyClick();

}
