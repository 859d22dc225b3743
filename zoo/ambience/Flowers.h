#pragma once
#include "scene/leaves/SolidLeaf.h"

#include <array>

namespace Tovu {

// The 200 flat flowers (the leaf of config "pet-flower-leaf") scattered on
// the ground of the zoo: x and z from -20 up to 20 drawn with the C
// library's rand when loaded, 0.05 above the floor. A singleton; nothing
// of it collides or is saved.
class Flowers {
public:
    static constexpr int kNumFlowers = 200;

    // False at the first leaf that does not load (the loader reports it);
    // the flowers before it have their places.
    bool Load();
    void Update() {}
    // Blended, with depth writes off.
    void Draw();

    // i must be below kNumFlowers.
    const SolidLeaf& GetFlower(int i) const { return m_flowers[i]; }

private:
    std::array<SolidLeaf, kNumFlowers> m_flowers;
};

}
