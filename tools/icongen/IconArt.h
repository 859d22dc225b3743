#pragma once
#include <cstdint>
#include <vector>

namespace Tovu {
namespace IconGen {

// The game's icon at size by size pixels, as rows of red, green, blue and
// alpha bytes, top row first: a spotted egg on a plate in the mascot's
// pinks, a red heart before it, the plate's corners clear. The same size
// always gives the same bytes.
std::vector<uint8_t> DrawIcon(int size);

}
}
