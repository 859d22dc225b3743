/*
 * Reads a list of timed key frames from a text file and plays it in a loop on the keeper and the
 * HUD. Load turns the file's relative times into times from the script's start; Update compares
 * them with a clock fed by the engine's frame time and hands a due key frame to Play. The list,
 * the clock and the next index belong together: Load resets all three, and Update rewinds the last
 * two.
 */
#include "zoo/controls/ControlStyleDemo.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/hud/Hud.h"
#include "zoo/player/PetPlayer.h"

#include <cstdio>

namespace Tovu {

bool DemoKeyFrame::Load(File* file)
{
    if (!file->GetFloat(time)) {
        file->ReportError("Expected demo keyframe relative time");
        return false;
    }
    if (!file->GetFloat(position.x) || !file->GetFloat(position.y) || !file->GetFloat(position.z)) {
        file->ReportError("Failed to load demo keyframe relative pos");
        return false;
    }
    if (!file->GetInteger(hudButton)) {
        file->ReportError("Expected demo keyframe hud button");
        return false;
    }
    return true;
}

// The values go out in the order Load reads them (time, x, y, z, button), and the chain stops at
// the first write that fails.
bool DemoKeyFrame::Save(File* file) const
{
    return file->WriteComment("// Keyframe time") && file->WriteFloat(time) && file->WriteComment("// Rel pos") &&
           file->WriteFloat(position.x) && file->WriteFloat(position.y) && file->WriteFloat(position.z) &&
           file->WriteComment("// Button") && file->WriteInteger(hudButton);
}

ControlStyleDemo::ControlStyleDemo() = default;

ControlStyleDemo::~ControlStyleDemo() = default;

std::string ControlStyleDemo::GetScriptName(int roomId)
{
    return "demo-script" + std::to_string(roomId) + ".txt";
}

bool ControlStyleDemo::Load()
{
    // Without a level the room id is -1, which gives the name "demo-script-1.txt".
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    return Load(GetScriptName(level ? level->GetRoomId() : -1));
}

bool ControlStyleDemo::Load(const std::string& fileName)
{
    m_keyFrames.clear();
    m_elapsedTime = 0;
    m_nextKeyFrame = 0;
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        std::printf("Failed to open demo script %s\n", fileName.c_str());
        return false;
    }
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected num key frames");
        return false;
    }
    // The count is not trusted for an allocation: the key frames are read
    // one by one, and a file that ends early fails at the first missing.
    float time = 0;
    for (int i = 0; i < count; ++i) {
        DemoKeyFrame keyFrame;
        if (!keyFrame.Load(&file))
            return false;
        // Gaps of 2, 3 and 1.5 in the file become due times of 2, 5 and 6.5.
        time += keyFrame.time;
        keyFrame.time = time;
        m_keyFrames.push_back(keyFrame);
    }
    return true;
}

void ControlStyleDemo::Update()
{
    if (m_keyFrames.empty())
        return;
    // The rewind waits for the update after the last key frame; the frame time of that update
    // already counts for the new round.
    if (m_nextKeyFrame >= static_cast<int>(m_keyFrames.size())) {
        m_elapsedTime = 0;
        m_nextKeyFrame = 0;
    }
    m_elapsedTime += Singleton<SingleEngine>::Instance()->GetDeltaTime();
    if (m_elapsedTime >= m_keyFrames[m_nextKeyFrame].time) {
        const int index = m_nextKeyFrame;
        ++m_nextKeyFrame;
        Play(index);
    }
}

void ControlStyleDemo::Play(int index)
{
    const DemoKeyFrame& keyFrame = m_keyFrames[index];
    // A player that is absent or of another type skips the walk, but the button below is still
    // pressed.
    if (PetPlayer* keeper = dynamic_cast<PetPlayer*>(GetPlayer().GetPtr()))
        keeper->SetDestination(keyFrame.position);
    if (keyFrame.hudButton < 0)
        return;
    Hud* hud = Singleton<Hud>::Instance();
    // Negative numbers have returned above, so what reaches PressButton lies from 0 to
    // GetNumButtons() - 1.
    if (keyFrame.hudButton >= hud->GetNumButtons()) {
        std::printf("Demo key frame %d presses HUD button %d, which the HUD does not have\n", index,
                    keyFrame.hudButton);
        return;
    }
    hud->PressButton(keyFrame.hudButton);
}

void ControlStyleDemo::Draw()
{
}

}
