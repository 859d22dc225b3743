#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/characters/CharacterMd2MultiSkin.h"

namespace Tovu {

// Two skins swapped by frame, for blinking eyes: skin 0 at frames 8 and 15,
// skin 1 at every other frame.
class CharacterMd2Chicken : public CharacterMd2MultiSkin {
public:
    CharacterMd2Chicken();
    CharacterMd2Chicken(const CharacterMd2Chicken& other);
    ~CharacterMd2Chicken() override;

    SharedPtr<Character> Clone() const override;
    void BindSkin() const override;
    void CreateSkinBindings() override;
};

}
