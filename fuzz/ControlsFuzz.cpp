// Feeds arbitrary bytes to the readers of the player's controls. The first
// byte chooses: even, the rest is a demo script ("demo-script0.txt" under
// the data root), loaded into a demo style that then drives a keeper for
// two seconds of frames; every key frame kept must have come from the file,
// and the key frames saved again load back with the same buttons (unless
// their times add up past the float range). Odd, the
// rest is the key file "keymap.cfg" in a save folder of the fuzzer's own,
// loaded as player 0's key map; then every key is pressed and released: a
// key answers that it is bound exactly when it is, it calls only an action
// the file may bind, once on its press and once on its release, and the
// data root is as it was.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/controls/ControlStyle.h"
#include "world/controls/Keymap.h"
#include "zoo/controls/ControlStyleDemo.h"
#include "zoo/controls/PlayerKeymap.h"
#include "zoo/player/PetPlayer.h"
#include "fuzz/SceneFuzzSupport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Tovu;

// Counts the calls of each key-map action.
class CountingStyle : public ControlStyle {
public:
    void OnUp(bool) override { ++calls[Keymap::kUp]; }
    void OnDown(bool) override { ++calls[Keymap::kDown]; }
    void OnLeft(bool) override { ++calls[Keymap::kLeft]; }
    void OnRight(bool) override { ++calls[Keymap::kRight]; }
    void OnButton1(bool) override { ++calls[Keymap::kButton1]; }
    void OnButton2(bool) override { ++calls[Keymap::kButton2]; }
    void OnButton3(bool) override { ++calls[Keymap::kButton3]; }
    void OnButton4(bool) override { ++calls[Keymap::kButton4]; }
    void OnButton5(bool) override { ++calls[Keymap::kButton5]; }
    void OnButton6(bool) override { ++calls[Keymap::kButton6]; }
    void OnButton7(bool) override { ++calls[Keymap::kButton7]; }
    void OnButton8(bool) override { ++calls[Keymap::kButton8]; }

    std::array<int, Keymap::kActionCount> calls{};
};

PetPlayer* s_keeper = nullptr;
double s_time = 0;

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ScriptText(const std::vector<DemoKeyFrame>& keyFrames)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("again.txt", File::kCurrentVersion, false, false, true);
    out.WriteInteger(static_cast<int>(keyFrames.size()));
    float before = 0;
    for (DemoKeyFrame keyFrame : keyFrames) {
        const float absolute = keyFrame.time;
        keyFrame.time -= before;
        before = absolute;
        if (!std::isfinite(keyFrame.time))
            keyFrame.time = 0;
        if (!keyFrame.Save(&out))
            std::abort();
    }
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

void FuzzScript(const std::string& text)
{
    Write(fuzz::DataDir() + "demo-script0.txt", text);
    SharedPtr<ControlStyleDemo> style(new ControlStyleDemo);
    style->SetPlayer(s_keeper);
    style->Load("demo-script0.txt");
    // A key frame takes at least five lines of two bytes.
    const std::vector<DemoKeyFrame> keyFrames = style->GetKeyFrames();
    if (keyFrames.size() * 10 > text.size())
        std::abort();
    for (int frame = 0; frame < 50; ++frame) {
        s_time += 0.04;
        Singleton<SingleEngine>::Instance()->SetTime(s_time);
        style->Update();
        if (style->GetNextKeyFrame() < 0 || style->GetNextKeyFrame() > static_cast<int>(keyFrames.size()))
            std::abort();
    }
    // Times that add up past the float range cannot be written back.
    for (const DemoKeyFrame& keyFrame : keyFrames) {
        if (!std::isfinite(keyFrame.time))
            return;
    }
    Write(fuzz::DataDir() + "demo-script1.txt", ScriptText(keyFrames));
    ControlStyleDemo again;
    if (!again.Load("demo-script1.txt") || again.GetKeyFrames().size() != keyFrames.size())
        std::abort();
    for (size_t i = 0; i < keyFrames.size(); ++i) {
        if (again.GetKeyFrames()[i].hudButton != keyFrames[i].hudButton)
            std::abort();
    }
}

void FuzzKeymap(const std::string& text)
{
    Write(GetSaveDir() + "keymap.cfg", text);
    SharedPtr<CountingStyle> style(new CountingStyle);
    const std::string root = File::GetRoot();
    const SharedPtr<Keymap> keymap = LoadPlayerKeymap(0, style.GetPtr());
    if (!keymap || File::GetRoot() != root)
        std::abort();
    for (int code = 0; code < 256; ++code) {
        const char key = static_cast<char>(code);
        const int action = keymap->GetAction(key);
        if (action >= Keymap::kButton5 && action <= Keymap::kButton7)
            std::abort();
        const std::array<int, Keymap::kActionCount> before = style->calls;
        const bool isBound = keymap->OnKey(key, true);
        if (keymap->OnKey(key, false) != isBound || isBound != (action >= 0))
            std::abort();
        for (int i = 0; i < Keymap::kActionCount; ++i) {
            const int expected = before[i] + (i == action ? 2 : 0);
            if (style->calls[i] != expected)
                std::abort();
        }
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    // A save folder of the fuzzer's own for the key file.
    const std::string saves = fuzz::DataDir() + "saves";
    setenv("XDG_DATA_HOME", saves.c_str(), 1);
    ForgetSaveDir();
    GetSaveDir();
    SetGameConfigDefaults();
    // Kept for the whole run.
    s_keeper = new PetPlayer;
    s_keeper->AddRef();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0)
        FuzzScript(text);
    else
        FuzzKeymap(text);
    return 0;
}
