#pragma once
#include "tools/scenegen/Mesh.h"

namespace Tovu {
namespace SceneGen {

// The shop front in the zoo, a building 4 wide and 3 deep about its origin
// with its doorway, a porch, in the middle of the +z side: its solid walls,
// its roof, the awning and the sign board above the doorway with the word
// "shop" on it, the windows, the porch's floor and the dark of the shop
// seen through the open door.
Mesh ShopWalls();
Mesh ShopRoof();
Mesh ShopAwning();
Mesh ShopSignBoard();
Mesh ShopSignLetters();
Mesh ShopWindows();
Mesh ShopPorchFloor();
Mesh ShopInsideDark();

}
}
