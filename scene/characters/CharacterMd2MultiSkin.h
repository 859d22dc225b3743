#pragma once
#include "scene/characters/CharacterMd2.h"

#include <cstddef>
#include <vector>

namespace Tovu {

class File;
class Texture;

// An MD2 character dressed in a list of skin textures; the kinds below
// choose which skin each frame binds. A skin the list lacks binds no
// texture (renderer id 0) rather than reaching past the list.
class CharacterMd2MultiSkin : public CharacterMd2 {
public:
    CharacterMd2MultiSkin();
    CharacterMd2MultiSkin(const CharacterMd2MultiSkin& other);
    ~CharacterMd2MultiSkin() override;

    // The mesh name, then the number of skins and one texture reference
    // record per skin; the skins the class draws are uploaded afterwards.
    bool Load(File& file) override;

    // Replaces the skin list, then uploads the skins the class draws.
    void SetSkins(const std::vector<Texture*>& skins);
    const std::vector<Texture*>& GetSkins() const { return m_skins; }

    // Uploads the skins the class draws (Texture::CreateBinding, kind 0).
    virtual void CreateSkinBindings() = 0;

protected:
    // Binds skin i, or no texture when the list has no such skin.
    void BindSkinOrNone(size_t i) const;
    // Uploads skin i when the list has it.
    void CreateSkinBinding(size_t i);

    std::vector<Texture*> m_skins;  // owned by the texture server
};

}
