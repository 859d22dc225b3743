#pragma once
#include <map>
#include <memory>
#include <string>

namespace Tovu {

class File;
class Texture;

// The one source of textures (Singleton<SingleTextureServer>). Each image is
// loaded once, red and blue swapped so that cached textures hold red, green,
// blue, optionally given an alpha channel from the brightness of a second
// image, and cached under "file@alpha" ("file@" without alpha). The same
// image with and without an alpha file gives two textures.
//
// The server owns every texture it hands out; users keep the plain pointers
// until Clear or Remove. It never uploads: each user calls
// Texture::CreateBinding before drawing, and only the first call uploads.
//
// Main thread only.
class SingleTextureServer {
public:
    SingleTextureServer();
    virtual ~SingleTextureServer();
    SingleTextureServer(const SingleTextureServer&) = delete;
    SingleTextureServer& operator=(const SingleTextureServer&) = delete;

    // Null after a message when the image (or its alpha image) cannot be had;
    // nothing is cached then, so a later call tries again. "" for no alpha.
    Texture* Get(const std::string& fileName, const std::string& alphaFileName);
    // Reads a texture reference: the file name, then, in files of version 3
    // or more, an alpha flag and, after a non-zero flag, the alpha file name.
    Texture* GetFromFile(File& file);
    // Writes a texture reference with the alpha flag always present (so it
    // reads back with version 3 or more). False only for a null texture.
    bool SaveTexture(File& file, const Texture* texture);
    // Sets the texture's alpha from the brightness of the named image, which
    // must have the same size.
    bool AddAlphaFromFile(Texture* texture, const std::string& alphaFileName);
    // Deletes the texture when it is cached here; otherwise nothing.
    void Remove(Texture* texture);
    // Deletes every cached texture; the pointers handed out dangle from then
    // on, so their holders drop them first (FontManager::ForgetTextures).
    void Clear();

    // Deletes every cached texture while the graphics context still exists,
    // without making the server when there is none. The application shell
    // calls this, through the font manager's release (which first makes the
    // fonts drop their texture pointers), before it destroys the context:
    // the server's own deletion at program exit comes after the context is
    // gone.
    static void ReleaseTextures();

private:
    std::map<std::string, std::unique_ptr<Texture>> m_textures;
};

}
