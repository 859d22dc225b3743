/*
 * Decides which texture a leaf binds and how its texture coordinates come about. A leaf file's
 * flag picks the class through CreateTextureMethod, and that object's Load then reads the data
 * belonging to it. When drawing, Bind selects the texture and ApplyMode sets the renderer's
 * texture mode. Names are kept beside the texture so that Save can write the reference back
 * without asking the texture.
 */
#include "scene/leaves/TextureMethod.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

namespace Tovu {

namespace {

// Binding kinds of Texture::CreateBinding.
constexpr int kBindRegular = 0;
constexpr int kBindGenerated = 1;
constexpr int kBindEnvironment = 2;

// Texture modes of the renderer.
constexpr int kModeOwnCoords = 0;
constexpr int kModeSphereMap = 1;

// Files from this version on carry the alpha part of a texture reference.
constexpr int kAlphaVersion = 3;

}

TextureMethod::~TextureMethod() = default;

void TextureMethod::Bind() const
{
    // With no texture the binding is left as it was, so whatever was bound before stays bound.
    if (m_texture)
        m_texture->Bind();
}

void TextureMethod::SetTextureNames(const std::string& textureName, const std::string& alphaName)
{
    // Changes only the names that SaveTexture writes; the texture that Bind uses stays the same.
    m_textureName = textureName;
    m_alphaName = alphaName;
}

bool TextureMethod::LoadTexture(File& file, int bindingKind)
{
    // GetFromFile takes the texture reference out of the file, so the file then stands at whatever
    // follows it.
    m_texture = Singleton<SingleTextureServer>::Instance()->GetFromFile(file);
    if (!m_texture)
        return false;
    m_textureName = m_texture->GetFileName();
    m_alphaName = m_texture->GetAlphaFileName();
    m_texture->CreateBinding(bindingKind);
    return true;
}

bool TextureMethod::SaveTexture(File& file, int version) const
{
    bool isWritten = file.WriteComment("// Texture file name") && file.Write(m_textureName);
    // A version 2 file ends the reference after the texture name; from version 3 the alpha flag
    // follows, and the alpha name only when that flag is 1.
    if (version < kAlphaVersion)
        return isWritten;
    const bool hasAlpha = !m_alphaName.empty();
    isWritten = isWritten && file.WriteComment("// Use alpha layer (1) or no alpha layer (0)") &&
                file.WriteInteger(hasAlpha ? 1 : 0);
    if (hasAlpha)
        isWritten = isWritten && file.WriteComment("// Alpha layer filename") && file.Write(m_alphaName);
    return isWritten;
}

bool TexMethodRegular::Load(File& file)
{
    return LoadTexture(file, kBindRegular);
}

void TexMethodRegular::ApplyMode()
{
    // Set on each draw even though it is the plain mode, because a sphere-mapped leaf drawn
    // earlier may have left the other mode on.
    TovuGL::SetTextureMode(kModeOwnCoords);
}

bool TexMethodRegular::Save(File& file, int version) const
{
    return SaveTexture(file, version);
}

bool TexMethodAuto::Load(File& file)
{
    // The texture reference comes first even in files too old for the
    // planes, so its own messages come before ours.
    m_texture = Singleton<SingleTextureServer>::Instance()->GetFromFile(file);
    if (!m_texture)
        return false;
    m_textureName = m_texture->GetFileName();
    m_alphaName = m_texture->GetAlphaFileName();
    // The names and texture are already set at this point, but the false result makes
    // LeafData::Load give up on the whole leaf.
    if (file.GetVersion() < kFirstVersion) {
        file.ReportError("Old format auto texture.");
        return false;
    }
    // Read into a local array first, so that m_planes changes only when all eight numbers are
    // there: four for s, then four for t.
    float planes[8];
    for (float& value : planes) {
        if (!file.GetFloat(value)) {
            file.ReportError("Bad coefficients for texture coord generation.");
            return false;
        }
    }
    SetPlanes(planes);
    m_texture->CreateBinding(kBindGenerated);
    return true;
}

bool TexMethodAuto::Save(File& file, int version) const
{
    bool isWritten = SaveTexture(file, version);
    // Versions before kFirstVersion have no place for the planes, so only the texture reference is
    // written.
    if (version < kFirstVersion)
        return isWritten;
    isWritten = isWritten && file.WriteComment("// Texture generation planes: s a, b, c, d; t a, b, c, d");
    for (float value : m_planes)
        isWritten = isWritten && file.WriteFloat(value);
    return isWritten;
}

void TexMethodAuto::SetPlanes(const float planes[8])
{
    for (int i = 0; i < 8; ++i)
        m_planes[i] = planes[i];
}

bool TexMethodEnv::Load(File& file)
{
    return LoadTexture(file, kBindEnvironment);
}

void TexMethodEnv::ApplyMode()
{
    TovuGL::SetTextureMode(kModeSphereMap);
}

bool TexMethodEnv::Save(File& file, int version) const
{
    return SaveTexture(file, version);
}

bool TexMethodNull::Load(File&)
{
    // This method has no data after its flag. Nothing may be read here, or the normal flag that
    // comes next in the leaf file would be lost.
    return true;
}

bool TexMethodNull::Save(File&, int) const
{
    return true;
}

SharedPtr<TextureMethod> MakeTextureMethod(int flag)
{
    // The cases are the flag values stored in leaf files. Each must agree with what the class's
    // GetFlag returns, since LeafData::Save writes that value and a later load comes back through
    // here.
    switch (flag) {
    case 1:
        return SharedPtr<TextureMethod>(new TexMethodRegular);
    case 2:
        return SharedPtr<TextureMethod>(new TexMethodAuto);
    case 3:
        return SharedPtr<TextureMethod>(new TexMethodEnv);
    case 4:
        return SharedPtr<TextureMethod>(new TexMethodNull);
    case 5:
        return SharedPtr<TextureMethod>(new TexMethodRegularClamp);
    default:
        // An unknown flag gives null without a message; CreateTextureMethod adds the message for
        // files.
        return SharedPtr<TextureMethod>();
    }
}

SharedPtr<TextureMethod> CreateTextureMethod(File& file)
{
    int flag = 0;
    if (!file.GetInteger(flag)) {
        file.ReportError("Expected leaf texture method flag.");
        return SharedPtr<TextureMethod>();
    }
    // The object is made but still empty: the caller must call its Load next, while the file
    // stands just after the flag.
    SharedPtr<TextureMethod> method = MakeTextureMethod(flag);
    if (!method)
        file.ReportError("Bad leaf texture method flag.");
    return method;
}

}
