#pragma once
#include "zoo/blocks/PetBlock.h"

namespace Tovu {

// A ramp: a plain block of its own name and price ("ramp").
class Ramp : public PetBlock {
public:
    static constexpr const char* kTypeName = "ramp";

    Ramp();
    ~Ramp() override;

    const char* GetTypeName() override { return kTypeName; }
};

// A fence: a block that takes no room in the box map, so that fences and
// gates stand next to or over one another and blocks may be put down over
// them ("pet-fence"). Positioning one counts statistic 3 of player 0.
class PetFence : public PetBlock {
public:
    static constexpr const char* kTypeName = "pet-fence";

    PetFence();
    ~PetFence() override;

    const char* GetTypeName() override { return kTypeName; }
    // All fences are activated together.
    std::string GetActivationType() override { return kTypeName; }
    void SetMoved() override;
    // Always empty.
    BoundingBox GetMapBox() override;
};

// A rock: a plain block of its own name and price ("pet-rock");
// positioning one counts statistic 5 of player 0.
class PetRock : public PetBlock {
public:
    static constexpr const char* kTypeName = "pet-rock";

    PetRock();
    ~PetRock() override;

    const char* GetTypeName() override { return kTypeName; }
    void SetMoved() override;
};

}
