#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>

namespace Tovu {

class File;
class Texture;

// How a leaf's texture is applied: which texture is bound, the renderer's
// texture mode, and whether the leaf's vertices carry u, v in the file. One
// of five kinds, chosen by the method flag of a leaf file (see
// CreateTextureMethod). The texture is owned by the texture server; the
// method keeps the names of its texture reference as well, so that it can
// be written back without the image.
class TextureMethod : public Shareable {
public:
    ~TextureMethod() override;

    // Reads the method's data that follows the method flag; false after a
    // message.
    virtual bool Load(File& file) = 0;
    // Sets the renderer's texture mode before the triangles are drawn; the
    // base leaves the current mode.
    virtual void ApplyMode() {}
    virtual bool UsesTexCoords() const { return false; }
    // The method flag of a leaf file, 1 to 5.
    virtual int GetFlag() const = 0;
    // Writes the flag's data as Load reads it from a file of the version.
    virtual bool Save(File& file, int version) const = 0;

    // Binds the texture when there is one.
    void Bind() const;
    Texture* GetTexture() const { return m_texture; }
    // The texture reference as named in the file ("" for no alpha image).
    const std::string& GetTextureName() const { return m_textureName; }
    const std::string& GetAlphaName() const { return m_alphaName; }
    // Names the texture for writing, without loading it.
    void SetTextureNames(const std::string& textureName, const std::string& alphaName);

protected:
    // Reads a texture reference through the texture server and uploads the
    // texture with the binding kind. False when the server has no texture.
    bool LoadTexture(File& file, int bindingKind);
    // Writes the texture reference: the name and, from version 3, the alpha
    // flag and the alpha name.
    bool SaveTexture(File& file, int version) const;

    Texture* m_texture = nullptr;
    std::string m_textureName;
    std::string m_alphaName;
};

// Flag 1: the texture with the vertices' own coordinates.
class TexMethodRegular : public TextureMethod {
public:
    bool Load(File& file) override;
    void ApplyMode() override;
    bool UsesTexCoords() const override { return true; }
    int GetFlag() const override { return 1; }
    bool Save(File& file, int version) const override;
};

// Flag 2: a texture whose coordinates are generated from two planes. The
// planes are read and kept; drawing does not use them.
class TexMethodAuto : public TextureMethod {
public:
    // Files before this version cannot hold the planes.
    static constexpr int kFirstVersion = 6;

    bool Load(File& file) override;
    int GetFlag() const override { return 2; }
    bool Save(File& file, int version) const override;

    // a, b, c, d of the s plane, then of the t plane.
    const float* GetPlanes() const { return m_planes; }
    void SetPlanes(const float planes[8]);

private:
    float m_planes[8] = {1, 0, 0, 0, 0, 1, 0, 0};
};

// Flag 3: an environment map, drawn in the sphere-map texture mode.
class TexMethodEnv : public TextureMethod {
public:
    bool Load(File& file) override;
    void ApplyMode() override;
    int GetFlag() const override { return 3; }
    bool Save(File& file, int version) const override;
};

// Flag 4: no texture; the leaf draws with whatever texture and mode are
// current.
class TexMethodNull : public TextureMethod {
public:
    bool Load(File& file) override;
    int GetFlag() const override { return 4; }
    bool Save(File& file, int version) const override;
};

// Flag 5: as flag 1. The renderer always repeats textures, so there is no
// clamping to do.
class TexMethodRegularClamp : public TexMethodRegular {
public:
    int GetFlag() const override { return 5; }
};

// Reads the method flag and makes the method of that kind, with no texture
// yet; null after "Expected leaf texture method flag." or "Bad leaf texture
// method flag.".
SharedPtr<TextureMethod> CreateTextureMethod(File& file);
// The method of a flag, 1 to 5; null for any other.
SharedPtr<TextureMethod> MakeTextureMethod(int flag);

}
