#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tools/common/Md2Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

// A square of four vertices drawn as one strip, one frame per name. In the
// game's axes it spans x and y from -1 to 1 at z = -5, in front of the
// camera of the drawing tests.
inline Md2WriterMesh SquareMesh(const std::vector<std::string>& frameNames)
{
    // The file's axes: game (x, y, z) = (-p1 S, p2 S + F, p0 S) with S = 0.03
    // and F = 0.7.
    const float p0 = -5.0f / 0.03f;
    const float left = 1.0f / 0.03f, right = -1.0f / 0.03f;
    const float bottom = -1.7f / 0.03f, top = 0.3f / 0.03f;
    Md2WriterMesh mesh;
    mesh.vertexCount = 4;
    mesh.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 3}, {2, 1, 3}}};
    Md2WriterPacket strip;
    strip.vertices = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
    mesh.packets = {strip};
    for (const std::string& name : frameNames) {
        Md2WriterFrame frame;
        frame.name = name;
        frame.positions = {p0, left, bottom, p0, right, bottom, p0, left, top, p0, right, top};
        mesh.frames.push_back(frame);
    }
    return mesh;
}

// Frame names base01, base02, ... count of them.
inline std::vector<std::string> FrameRun(const std::string& base, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(base + (i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

// A fresh engine with the built-in configuration, a temporary folder as
// File's root with a recording renderer, and the character manager emptied
// afterwards (its skins first, then the textures).
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() { SetGameConfigDefaults(); }
    ~CharacterTest() override
    {
        Singleton<SingleCharacterManager>::Instance()->Clear();
        SingleTextureServer::ReleaseTextures();
    }

    void WriteMesh(const std::string& name, const std::vector<std::string>& frameNames) const
    {
        const std::vector<uint8_t> bytes = EncodeMd2(SquareMesh(frameNames));
        m_files.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Writes "charlist.txt" with a version header in front of the text and
    // loads it, keeping what the load printed in m_output.
    bool LoadList(const std::string& text)
    {
        m_files.Write("charlist.txt", "// File version\n11\n\n" + text);
        testing::internal::CaptureStdout();
        const bool ok = Manager()->Load("charlist.txt");
        m_output = testing::internal::GetCapturedStdout();
        return ok;
    }
    static SingleCharacterManager* Manager() { return Singleton<SingleCharacterManager>::Instance(); }
    // One engine frame of the given length, then the character's update.
    void Tick(Character& character, float seconds) const
    {
        m_engine->SetTime(m_engine->GetElapsedTime() + seconds);
        character.Update();
    }
    // Three frames of 0.04 s: just past the 0.1 s of one frame step.
    void Step(Character& character, int steps = 1) const
    {
        for (int i = 0; i < 3 * steps; ++i)
            Tick(character, 0.04f);
    }

    FreshEngine m_engine;
    SceneFiles m_files;
    std::string m_output;
};

}
