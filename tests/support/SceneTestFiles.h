#pragma once
#include "foundation/files/File.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGL.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TovuGLRecorder.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {

struct Bgr {
    uint8_t b, g, r;
};

// The bytes of an uncompressed 24-bit BMP: rows bottom first, blue, green,
// red, each row padded to four bytes. pixel(x, y) counts y from the bottom.
inline std::string BmpBytes(int width, int height, const std::function<Bgr(int x, int y)>& pixel)
{
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char(uint8_t(value >> (8 * i))));
    };
    const uint32_t rowSize = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowSize * uint32_t(height);
    std::string out = "BM";
    put(out, 54 + dataSize, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, uint32_t(width), 4);
    put(out, uint32_t(height), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, dataSize, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgr c = pixel(x, y);
            out.push_back(char(c.b));
            out.push_back(char(c.g));
            out.push_back(char(c.r));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowSize; ++pad)
            out.push_back(0);
    }
    return out;
}

inline std::string SolidBmp(int width, int height, Bgr colour)
{
    return BmpBytes(width, height, [colour](int, int) { return colour; });
}

// A temporary folder that is File's root and XDG_DATA_HOME for one test,
// with a recording rendering back end installed.
class SceneFiles {
public:
    SceneFiles() : m_root(m_dir.Path()), m_saveDir(m_dir.Path()), m_recorder(new TovuGLRecorder)
    {
        TovuGL::SetImpl(m_recorder);
        TovuGL::Init();
    }

    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }
    TovuGLRecorder& Recorder() const { return *m_recorder; }
    // How many calls the recorder logged that begin with the text.
    int CountCalls(const std::string& start) const
    {
        int count = 0;
        for (const std::string& call : m_recorder->Calls())
            count += call.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    // A font sheet "blocks.bmp" of 16 by 1 opaque white cells of 16 pixels
    // (the codes 64 to 79, so every glyph is a full square), and a widths
    // file "blocks-widths.txt" with the given lines after its ignored first
    // line. Answers the font record that names them.
    std::string WriteBlockFont(const std::string& widthLines, float size = 1.0f) const
    {
        Write("blocks.bmp", SolidBmp(256, 16, {255, 255, 255}));
        Write("blocks_a.bmp", SolidBmp(256, 16, {255, 255, 255}));
        Write("blocks-widths.txt", "blocks\n" + widthLines);
        return std::to_string(size) + "\nblocks.bmp\nblocks_a.bmp\n16\n1\n64\nblocks-widths.txt\n";
    }

private:
    TestTempDir m_dir;
    ScopedFileRoot m_root;
    ScopedSaveDir m_saveDir;
    SharedPtr<TovuGLRecorder> m_recorder;
};

}
