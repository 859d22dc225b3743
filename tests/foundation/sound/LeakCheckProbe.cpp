// Leaks blocks of ours through SDL or through FluidSynth on purpose, as
// a forgotten SDL_free of clipboard text or a synthesiser's settings never
// deleted would. The suite runs it under the leak check with the project's
// suppressions and expects a report: the suppressions must not hide leaks
// of our own made through those libraries.
#include <SDL.h>
#include <fluidsynth.h>

#include <cstdio>
#include <cstring>

namespace {

// Out of line, so that no pointer to the block stays in main's frame.
__attribute__((noinline)) void LeakThroughSdl()
{
    char* text = SDL_strdup("clipboard text nobody freed");
    std::printf("%zu bytes from SDL\n", std::strlen(text));
}

__attribute__((noinline)) void LeakThroughFluidSynth()
{
    fluid_settings_t* settings = new_fluid_settings();
    std::printf("settings from FluidSynth: %s\n", settings ? "made" : "none");
}

}

// The leak check scans the stack and the registers for anything that looks
// like a pointer: a stale copy of the last block's address left there can
// hide that one leak (it did once in a suite's run), but not the ones made
// before it, whose frames and registers were reused since.
constexpr int kLeaks = 4;

int main(int argc, char** argv)
{
    void (*leak)() = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "sdl") == 0)
        leak = LeakThroughSdl;
    else if (argc == 2 && std::strcmp(argv[1], "fluidsynth") == 0)
        leak = LeakThroughFluidSynth;
    else
        return 2;
    for (int i = 0; i < kLeaks; ++i)
        leak();
    return 0;
}
