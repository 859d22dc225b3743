#pragma once
// What the scene-graph fuzz targets share: a rendering back end that does
// nothing, and a temporary data folder that is File's root, holding a small
// texture, a leaf and composites for the fuzzed files to name. The engine's
// error log cannot be written there (its save folder would lie under a
// plain file), so reports cost no disk. A target may also serve the data
// files from a glue archive in memory, with files of its input's own among
// the shared ones.
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLImpl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class NullGL : public TovuGLImpl {
public:
    void Viewport(int, int, int, int) override {}
    void Init() override {}
    void InitFrame(float, float, float) override {}
    void ClearRect(int, int, int, int, float, float, float) override {}
    void SetPerspectiveProjection(float, float) override {}
    void LookAt(float, float, float, float, float, float, float, float, float) override {}
    void SetColour(float, float, float, float) override {}
    void DrawLine(const VertexBase&, const VertexBase&) override {}
    void DrawQuad(const TovuGL::Vert*) override {}
    void DrawTriList(const std::vector<TovuGL::Tri>&) override {}
    void SetMatrixMode(int) override {}
    void SetIdentity() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translate(float, float, float) override {}
    void Scale(float, float, float) override {}
    void RotateX(float) override {}
    void RotateY(float) override {}
    void RotateZ(float) override {}
    // The identity, so that the frustum built from it is a regular one.
    void GetMatrix(int, float* m) override
    {
        for (int i = 0; i < 16; ++i)
            m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    void PushAttrib(unsigned) override {}
    void PopAttrib() override {}
    void Enable(unsigned) override {}
    void Disable(unsigned) override {}
    void SetAlphaBlend() override {}
    void SetDepthMask(bool) override {}
    void DestroyTexture(const unsigned*) override {}
    void CreateTexture(unsigned* id, bool, bool, int, int, const unsigned char*) override { *id = 1; }
    void UseTexture(unsigned) override {}
    void SetTextureMode(int) override {}
    VertexBase MouseToWorld(int, int) override { return VertexBase(); }
    void GetScreenshot(unsigned char*, int, int) override {}
    void DrawLighting(const VertexBase&, const VertexBase&, const VertexBase&, const VertexBase&,
                      const VertexBase&) override
    {
    }
};

namespace fuzz {

inline std::string& DataDir()
{
    static std::string s_dir;
    return s_dir;
}

inline void RemoveDataDir()
{
    std::error_code error;
    std::filesystem::remove_all(DataDir(), error);
}

inline void WriteData(const std::string& name, const std::string& bytes)
{
    std::ofstream(DataDir() + name, std::ios::binary) << bytes;
}

// A 2 by 2 grey 24-bit BMP.
inline std::string TinyBmp()
{
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.push_back(char(uint8_t(value >> (8 * i))));
    };
    put(54 + 16, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(2, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(16, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int row = 0; row < 2; ++row)
        bmp += std::string(6, char(128)) + std::string(2, '\0');
    return bmp;
}

// A data file's name and bytes.
using DataMember = std::pair<std::string, std::string>;

// The files every target may name: a texture and its alpha picture, a leaf,
// a composite of two leaves and a composite that names itself.
inline std::vector<DataMember> SharedDataFiles()
{
    return {
        {"t.bmp", TinyBmp()},
        {"t_a.bmp", TinyBmp()},
        {"t.leaf", "// File version\n12\n1\nt.bmp\n0\n1\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n1\n1\n0\n0\n1\n0\n1\n1\n"},
        {"c.comp", "// File version\n11\n2\nt.leaf\n0\n0\n0\n0\n0\n0\nt.leaf\n1\n0\n0\n0\n90\n0\n"},
        {"self.comp", "// File version\n11\n1\nself.comp\n0\n0\n0\n0\n0\n0\n"},
    };
}

// Makes the folder and the renderer once per process.
inline void SetUpSceneFuzzing()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tovu-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    DataDir() = pattern + "/";
    std::atexit(&RemoveDataDir);
    WriteData("no-save-folder", "");
    setenv("XDG_DATA_HOME", (DataDir() + "no-save-folder").c_str(), 1);
    File::SetRoot(DataDir(), "/");
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new NullGL));
    for (const DataMember& file : SharedDataFiles())
        WriteData(file.first, file.second);
}

// A glue archive whose bytes are held in memory from the start: what the
// game's archive reader sees, without a disk file.
class GlueFileBytes : public GlueFile {
public:
    explicit GlueFileBytes(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool OpenGlueFile(const std::string& archiveName, bool readOnly) override
    {
        Clear();
        m_position = 0;
        if (!readOnly)
            return false;
        m_name = archiveName;
        m_archiveSize = static_cast<uint32_t>(m_bytes.size());
        if (!ReadDirectory()) {
            Clear();
            return false;
        }
        return true;
    }
    uint32_t GetSeekPos() override { return m_position; }
    void SetSeekPos(uint32_t position) override { m_position = position; }
    int32_t GetBinary(int32_t length, unsigned char* buffer) override
    {
        const int32_t count = GetBinaryAt(m_position, length, buffer);
        m_position += static_cast<uint32_t>(count);
        return count;
    }
    int32_t GetBinaryAt(uint32_t position, int32_t length, unsigned char* buffer) override
    {
        if (length <= 0 || position >= m_bytes.size())
            return 0;
        const size_t count = std::min<size_t>(static_cast<size_t>(length), m_bytes.size() - position);
        std::memcpy(buffer, m_bytes.data() + position, count);
        return static_cast<int32_t>(count);
    }
    ByteBuffer GetBuffer(uint32_t position, uint32_t length) override
    {
        ByteBuffer buffer;
        if (position <= m_bytes.size() && length <= m_bytes.size() - position)
            buffer.SetData(reinterpret_cast<unsigned char*>(m_bytes.data()) + position);
        return buffer;
    }

private:
    std::string m_bytes;
    uint32_t m_position = 0;
};

// From now on the glue kind of File reads members of an archive in memory
// holding the given files and then the shared ones; a later member wins
// over an earlier one of the same name, so the shared files stay as they
// are. False when the archive does not open (a name too long for one).
inline bool ServeFromMemory(const std::vector<DataMember>& files)
{
    std::vector<DataMember> members = files;
    for (const DataMember& file : SharedDataFiles())
        members.push_back(file);
    auto u32 = [](size_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char(uint8_t(value >> shift)));
        return bytes;
    };
    std::string data;
    std::string directory;
    for (const DataMember& member : members) {
        data += member.second;
        directory += u32(member.first.size()) + member.first + u32(member.second.size());
    }
    const std::string archive = u32(members.size()) + u32(8 + data.size()) + data + directory;
    return FileImplGlue::OpenGlueFile("fuzz.glue", SharedPtr<GlueFile>(new GlueFileBytes(archive)));
}

}
}
