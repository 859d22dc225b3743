/*
 * Loads textures on demand and keeps one for each pair of picture and alpha file names.
 * GetFromFile reads such a pair from an open file and passes it to Get; SaveTexture writes the
 * pair back. The map owns the textures and callers get bare pointers, so Remove, Clear and
 * ReleaseTextures leave those dangling unless their holders drop them first.
 */
#include "scene/textures/SingleTextureServer.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/core/Singleton.h"
#include "scene/textures/Texture.h"

namespace Tovu {

SingleTextureServer::SingleTextureServer() = default;

SingleTextureServer::~SingleTextureServer()
{
    Clear();
}

Texture* SingleTextureServer::Get(const std::string& fileName, const std::string& alphaFileName)
{
    // The same picture with another alpha file is a separate entry; without alpha the key ends in
    // "@".
    const std::string key = fileName + "@" + alphaFileName;
    auto found = m_textures.find(key);
    if (found != m_textures.end())
        return found->second.get();

    auto texture = std::make_unique<Texture>();
    texture->SetFileName(fileName);
    texture->SetAlphaFileName(alphaFileName);
    // A texture enters the map only after every step has worked, so a failed one is destroyed here
    // and tried afresh by the next Get.
    if (!texture->Load(fileName))
        return nullptr;
    texture->SwapRedBlue();
    if (!alphaFileName.empty()) {
        texture->AddAlpha(255);
        if (!AddAlphaFromFile(texture.get(), alphaFileName))
            return nullptr;
    }
    // Taken before the move empties the unique_ptr; the object itself stays where it is.
    Texture* result = texture.get();
    m_textures[key] = std::move(texture);
    return result;
}

Texture* SingleTextureServer::GetFromFile(File& file)
{
    std::string fileName;
    if (!file.GetDataLine(fileName)) {
        file.ReportError("Expected texture filename.");
        return nullptr;
    }
    std::string alphaFileName;
    // Files below version 3 have no alpha flag, so reading one would swallow the data that
    // follows.
    if (file.GetVersion() >= 3) {
        int hasAlpha = 0;
        if (!file.GetInteger(hasAlpha)) {
            file.ReportError("Expected alpha layer flag.");
            return nullptr;
        }
        if (hasAlpha != 0 && !file.GetDataLine(alphaFileName)) {
            file.ReportError("Expected alpha layer filename.");
            return nullptr;
        }
    }
    return Get(fileName, alphaFileName);
}

bool SingleTextureServer::SaveTexture(File& file, const Texture* texture)
{
    if (!texture)
        return false;
    file.WriteComment("// Texture file name");
    file.Write(texture->GetFileName());
    const bool hasAlpha = !texture->GetAlphaFileName().empty();
    file.WriteComment("// Use alpha layer (1) or no alpha layer (0)");
    // The flag is written even when it is 0, which matches what GetFromFile reads from version 3
    // on.
    file.WriteInteger(hasAlpha ? 1 : 0);
    if (hasAlpha) {
        file.WriteComment("// Alpha layer filename");
        file.Write(texture->GetAlphaFileName());
    }
    return true;
}

bool SingleTextureServer::AddAlphaFromFile(Texture* texture, const std::string& alphaFileName)
{
    // The alpha image keeps its blue, green, red order: the mean of the three
    // bytes is the same either way.
    Texture alpha;
    if (!alpha.Load(alphaFileName))
        return false;
    // The sizes must match before AlphaFromImage combines the two images.
    if (!alpha.SameSize(*texture)) {
        ReportError("Bad texture: alpha file is wrong size: " + alphaFileName);
        return false;
    }
    return texture->AlphaFromImage(alpha);
}

void SingleTextureServer::Remove(Texture* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            // Erasing destroys the texture and invalidates the iterator, so the loop must end
            // here.
            m_textures.erase(it);
            return;
        }
    }
}

void SingleTextureServer::Clear()
{
    m_textures.clear();
}

void SingleTextureServer::ReleaseTextures()
{
    // Nothing needs releasing if the server was never made, so Instance is not called then.
    if (Singleton<SingleTextureServer>::Exists())
        Singleton<SingleTextureServer>::Instance()->Clear();
}

}
