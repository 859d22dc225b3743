// Reading one large text data file (100,000 value lines and their comments)
// through File from each back end: a plain file, a memory buffer, and an
// archive member served from disk and from memory.
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Tovu {
namespace {

// BenchData writes and ReadAll reads by this count and by the same i % 3 pattern, so the two loops
// must change together.
constexpr int kValueLines = 100000;

// The data file on disk and packed into an archive, made once in a
// temporary folder that is removed at exit.
class BenchData {
public:
    BenchData()
    {
        // mkdtemp replaces the six X characters in place, so the path is kept in a writable
        // string, which holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern + "/";
        m_text = "// File version\n11\n\n";
        for (int i = 0; i < kValueLines; ++i) {
            if (i % 3 == 0)
                m_text += "// Value " + std::to_string(i) + "\n";
            // Three kinds of value take turns: 3 is written as "3" under its comment "// Value 3",
            // 4 as "4.250000" and 5 as "solid_5.comp".
            switch (i % 3) {
            case 0: m_text += std::to_string(i) + "\n"; break;
            case 1: m_text += std::to_string(i) + ".250000\n"; break;
            default: m_text += "solid_" + std::to_string(i) + ".comp\n"; break;
            }
        }
        // The unnamed stream closes at the end of the statement, so the text is flushed to disk
        // before AddFile is given the file below.
        std::ofstream(m_dir + "big.txt", std::ios::binary) << m_text;
        std::ofstream(m_dir + "other.txt", std::ios::binary) << "1\n2\n";
        const std::string start = std::filesystem::current_path().string();
        // Relative names resolve against the working folder, so moving there puts bench.glue
        // beside the two files and lets big.txt be added under the bare name that the benchmarks
        // open.
        std::filesystem::current_path(m_dir);
        GlueFile writer;
        if (!writer.CreateGlueFile("bench.glue") || !writer.AddFile("other.txt") || !writer.AddFile("big.txt"))
            std::abort();
        std::filesystem::current_path(start);
        File::SetRoot(m_dir, "/");
    }
    ~BenchData()
    {
        // With an error code a failed removal is ignored rather than thrown; an exception leaving
        // a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_dir;
    std::string m_text;
};

const BenchData& Data()
{
    static BenchData s_data;
    return s_data;
}

// Reads every value the way loaders do: integers, floats and strings.
void ReadAll(File& file, benchmark::State& state)
{
    int integer = 0;
    float number = 0.0f;
    std::string text;
    for (int i = 0; i < kValueLines; ++i) {
        bool isOk = true;
        switch (i % 3) {
        case 0: isOk = file.GetInteger(integer); break;
        case 1: isOk = file.GetFloat(number); break;
        default: isOk = file.GetDataLine(text); break;
        }
        if (!isOk) {
            state.SkipWithError("data file ended early");
            return;
        }
    }
    benchmark::DoNotOptimize(integer);
    benchmark::DoNotOptimize(number);
}

void BM_ReadPlainFile(benchmark::State& state)
{
    // Called for its effect: the files and the root must be in place before the loop opens
    // big.txt, and making them here keeps that work out of the timing.
    Data();
    FileImplGlue::OpenGlueFile("none.glue");  // no archive: plain files
    for (auto _ : state) {
        File file(true, File::kImplGlue);
        if (!file.OpenRead("big.txt")) {
            state.SkipWithError("cannot open big.txt");
            return;
        }
        ReadAll(file, state);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().Text().size()));
}

void BM_ReadMemoryFile(benchmark::State& state)
{
    for (auto _ : state) {
        File file(true, File::kImplMemory);
        // The unchecked cast relies on kImplMemory being chosen just above. The text is set before
        // OpenRead, and both steps are timed along with the reading.
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(Data().Text());
        file.OpenRead("big.txt", false, false);
        ReadAll(file, state);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().Text().size()));
}

void ReadFromArchive(benchmark::State& state, SharedPtr<GlueFile> archive)
{
    Data();
    // Opened once before the loop, so the time covers opening and reading the member but not
    // opening the archive.
    if (!FileImplGlue::OpenGlueFile("bench.glue", archive)) {
        state.SkipWithError("cannot open bench.glue");
        return;
    }
    for (auto _ : state) {
        File file(true, File::kImplGlue);
        if (!file.OpenRead("big.txt")) {
            state.SkipWithError("cannot open big.txt in the archive");
            return;
        }
        ReadAll(file, state);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().Text().size()));
    // The archive was opened through a static call and would outlast this function, so a name that
    // BenchData never makes is opened in its place, as BM_ReadPlainFile does.
    FileImplGlue::OpenGlueFile("none.glue");
}

void BM_ReadArchiveOnDisk(benchmark::State& state)
{
    ReadFromArchive(state, SharedPtr<GlueFile>(new GlueFile));
}

void BM_ReadArchiveInMemory(benchmark::State& state)
{
    ReadFromArchive(state, SharedPtr<GlueFile>(new GlueFileMem));
}

BENCHMARK(BM_ReadPlainFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemoryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchiveOnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchiveInMemory)->Unit(benchmark::kMillisecond);

}
}
