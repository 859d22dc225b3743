#pragma once
// What the scene-graph fuzz targets share: a rendering back end that does
// nothing, and a temporary data folder that is File's root, holding a small
// texture, a leaf and composites for the fuzzed files to name. The engine's
// error log cannot be written there (its save folder would lie under a
// plain file), so reports cost no disk.
#include "foundation/files/File.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLImpl.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tovu {

class NullGL : public TovuGLImpl {
public:
    void Viewport(int, int, int, int) override {}
    void Init() override {}
    void InitFrame(float, float, float) override {}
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

    WriteData("t.bmp", TinyBmp());
    WriteData("t_a.bmp", TinyBmp());
    WriteData("t.leaf", "// File version\n12\n1\nt.bmp\n0\n1\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n1\n1\n0\n0\n1\n0\n1\n1\n");
    WriteData("c.comp", "// File version\n11\n2\nt.leaf\n0\n0\n0\n0\n0\n0\nt.leaf\n1\n0\n0\n0\n90\n0\n");
    WriteData("self.comp", "// File version\n11\n1\nself.comp\n0\n0\n0\n0\n0\n0\n");
}

}
}
