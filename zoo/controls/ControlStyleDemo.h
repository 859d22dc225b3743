#pragma once
#include "foundation/math/VertexBase.h"
#include "world/controls/ControlStyle.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// One step of a demo script: when it is due, where the keeper walks to
// (a point of the room) and which HUD button is pressed (-1, or any
// negative number: none). In the file the time counts from the key frame
// before; once loaded it counts from the start of the script.
class DemoKeyFrame {
public:
    // Reports and answers false at the first value missing.
    bool Load(File* file);
    // Writes the record with the time as it stands.
    bool Save(File* file) const;

    float time = 0;
    VertexBase position;
    int hudButton = -1;
};

// The attract mode's control style: it plays a script of key frames on the
// keeper, over and over. Each frame adds the frame time to the script's
// clock; when the clock reaches the next key frame, the keeper walks to its
// point and its HUD button is pressed, as a player would click it. At most
// one key frame is taken a frame, so key frames due at the same time come
// on frames one after the other. After the last one the clock starts again
// at 0.
//
// A button the HUD does not have is refused with a message and never
// reaches the HUD; the keeper still walks. Main thread only.
class ControlStyleDemo : public ControlStyle {
public:
    ControlStyleDemo();
    ~ControlStyleDemo() override;

    // The script of the level server's current room: "demo-script" + the
    // room id + ".txt" under the data root (from the archive when one is
    // open), in place of any script loaded before, its clock at 0. False
    // after a report when it cannot be opened or a value is missing; the
    // key frames read before a failure stay and are played.
    bool Load();
    // The same for a script of that name.
    bool Load(const std::string& fileName);

    // The next key frame, when its time has come.
    void Update() override;
    // The demo style has nothing of its own to draw.
    void Draw() override;

    const std::vector<DemoKeyFrame>& GetKeyFrames() const { return m_keyFrames; }
    float GetElapsedTime() const { return m_elapsedTime; }
    int GetNextKeyFrame() const { return m_nextKeyFrame; }

    // "demo-script0.txt" for room 0.
    static std::string GetScriptName(int roomId);

private:
    // Walks the keeper and presses the button of the key frame.
    void Play(int index);

    std::vector<DemoKeyFrame> m_keyFrames;
    float m_elapsedTime = 0;
    int m_nextKeyFrame = 0;
};

}
