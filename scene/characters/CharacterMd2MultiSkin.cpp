/*
 * Reads and holds the skin list of an MD2 character and guards each access to it by index. Loading
 * or replacing the list ends in the subclass's upload hook, and at draw time the subclass asks for
 * a skin by number.
 */
#include "scene/characters/CharacterMd2MultiSkin.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

namespace Tovu {

CharacterMd2MultiSkin::CharacterMd2MultiSkin() = default;

CharacterMd2MultiSkin::CharacterMd2MultiSkin(const CharacterMd2MultiSkin& other) = default;

CharacterMd2MultiSkin::~CharacterMd2MultiSkin() = default;

bool CharacterMd2MultiSkin::Load(File& file)
{
    // The mesh name comes first in the record, so the base has to read it before the skin count.
    if (!CharacterMd2::Load(file))
        return false;
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of skins.");
        return false;
    }
    // Each skin reads at least a line, so the file bounds the loop; the list
    // grows as skins arrive rather than trusting the count.
    m_skins.clear();
    SingleTextureServer* server = Singleton<SingleTextureServer>::Instance();
    for (int i = 0; i < count; ++i) {
        Texture* skin = server->GetFromFile(file);
        if (!skin) {
            file.ReportError("Failed to load skin.");
            return false;
        }
        m_skins.push_back(skin);
    }
    // With a list of one skin, a blinking character uploads skin 0 here and passes over skin 1.
    CreateSkinBindings();
    return true;
}

void CharacterMd2MultiSkin::SetSkins(const std::vector<Texture*>& skins)
{
    m_skins = skins;
    CreateSkinBindings();
}

void CharacterMd2MultiSkin::BindSkinOrNone(size_t i) const
{
    // Binding 0 explicitly matters: otherwise the mesh would be drawn with whatever texture was
    // bound last.
    if (i < m_skins.size() && m_skins[i])
        m_skins[i]->Bind();
    else
        TovuGL::UseTexture(0);
}

void CharacterMd2MultiSkin::CreateSkinBinding(size_t i)
{
    if (i < m_skins.size() && m_skins[i])
        m_skins[i]->CreateBinding(0);
}

}
