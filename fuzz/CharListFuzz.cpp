// Feeds arbitrary bytes to the character manager as the character list file,
// then plays every character it registered: a copy of each runs through its
// animation calls, queued animations and frame steps and binds its skin for
// every frame. The data folder holds the mesh "m.md2" ("stand" frames 0-2,
// "walk" 3-6, "run" 7-8) and the texture "t.bmp"; any other mesh the list
// names is missing and must be refused with a message.
#include "foundation/core/Singleton.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/models/Md2Model.h"
#include "fuzz/SceneFuzzSupport.h"
#include "tools/common/Md2Writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tovu;

std::string SquareMd2()
{
    Md2WriterMesh mesh;
    mesh.vertexCount = 4;
    mesh.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 3}, {2, 1, 3}}};
    Md2WriterPacket strip;
    strip.vertices = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
    mesh.packets = {strip};
    const char* const kFrames[] = {"stand01", "stand02", "stand03", "walk01", "walk02",
                                   "walk03",  "walk04",  "run01",   "run02"};
    for (const char* name : kFrames) {
        Md2WriterFrame frame;
        frame.name = name;
        frame.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        mesh.frames.push_back(frame);
    }
    const std::vector<uint8_t> bytes = EncodeMd2(mesh);
    return std::string(bytes.begin(), bytes.end());
}

// Frame steps come every third engine frame of 0.04 s.
void StepFrames(SingleEngine* engine, Character& character, int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine->SetTime(engine->GetElapsedTime() + 0.04);
        character.Update();
        if (auto* md2 = dynamic_cast<CharacterMd2*>(&character))
            md2->BindSkin();
    }
}

void Play(SingleEngine* engine, Character& character)
{
    const std::string firstName = character.GetAnimName(0);
    character.GetAnimName(-1);
    character.GetAnimName(1000);
    character.SetAnimWalk();
    StepFrames(engine, character, 9);
    character.SetAnimRun();
    character.QueueAnim(-7);
    character.QueueAnim(character.GetAnimId(firstName));
    character.QueueAnim(25);
    StepFrames(engine, character, 30);
    character.SetAnimPain();
    character.SetAnimDeath();
    character.SetAnimJump();
    character.SetAnimStand();
    character.SetAnimWalkAlt();
    StepFrames(engine, character, 12);
    character.IsAnimRepeating();
    character.IsAnimFrozen();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("m.md2", SquareMd2());
    SetGameConfigDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteData("charlist.txt", std::string(reinterpret_cast<const char*>(data), size));
    SingleCharacterManager* manager = Singleton<SingleCharacterManager>::Instance();
    manager->Load("charlist.txt");
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    for (const std::string& id : manager->GetCharacterIds()) {
        SharedPtr<Character> character = manager->GetCharacter(id);
        if (!character || character->GetName() != id)
            std::abort();
        Play(engine, *character);
    }
    manager->Clear();
    return 0;
}
