// The organ over the build's data: its record, the notes of its keys
// through the computer keyboard and the on-screen keys on the real
// synthesiser of the sound player (SDL's silent audio driver), the sound
// font's setting up, the keyboard panel's slide and the music it silences.
#include "gameflow/artefacts/ArtefactOrgan.h"

#include "foundation/files/GlueFile.h"
#include "foundation/sound/BassSoundPlayer.h"
#include "foundation/sound/SoundPlayer.h"
#include "scene/characters/Character.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiSendable.h"
#include "zoo/hud/Hud.h"
#include "gameflow/artefacts/GuiOrganKey.h"
#include "tests/gameflow/artefacts/ArtefactTestWorld.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// As the game writes it.
const char* const kOrganRecord = "// Translation x, y, z\n1.000000\n0.000000\n2.000000\n// Rotation x, y, z\n"
                                 "0.000000\n90.000000\n0.000000\n// Collision volume\norgan-coll.leaf\n";

class ArtefactOrganTest : public ArtefactTestWorld {
protected:
    void SetUp() override
    {
        ArtefactTestWorld::SetUp();
        if (HasFailure())
            return;
        m_organ = Make<ArtefactOrgan>("organ", 262, kOrganRecord);
        ASSERT_TRUE(m_organ);
    }
    void TearDown() override
    {
        // The notes sounding are the program's: none stays for the next test.
        const std::set<int> held = ArtefactOrgan::GetHeldNotes();
        for (int note : held)
            ArtefactOrgan::NoteOff(note);
        m_organ = SharedPtr<ArtefactOrgan>();
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        ArtefactTestWorld::TearDown();
    }

    // The engine plays through the real player; false (the test skips) when
    // no General MIDI font is installed.
    bool UseSynthesiser()
    {
        if (!HasGmFont())
            return false;
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new BassSoundPlayer));
        return true;
    }

    static std::vector<int> Sounding() { return BassSoundPlayer::GetMidiNotesOn(); }

    // The keyboard panel drawn for the frames, a 25th of a second each.
    void DrawPanel(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Step(0.04);
            m_organ->Draw2dInUse();
        }
    }

    GuiElement* Key(int index) const { return m_organ->GetKeysLayout()->GetChild(index).GetPtr(); }

    // The mouse over the middle of the key's part that shows: a black key's
    // face, a white key's bottom end below the black keys.
    void MouseOnKey(int index)
    {
        float top = 0;
        float left = 0;
        Key(index)->GetAbsPos(top, left);
        const float bottom = ArtefactOrgan::IsBlackKey(index) ? 1.5f : 4.0f;
        MouseAtCell(top + bottom, left + Key(index)->GetWidth() / 2);
    }

    ScopedEnvironment m_audio{"SDL_AUDIODRIVER", "dummy"};
    SharedPtr<ArtefactOrgan> m_organ;
};

TEST_F(ArtefactOrganTest, KeysMapToTheNotesOfTwoOctavesFromMiddleC)
{
    const struct { char key; int note; } kKeys[] = {
        {'z', 0},  {'x', 2},  {'c', 4},  {'v', 5},  {'b', 7},  {'n', 9},  {'m', 11}, {'q', 12},
        {'w', 14}, {'u', 23}, {'s', 1},  {'d', 3},  {'g', 6},  {'h', 8},  {'j', 10}, {'2', 13},
        {'3', 15}, {'5', 18}, {'6', 20}, {'7', 22}, {'Z', 0},  {'Q', 12}, {'S', 1}};
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.key);
        const int index = ArtefactOrgan::KeyIndexOf(c.key);
        ASSERT_GE(index, 0);
        EXPECT_EQ(ArtefactOrgan::NoteOf(index), c.note);
    }
    for (char key : {'a', 'A', '1', '4', ' ', '\0', char(200)}) {
        SCOPED_TRACE(int(key));
        EXPECT_EQ(ArtefactOrgan::KeyIndexOf(key), -1);
    }
    EXPECT_FALSE(ArtefactOrgan::IsBlackKey(13));
    EXPECT_TRUE(ArtefactOrgan::IsBlackKey(14));
}

// A broken setting puts the first black key far below the first key: every
// key is black and its note lies far beyond any the synthesiser plays. The
// keys then sound nothing; they must not overflow on the way.
TEST_F(ArtefactOrganTest, AFirstBlackKeyFarOffMakesKeysThatPlayNothing)
{
    if (!UseSynthesiser())
        GTEST_SKIP() << "no General MIDI font";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Read at the first note of the program, which this child is.
            m_engine->SetConfigValue("organ-black-key", "-2000000000");
            int failed = 0;
            for (char key : {'z', 'u', '7'}) {
                m_organ->OnKeyInUse(key, true);
                failed |= Sounding().empty() ? 0 : 1;
                m_organ->OnKeyInUse(key, false);
            }
            failed |= ArtefactOrgan::GetHeldNotes().empty() ? 0 : 2;
            _exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ArtefactOrganTest, RecordSavesAsItLoadedAndAMissingVolumeFails)
{
    EXPECT_EQ(Saved(*m_organ), std::string(kOrganRecord));
    EXPECT_EQ(m_organ->GetCollisionVolumeName(), "organ-coll.leaf");
    EXPECT_EQ(m_organ->GetSellPrice(), 200);
    EXPECT_EQ(m_organ->GetTypeName(), std::string("organ"));
    EXPECT_TRUE(PetTakeable::IsTypeActivated("organ"));

    const struct { const char* volume; const char* message; } kCases[] = {
        {"", "Expected collision volume solid name for camera"},
        {"// Collision volume\nno-such.leaf\n", "Bad collision volume name for camera"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        std::string printed;
        const std::string record = std::string("// Translation x, y, z\n1\n0\n2\n// Rotation x, y, z\n0\n0\n0\n") + c.volume;
        EXPECT_FALSE(Make<ArtefactOrgan>("organ", 263, record, &printed));
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

// The shipped keyboard: 14 white keys with black captions, then 10 black
// ones, each an "organ-key" of this organ.
TEST_F(ArtefactOrganTest, ShippedKeyboardHoldsTheWhiteKeysThenTheBlackOnes)
{
    GuiLayout* keys = m_organ->GetKeysLayout();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->GetNumChildren(), 24);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const GuiOrganKey* key = dynamic_cast<GuiOrganKey*>(keys->GetChild(i).GetPtr());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetKeyIndex(), i);
        EXPECT_EQ(key->GetOrgan(), m_organ.GetPtr());
        EXPECT_EQ(key->GetText(), std::string(1, ArtefactOrgan::kKeyMap[i]));
        EXPECT_EQ(key->GetTextColour().R(), i < 14 ? 0.0f : 1.0f);
    }
}

TEST_F(ArtefactOrganTest, AKeyHeldSoundsOneNoteAndItsReleaseOneNoteOff)
{
    if (!UseSynthesiser())
        GTEST_SKIP() << "no General MIDI font";
    const BassSoundPlayer::MidiCounts before = BassSoundPlayer::GetMidiCounts();
    m_organ->OnKeyInUse('q', true);
    EXPECT_EQ(Sounding(), std::vector<int>{72});
    EXPECT_EQ(BassSoundPlayer::GetMidiCounts().notesOn, before.notesOn + 1);
    // Struck again while it sounds: nothing new.
    m_organ->OnKeyInUse('Q', true);
    EXPECT_EQ(BassSoundPlayer::GetMidiCounts().notesOn, before.notesOn + 1);
    m_organ->OnKeyInUse('q', false);
    EXPECT_TRUE(Sounding().empty());
    m_organ->OnKeyInUse('q', false);
    EXPECT_EQ(BassSoundPlayer::GetMidiCounts().notesOff, before.notesOff + 1);

    m_organ->OnKeyInUse('2', true);
    m_organ->OnKeyInUse('a', true);
    EXPECT_EQ(Sounding(), std::vector<int>{73});
    m_organ->OnKeyInUse('2', false);
    // The organ plays its tune while it sounds.
    const Character* mesh = m_organ->GetCharacters().front().GetPtr();
    EXPECT_EQ(mesh->GetAnimId("play"), 1);
    EXPECT_EQ(mesh->GetAnim(), 1);
}

// A key held when the organ loses the keys (the pause menu opens, another
// object is used) or goes would never be released: its note would sound on
// and that key play nothing more. Its notes stop then.
TEST_F(ArtefactOrganTest, NotesStopWhenTheOrganLosesTheKeysOrGoes)
{
    if (!UseSynthesiser())
        GTEST_SKIP() << "no General MIDI font";
    m_organ->OnKeyInUse('z', true);
    m_organ->OnKeyInUse('2', true);
    ASSERT_EQ(Sounding(), (std::vector<int>{60, 73}));
    m_organ->OnKeysLost();
    EXPECT_TRUE(Sounding().empty());
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());
    // The key plays again.
    m_organ->OnKeyInUse('z', true);
    EXPECT_EQ(Sounding(), std::vector<int>{60});

    m_engine->EraseGameObject(262);
    m_organ = SharedPtr<ArtefactOrgan>();
    EXPECT_TRUE(Sounding().empty());
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());
}

// The sound font is set up once for the whole program, at its first note
// with the synthesiser's player; a note with a silent player does nothing,
// and leaves the setting up to come. Looked at in a fresh process, since
// the synthesiser stays for the rest of one.
TEST_F(ArtefactOrganTest, FirstNoteOfTheProgramLoadsTheSoundFontFromTheResourceRoot)
{
    if (!HasGmFont())
        GTEST_SKIP() << "no General MIDI font";
    TestTempDir root;
    std::filesystem::copy_file(BassSoundPlayer::GetFallbackSoundFont(), root.Path() + "pinkullo.sf2");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int failed = 0;
            auto expect = [&failed](bool isTrue, int bit) { failed |= isTrue ? 0 : bit; };
            m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
            m_organ->OnKeyInUse('z', true);
            expect(ArtefactOrgan::GetHeldNotes().empty(), 1);
            expect(BassSoundPlayer::GetMidiCounts().inits == 0, 2);
            // Only the font of the resource root can load.
            BassSoundPlayer::SetFallbackSoundFont(root.Path() + "none.sf2");
            File::SetRoot(root.Path(), "/");
            m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new BassSoundPlayer));
            for (char key : {'z', 'x', 'c'})
                m_organ->OnKeyInUse(key, true);
            const BassSoundPlayer::MidiCounts counts = BassSoundPlayer::GetMidiCounts();
            expect(counts.inits == 1 && counts.fontLoads == 1 && counts.notesOn == 3, 4);
            expect(Sounding() == std::vector<int>({60, 62, 64}), 8);
            // _exit: the child ends without the exit-time leak check, which
            // would count the synthesiser the process keeps on purpose.
            _exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ArtefactOrganTest, NotesDoNothingWithASoundPlayerOtherThanTheSynthesisers)
{
    m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
    const BassSoundPlayer::MidiCounts before = BassSoundPlayer::GetMidiCounts();
    m_organ->OnKeyInUse('z', true);
    m_organ->OnKeyInUse('z', false);
    m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
    m_organ->OnKeyInUse('x', true);
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());
    EXPECT_EQ(BassSoundPlayer::GetMidiCounts().notesOn, before.notesOn);
    EXPECT_EQ(BassSoundPlayer::GetMidiCounts().inits, before.inits);
}

// "play" slides the keyboard in to row 3, column 4 in half a second and
// silences the music; its OK button slides it out and gives the music back
// at the volume it had, whatever that was.
TEST_F(ArtefactOrganTest, PlaySlidesTheKeysInAndOkBringsTheMusicBackAsItWas)
{
    for (float volume : {1.0f, 0.0f, 0.6f}) {
        SCOPED_TRACE(volume);
        SharedPtr<SoundPlayer> player(new SoundPlayer);
        m_engine->SetSoundPlayer(player);
        player->SetSongMaxVolume(volume);
        GuiSendable* panel = m_organ->GetKeyboardPanel();
        DrawPanel(40);
        float top = 0;
        float left = 0;
        panel->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, -10);
        EXPECT_FLOAT_EQ(left, 4);

        PlayOrganCommand play(m_organ.GetPtr());
        EXPECT_FALSE(play.Do());
        EXPECT_EQ(player->GetSongMaxVolume(), 0.0f);
        EXPECT_TRUE(m_organ->IsTurning());
        // Its flight takes half a second, 12 frames and a half.
        DrawPanel(12);
        panel->GetLocalPos(top, left);
        EXPECT_LT(top, 3);
        DrawPanel(40);
        panel->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 3);
        EXPECT_FLOAT_EQ(left, 4);
        // "play" twice does not lose what the music was.
        EXPECT_FALSE(play.Do());

        GuiElement* ok = panel->GetChild(1).GetPtr();
        ASSERT_NE(dynamic_cast<GuiTextButton*>(ok), nullptr);
        ASSERT_TRUE(ok->GetCommand());
        EXPECT_FALSE(ok->GetCommand()->Do());
        EXPECT_EQ(player->GetSongMaxVolume(), volume);
        DrawPanel(40);
        panel->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, -10);
    }
}

// Sold or taken out of the zoo with its keys in view, the organ can no
// longer be told it is done: it gives the music back as it goes.
TEST_F(ArtefactOrganTest, AnOrganThatGoesWithItsKeysShownGivesTheMusicBack)
{
    SharedPtr<SoundPlayer> player(new SoundPlayer);
    m_engine->SetSoundPlayer(player);
    player->SetSongMaxVolume(0.7f);
    PlayOrganCommand play(m_organ.GetPtr());
    play.Do();
    EXPECT_EQ(player->GetSongMaxVolume(), 0.0f);
    m_engine->EraseGameObject(262);
    m_organ = SharedPtr<ArtefactOrgan>();
    EXPECT_EQ(player->GetSongMaxVolume(), 0.7f);
    EXPECT_FALSE(play.Do());
    EXPECT_EQ(player->GetSongMaxVolume(), 0.7f);
}

// A black key lies over the joins of the white keys on either side of it:
// a press there sounds the black key alone, and dragging from a white key
// onto a black one hands the note over.
TEST_F(ArtefactOrganTest, OnScreenKeysSoundWhileHeldAndABlackKeyTakesThePressFromTheWhite)
{
    if (!UseSynthesiser())
        GTEST_SKIP() << "no General MIDI font";
    m_organ->ShowKeys(true);
    DrawPanel(40);

    // The black key 14 (C sharp) over the join of keys 0 and 1.
    MouseOnKey(14);
    DrawPanel(1);
    ASSERT_TRUE(Key(14)->IsMouseOver());
    EXPECT_TRUE(m_organ->IsMouseOverInUse());
    m_organ->OnMouseButtonInUse(true);
    EXPECT_EQ(Sounding(), std::vector<int>{61});
    m_organ->OnMouseButtonInUse(false);
    EXPECT_TRUE(Sounding().empty());

    // The white key 1 (D) below the black keys, then a drag up onto the
    // black key 15 (D sharp).
    MouseOnKey(1);
    DrawPanel(1);
    m_organ->OnMouseButtonInUse(true);
    EXPECT_EQ(Sounding(), std::vector<int>{62});
    LeftButtonDown = true;
    MouseOnKey(15);
    DrawPanel(1);
    EXPECT_EQ(Sounding(), std::vector<int>{63});
    m_organ->OnMouseButtonInUse(false);
    EXPECT_TRUE(Sounding().empty());

    MouseX = -1000;
    MouseY = -1000;
    DrawPanel(1);
    EXPECT_FALSE(m_organ->IsMouseOverInUse());
}

}
}
