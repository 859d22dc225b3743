/*
 * Shrinks one frame, encodes it once and writes the same bytes to each path, keeping a message for
 * every path that failed. Work runs on the worker thread or, through WorkHere, on the caller's,
 * and one failed path does not stop the others.
 */
#include "gameflow/screenshots/PictureWriteThread.h"
#include "foundation/files/FileImplStd.h"
#include "foundation/render/Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Tovu {

namespace {

// Empty on success, otherwise what failed.
std::string WriteWhole(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temporary = TemporaryPathFor(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return "Failed to save png: couldn't create " + path + ": " + std::strerror(errno);
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Noted at once, because the fclose below may change errno.
    int error = errno;
    const bool isClosed = std::fclose(file) == 0;
    if (isWritten && !isClosed)
        error = errno;
    if (!isWritten || !isClosed) {
        std::remove(temporary.c_str());
        return "Failed to save png: couldn't write " + path + ": " + std::strerror(error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied before the remove, which may set errno itself.
        error = errno;
        std::remove(temporary.c_str());
        return "Failed to save png: couldn't put " + path + " in place: " + std::strerror(error);
    }
    return std::string();
}

}

PictureWriteThread::PictureWriteThread(RgbImage frame, int factor, std::vector<std::string> paths)
    : m_frame(std::move(frame)), m_factor(factor), m_paths(std::move(paths))
{
}

void PictureWriteThread::Work()
{
    const RgbImage small = ShrinkImage(m_frame, m_factor);
    // The full frame is given up before encoding, as only the small copy is needed from here on.
    m_frame = RgbImage();
    std::vector<unsigned char> bytes;
    const bool isEncoded = EncodePng(small.width, small.height, small.rgb.data(), bytes);
    for (const std::string& path : m_paths) {
        std::string failure =
            isEncoded ? WriteWhole(path, bytes) : "Failed to save png: couldn't encode " + path;
        if (!failure.empty())
            m_failures.push_back(std::move(failure));
    }
    // Set last and with release order, so that a thread which reads true through IsDone also sees
    // the complete m_failures.
    m_isDone.store(true, std::memory_order_release);
}

}
