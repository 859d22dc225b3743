// The demo characters as the build packs them: "charlist.txt" and every MD2
// mesh and skin it names, read straight from data.glue by small readers of
// this file's own, so that a fault of the tool's writers cannot hide itself;
// then the list as the engine's character manager loads it.
#include "engine/core/GameConfig.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/models/Md2Model.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

int32_t I32(const Bytes& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

float F32(const Bytes& b, size_t at)
{
    const uint32_t bits = U32(b, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The members of a glue archive by name: u32 count, u32 directory offset,
// the members from offset 8 in directory order, then per member its name
// length, name and size.
std::map<std::string, Bytes> ReadGlue(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, Bytes> members;
    if (archive.size() < 8)
        return members;
    const uint32_t count = U32(archive, 0);
    size_t entry = U32(archive, 4);
    size_t data = 8;
    for (uint32_t i = 0; i < count && entry + 4 <= archive.size(); ++i) {
        const uint32_t nameLength = U32(archive, entry);
        if (entry + 8 + nameLength > archive.size())
            break;
        const std::string name(archive.begin() + long(entry + 4), archive.begin() + long(entry + 4 + nameLength));
        const uint32_t size = U32(archive, entry + 4 + nameLength);
        if (data + size > archive.size())
            break;
        members[name] = Bytes(archive.begin() + long(data), archive.begin() + long(data + size));
        data += size;
        entry += 8 + nameLength;
    }
    return members;
}

// The data lines of a text file: trimmed, without empty and "//" lines.
std::vector<std::string> DataLines(const Bytes& text)
{
    std::vector<std::string> lines;
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line.rfind("//", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

struct ListedMesh {
    std::string file;
    std::vector<std::string> repeating;
    int freezeCount = -1;
};

struct ListedCharacter {
    std::string type, mesh;
    std::vector<std::string> skins;   // each with alpha flag 0
};

// The character list, read as the game reads it; false at the first line
// that is not what the layout asks for.
bool ReadCharList(const Bytes& text, int& version, std::vector<ListedMesh>& meshes,
                  std::map<std::string, ListedCharacter>& characters)
{
    const std::vector<std::string> lines = DataLines(text);
    size_t at = 0;
    auto next = [&](std::string& line) {
        if (at >= lines.size())
            return false;
        line = lines[at++];
        return true;
    };
    auto number = [&](int& value) {
        std::string line;
        if (!next(line) || line.find_first_not_of("-0123456789") != std::string::npos)
            return false;
        value = std::stoi(line);
        return true;
    };
    int meshCount = 0, flag = 0, count = 0;
    if (!number(version) || !number(meshCount))
        return false;
    for (int m = 0; m < meshCount; ++m) {
        ListedMesh mesh;
        if (!next(mesh.file) || !number(flag) || flag != 1 || !number(count))
            return false;
        mesh.repeating.resize(size_t(std::max(count, 0)));
        for (std::string& name : mesh.repeating)
            if (!next(name))
                return false;
        if (!number(mesh.freezeCount))
            return false;
        for (int f = 0; f < mesh.freezeCount; ++f) {
            std::string name;
            if (!next(name))
                return false;
        }
        meshes.push_back(mesh);
    }
    int characterCount = 0;
    if (!number(characterCount))
        return false;
    for (int c = 0; c < characterCount; ++c) {
        std::string id;
        ListedCharacter character;
        int skins = 0, alpha = 0;
        if (!next(id) || characters.count(id) || !next(character.type) || !next(character.mesh) || !number(skins))
            return false;
        for (int s = 0; s < skins; ++s) {
            std::string skin;
            if (!next(skin) || !number(alpha) || alpha != 0)
                return false;
            character.skins.push_back(skin);
        }
        characters[id] = character;
    }
    return at == lines.size();
}

// What a test needs of an MD2 file, checked while reading: the animation
// names in order with their frame counts, and frame 0 in the game's axes.
struct Md2Facts {
    std::vector<std::pair<std::string, int>> animations;
    int vertexCount = 0;
    int frameCount = 0;
    int triangleCount = 0;
    std::vector<float> frame0;   // x, y, z per vertex in the game's axes
    // Per GL triangle, the vertex indices in drawing order.
    std::vector<std::array<int, 3>> glTriangles;
};

// An empty string when the file is sound, else what is wrong with it.
std::string ReadMd2(const Bytes& b, Md2Facts& facts)
{
    if (b.size() < 68 || std::memcmp(b.data(), "IDP2", 4) != 0)
        return "no IDP2 header";
    const int32_t frameSize = I32(b, 16);
    const int32_t vertices = I32(b, 24);
    const int32_t triangles = I32(b, 32);
    const int32_t commandWords = I32(b, 36);
    const int32_t frames = I32(b, 40);
    const uint32_t frameOffset = U32(b, 56);
    const uint32_t commandOffset = U32(b, 60);
    const uint32_t end = U32(b, 64);
    if (vertices < 3 || frames < 1 || frames > 198)
        return "vertex or frame count out of range";
    if (frameSize != 40 + 4 * vertices || frameOffset + uint64_t(frames) * uint32_t(frameSize) > b.size())
        return "frames do not fit";
    if (commandOffset + 4 * uint64_t(commandWords) > b.size() || end != b.size())
        return "commands do not fit";
    facts.vertexCount = vertices;
    facts.frameCount = frames;
    facts.triangleCount = triangles;

    for (int f = 0; f < frames; ++f) {
        const size_t at = frameOffset + size_t(f) * size_t(frameSize);
        std::string name(reinterpret_cast<const char*>(&b[at + 24]), 16);
        name = name.substr(0, name.find('\0'));
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back())))
            return "frame name without number: " + name;
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return std::isdigit(
                                                                              static_cast<unsigned char>(c)); }),
                   name.end());
        if (name.empty())
            return "frame name of digits only";
        if (facts.animations.empty() || facts.animations.back().first != name)
            facts.animations.push_back({name, 0});
        ++facts.animations.back().second;
        if (f == 0) {
            for (int v = 0; v < vertices; ++v) {
                float p[3];
                for (int i = 0; i < 3; ++i)
                    p[i] = b[at + 40 + size_t(v) * 4 + size_t(i)] * F32(b, at + size_t(i) * 4) +
                           F32(b, at + 12 + size_t(i) * 4);
                facts.frame0.insert(facts.frame0.end(), {-p[1] * 0.03f, p[2] * 0.03f + 0.7f, p[0] * 0.03f});
            }
        }
    }

    size_t word = 0;
    while (true) {
        if (word >= size_t(commandWords))
            return "command stream without its closing zero";
        const int32_t count = I32(b, commandOffset + 4 * word++);
        if (count == 0)
            break;
        const int32_t n = count < 0 ? -count : count;
        if (n < 3 || word + 3 * size_t(n) > size_t(commandWords))
            return "command packet out of the stream";
        std::vector<int> indices;
        for (int i = 0; i < n; ++i, word += 3) {
            const float s = F32(b, commandOffset + 4 * word);
            const float t = F32(b, commandOffset + 4 * word + 4);
            const int32_t index = I32(b, commandOffset + 4 * word + 8);
            if (index < 0 || index >= vertices)
                return "command vertex index " + std::to_string(index) + " of " + std::to_string(vertices);
            if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1))
                return "texture coordinate outside the skin";
            indices.push_back(index);
        }
        for (int i = 0; i + 2 < n; ++i) {
            if (count < 0)
                facts.glTriangles.push_back({indices[0], indices[size_t(i) + 1], indices[size_t(i) + 2]});
            else if (i % 2 == 0)
                facts.glTriangles.push_back({indices[size_t(i)], indices[size_t(i) + 1], indices[size_t(i) + 2]});
            else
                facts.glTriangles.push_back({indices[size_t(i) + 1], indices[size_t(i)], indices[size_t(i) + 2]});
        }
    }
    if (word != size_t(commandWords))
        return "words after the closing zero";
    return "";
}

using AnimList = std::vector<std::pair<std::string, int>>;

std::vector<std::string> Names(const AnimList& animations)
{
    std::vector<std::string> names;
    for (const auto& a : animations)
        names.push_back(a.first);
    return names;
}

class DemoCharacters : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_members = ReadGlue(DemoBuildDir() + "/data.glue");
    }
    static void TearDownTestSuite() { s_members.clear(); }

    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ASSERT_EQ(s_members.count("charlist.txt"), 1u);
        ASSERT_TRUE(ReadCharList(s_members["charlist.txt"], m_version, m_meshes, m_characters));
    }

    // The mesh of a listed character, read; fails the test when it is not
    // packed or not sound.
    Md2Facts MeshOf(const std::string& id)
    {
        Md2Facts facts;
        const auto character = m_characters.find(id);
        EXPECT_NE(character, m_characters.end()) << id;
        if (character == m_characters.end())
            return facts;
        const auto member = s_members.find(character->second.mesh);
        EXPECT_NE(member, s_members.end()) << character->second.mesh;
        if (member != s_members.end()) {
            EXPECT_EQ(ReadMd2(member->second, facts), "") << character->second.mesh;
        }
        return facts;
    }

    static std::map<std::string, Bytes> s_members;
    int m_version = 0;
    std::vector<ListedMesh> m_meshes;
    std::map<std::string, ListedCharacter> m_characters;
};

std::map<std::string, Bytes> DemoCharacters::s_members;

const char* const kSpecies[] = {"rabbit", "cat", "dog", "sqirrel"};
const char* const kParts[] = {"arms", "body", "ears", "head", "legs", "tail"};

TEST_F(DemoCharacters, ListNamesOnlyPackedMeshesAndSkins)
{
    EXPECT_EQ(m_version, 11);
    std::set<std::string> meshFiles;
    for (const ListedMesh& mesh : m_meshes) {
        meshFiles.insert(mesh.file);
        EXPECT_EQ(s_members.count(mesh.file), 1u) << mesh.file;
    }
    for (const auto& [id, character] : m_characters) {
        SCOPED_TRACE(id);
        EXPECT_EQ(character.type, "md2");
        EXPECT_EQ(meshFiles.count(character.mesh), 1u) << character.mesh;
        ASSERT_EQ(character.skins.size(), 1u);
        const auto skin = s_members.find(character.skins[0]);
        ASSERT_NE(skin, s_members.end()) << character.skins[0];
        // A 24-bit BMP with power-of-two sides, as the texture loader wants.
        const Bytes& bmp = skin->second;
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(I32(bmp, 18), 128);
        EXPECT_EQ(I32(bmp, 22), 128);
        EXPECT_EQ(bmp[28], 24);
    }
    // The run-time pet skins, which the list does not name but for the first.
    for (const char* skin : {"kn-pet1.bmp", "kn-pet2.bmp", "kn-pet3.bmp", "kn-pet4.bmp", "kn-pet5.bmp"})
        EXPECT_EQ(s_members.count(skin), 1u) << skin;
}

TEST_F(DemoCharacters, EveryPackedMeshIsSoundAndStartsWithStand)
{
    ASSERT_GE(m_meshes.size(), 32u);
    for (const ListedMesh& mesh : m_meshes) {
        SCOPED_TRACE(mesh.file);
        const auto member = s_members.find(mesh.file);
        ASSERT_NE(member, s_members.end());
        Md2Facts facts;
        ASSERT_EQ(ReadMd2(member->second, facts), "");
        ASSERT_FALSE(facts.animations.empty());
        EXPECT_EQ(facts.animations[0].first, "stand");
        // Each name once: a name in two runs would keep only its last run.
        const std::vector<std::string> names = Names(facts.animations);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        // The looping animations repeat, nothing is frozen.
        std::vector<std::string> loops;
        for (const char* name : {"stand", "walk", "run"})
            if (std::find(names.begin(), names.end(), name) != names.end())
                loops.push_back(name);
        EXPECT_EQ(mesh.repeating, loops);
        EXPECT_EQ(mesh.freezeCount, 0);
    }
}

TEST_F(DemoCharacters, CharactersHaveTheAnimationsTheGamePlays)
{
    const struct {
        const char* id;
        std::vector<std::string> animations;   // in this order, nothing else
    } kCases[] = {
        {"keeper", {"stand", "walk", "run", "jump"}},
        {"tovu", {"stand", "walk", "run", "jump"}},
        {"velka", {"stand"}},
        {"organ", {"stand", "play"}},
        {"kn-egg1", {"stand"}},
        {"kn-egg2", {"stand"}},
        {"kn-egg3", {"stand"}},
        {"dino-egg", {"stand"}},
        {"dinosaur", {"stand", "walk", "run", "eat"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Names(MeshOf(c.id).animations), c.animations);
    }
}

TEST_F(DemoCharacters, PetPartsOfASpeciesShareAnimationsAndFrameCounts)
{
    const std::vector<std::string> kPetAnimations = {"stand", "walk", "run", "eat", "eaten"};
    for (const char* species : kSpecies) {
        AnimList first;
        for (const char* part : kParts) {
            const std::string id = std::string(species) + "-" + part;
            SCOPED_TRACE(id);
            ASSERT_EQ(m_characters.count(id), 1u);
            EXPECT_EQ(m_characters[id].skins, std::vector<std::string>{"kn-pet1.bmp"});
            const AnimList animations = MeshOf(id).animations;
            EXPECT_EQ(Names(animations), kPetAnimations);
            if (first.empty())
                first = animations;
            EXPECT_EQ(animations, first);
        }
    }
}

TEST_F(DemoCharacters, FacesPointOutwardsInTheGamesAxes)
{
    // The engine culls faces that are clockwise in its own axes, and the
    // file's axes are a mirror of the game's: a closed mesh wound the wrong
    // way encloses a negative volume and would be drawn inside out.
    for (const auto& [id, character] : m_characters) {
        SCOPED_TRACE(id);
        const Md2Facts facts = MeshOf(id);
        double volume = 0;
        for (const auto& t : facts.glTriangles) {
            const float* a = &facts.frame0[size_t(t[0]) * 3];
            const float* b = &facts.frame0[size_t(t[1]) * 3];
            const float* c = &facts.frame0[size_t(t[2]) * 3];
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        }
        EXPECT_GT(volume, 0.0);
    }
}

TEST_F(DemoCharacters, FiguresStandOnTheFloor)
{
    // Lowest point of the standing pose and height, in game units.
    const struct {
        const char* id;
        float minHeight, maxHeight;
    } kCases[] = {
        {"keeper", 1.6f, 2.0f},
        {"velka", 1.6f, 2.0f},
        {"dinosaur", 1.5f, 2.6f},
        {"kn-egg1", 0.3f, 0.7f},
        {"rabbit-legs", 0.0f, 0.5f},
        {"dog-arms", 0.0f, 0.5f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        const Md2Facts facts = MeshOf(c.id);
        ASSERT_FALSE(facts.frame0.empty());
        float low = 1e9f, high = -1e9f;
        for (size_t i = 1; i < facts.frame0.size(); i += 3) {
            low = std::min(low, facts.frame0[i]);
            high = std::max(high, facts.frame0[i]);
        }
        EXPECT_NEAR(low, 0.0f, 0.05f);
        EXPECT_GE(high, c.minHeight);
        EXPECT_LE(high, c.maxHeight);
    }
}

// The shipped list through the engine: a fresh engine with the built-in
// configuration (its scale and floor place the vertices), a recording
// renderer for the skins, File reading the build's data.glue.
class DemoCharacterList : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        SetGameConfigDefaults();
        ClearSceneCaches();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
    void TearDown() override
    {
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }
    static SingleCharacterManager* Manager() { return Singleton<SingleCharacterManager>::Instance(); }

    FreshEngine m_engine;
};

TEST_F(DemoCharacterList, LoadsWithoutAMessage)
{
    testing::internal::CaptureStdout();
    const bool isLoaded = Manager()->Load("charlist.txt");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(isLoaded) << printed;
    EXPECT_EQ(printed, "");
    // The keeper, tovu, velka, the organ, three pets' eggs, the dinosaur's
    // egg, the dinosaur and 24 pet parts.
    EXPECT_EQ(Manager()->GetNumCharacters(), 33);
    for (const char* id : {"keeper", "tovu", "velka", "organ", "kn-egg1", "dino-egg", "dinosaur", "sqirrel-tail"})
        EXPECT_TRUE(Manager()->GetCharacter(id)) << id;

    // The keeper's animations: stand, walk, run (looping) and jump (once).
    const SharedPtr<Md2Model> keeper = Manager()->GetMesh("keeper.md2");
    ASSERT_TRUE(keeper);
    ASSERT_EQ(keeper->GetNumAnimations(), 4);
    const struct {
        const char* name;
        int index, start, count;
        bool isRepeating;
    } kKeeper[] = {
        {"stand", 0, 0, 10, true}, {"walk", 1, 10, 8, true}, {"run", 2, 18, 6, true}, {"jump", 3, 24, 8, false}};
    for (const auto& c : kKeeper) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keeper->GetAnimationIndex(c.name), c.index);
        EXPECT_EQ(keeper->GetAnimationStartFrame(c.index), c.start);
        EXPECT_EQ(keeper->GetAnimationFrameCount(c.index), c.count);
        EXPECT_EQ(keeper->IsRepeating(c.index), c.isRepeating);
        EXPECT_FALSE(keeper->IsFrozen(c.index));
    }

    // Told to run, a pet part plays "run", index 2 of every part.
    SharedPtr<Character> tail = Manager()->GetCharacter("cat-tail");
    ASSERT_TRUE(tail);
    tail->SetAnimRun();
    EXPECT_EQ(tail->GetAnim(), 2);
    EXPECT_EQ(tail->GetCurrentAnimName(), "run");
}

}
}
