/*
 * Makes an organ that the keeper can carry, and play from an on-screen keyboard or the computer's
 * keys. Both routes turn a key index into a note with NoteOf, sound it with NoteOn, tell the room
 * and start the animation. The held notes, the MIDI set-up flag and the saved music volume are
 * shared by all organs, so releasing or restoring through one acts for all. PlayOrganCommand shows
 * the keyboard and silences the music; OrganDoneCommand and EndUse bring the music back, as does
 * the destructor if the keyboard is still in view. The panel exists only after Load, so its users
 * test for it.
 */
#include "gameflow/artefacts/ArtefactOrgan.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Angle.h"
#include "foundation/math/Orientation.h"
#include "foundation/sound/BassSoundPlayer.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/Controller.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiSendable.h"
#include "zoo/hud/Hud.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/player/PetPlayer.h"
#include "gameflow/artefacts/GuiOrganKey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tovu {

namespace {

// Where the keyboard panel rests: in view, and out of view above.
constexpr float kPanelLeft = 4;
constexpr float kPanelTop = 3;
constexpr float kPanelAwayTop = -10;
constexpr float kPanelSlideSeconds = 0.5f;
// The hop the organ makes when its keyboard comes: a rise at 10 a second
// (fall speeds count downwards).
constexpr float kHopSpeed = -10;
// How far the keeper is lifted when he puts the organ down.
constexpr float kDropLift = 2.1f;
// The organ has turned to the keeper when it is this close.
constexpr float kFacingDegrees = 5;

// The notes of the white keys in an octave, and of the black keys.
constexpr int kWhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kBlackNotes[5] = {1, 3, 6, 8, 10};
// Far beyond the notes the synthesiser plays, on either side of middle C.
constexpr int kFarNote = 1000;

Hud* GetHud()
{
    return Singleton<Hud>::Instance();
}

// The set holds notes, not keys: two keys that give the same note count as one, and the first
// release ends it.
std::set<int>& HeldNotes()
{
    static std::set<int> s_notes;
    return s_notes;
}

// The engine's sound player when it plays MIDI notes; null otherwise.
BassSoundPlayer* MidiPlayer()
{
    return dynamic_cast<BassSoundPlayer*>(Engine()->GetSoundPlayer().GetPtr());
}

// Set at the first note played by any organ, so the sound font is loaded once and only if an organ
// is played.
bool s_isMidiSetUp = false;

// The music volume factor before the keyboard silenced it, while it is
// silenced (by any organ).
bool s_isMusicSilenced = false;
// Meaningful only while s_isMusicSilenced is true.
float s_musicVolumeBefore = 1.0f;

GameObject* MakeOrgan()
{
    return new ArtefactOrgan;
}

}

ArtefactOrgan::ArtefactOrgan()
{
    static const int s_sellPrice = TruncateToInt(Engine()->GetConfigFloat("sell-organ"));
    SetController(SharedPtr<Controller>(new FallDownController));
    // Without the character the organ is still made, and PlayAnim then has nothing to animate.
    if (SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(kCharacterName))
        AddCharacter(character);
    m_description = Localise("organ");
    m_sellPrice = s_sellPrice;
    ActivateType(kTypeName);
}

ArtefactOrgan::~ArtefactOrgan()
{
    // An organ that goes with its keyboard in view gives the music back;
    // not while the engine itself goes.
    if (!Singleton<SingleEngine>::Exists())
        return;
    // An organ whose keyboard is hidden leaves the music alone, as another organ's keyboard may be
    // what silenced it.
    if (m_isKeysShown)
        RestoreMusic();
    // Its notes end with it: a key held as it went would sound on.
    ReleaseAllNotes();
}

bool ArtefactOrgan::Load(File* file)
{
    // The base class reads its part of the record first; the collision volume's name is the next
    // data line, as Save writes it.
    if (!PetTakeableMesh::Load(file))
        return false;
    if (!file->GetDataLine(m_collisionVolumeName)) {
        file->ReportError("Expected collision volume solid name for camera");
        return false;
    }
    SharedPtr<SolidComponent> volume = SolidComponent::LoadSolid(m_collisionVolumeName);
    if (!volume) {
        file->ReportError("Bad collision volume name for camera");
        return false;
    }
    SetCollisionVolume(volume);
    CreateShadow();
    SetShadowSize(2.0f);
    SetSpheres(2.0f, 0, 0, 0);

    // The keyboard is built in local pointers and stored only when all of it has loaded, so a
    // failure here leaves m_keys and m_panel as they were.
    SharedPtr<GuiLayout> keys(new GuiLayout);
    if (!keys->OpenAndLoad(kKeysLayoutFile)) {
        std::printf("Failed to load keys gui\n");
        return false;
    }
    for (int i = 0; i < keys->GetNumChildren(); ++i) {
        GuiOrganKey* key = dynamic_cast<GuiOrganKey*>(keys->GetChild(i).GetPtr());
        if (!key)
            continue;
        // The index is the child's place in the layout. A child that is not an organ key is passed
        // over but still uses up its index, so adding one among the keys shifts the notes of those
        // after it.
        key->SetOrgan(this, i);
        // The white keys get black lettering; the black ones keep the colour they have.
        if (!IsBlackKey(i))
            key->SetTextColour(Colour(0, 0, 0, 1));
    }
    SharedPtr<GuiSendable> panel(new GuiSendable);
    panel->AddChild(keys);
    SharedPtr<GuiTextButton> ok(new GuiTextButton);
    if (!ok->OpenAndLoad(kOkButtonFile)) {
        std::printf("Failed to load organ k/b OK button\n");
        return false;
    }
    ok->SetCommand(new OrganDoneCommand(this));
    panel->AddChild(ok);
    m_keys = keys;
    m_panel = panel;
    m_panel->SetLocalPos(kPanelAwayTop, kPanelLeft);
    // Comes after m_panel is set, because ShowKeys sends the panel out of view only if there is
    // one.
    ShowKeys(false);
    return true;
}

bool ArtefactOrgan::Save(File* file)
{
    return PetTakeableMesh::Save(file) && file->WriteComment("// Collision volume") &&
           file->Write(m_collisionVolumeName);
}

// While the organ is turning, the heading is worked out anew each frame, so it follows a player
// who walks about. Without a player or his orientation the turn waits, still pending, and goes on
// when he is back.
void ArtefactOrgan::Update()
{
    PetTakeableMesh::Update();
    if (!m_isTurning)
        return;
    GameObject* player = GetPlayerObject(0);
    const Orientation* at = player ? player->GetOrientation() : nullptr;
    if (!at)
        return;
    const float target = RadToDeg(GetXZAngle(at->GetX(), at->GetZ(), m_orientation.GetX(), m_orientation.GetZ()));
    m_headingInterpolator.SetTarget(target);
    m_headingInterpolator.Update(this);
    // The turn ends strictly below the limit: a difference of 4.9 degrees stops it, one of 5 does
    // not.
    if (std::fabs(AngleDifference(target, m_orientation.GetYRot())) < kFacingDegrees)
        m_isTurning = false;
}

void ArtefactOrgan::OnPlayerCollision(CharacterGameObject* player)
{
    if (PetPlayer* keeper = dynamic_cast<PetPlayer*>(player))
        keeper->SetUsedObject(this);
    PetTakeableMesh::OnPlayerCollision(player);
}

void ArtefactOrgan::Drop()
{
    if (GameObject* player = GetPlayerObject(0)) {
        if (const Orientation* at = player->GetOrientation()) {
            // A copy is raised and set back whole, which keeps his heading: from y 1 he goes to
            // 3.1. This happens before the base class puts the organ down.
            Orientation lifted = *at;
            VertexBase position = lifted.GetVertex();
            position.y += kDropLift;
            lifted.SetVertex(position);
            player->SetOrientation(lifted);
        }
    }
    PetTakeableMesh::Drop();
}

bool ArtefactOrgan::DoTouchAction(PetPlayer* player)
{
    if (player)
        player->SetCarried(this);
    return true;
}

std::string ArtefactOrgan::GetActionText()
{
    return GetState() == kStateCarried ? Localise("$$$61") : GetPickUpText();
}

void ArtefactOrgan::ShowNearMenu()
{
    GetHud()->HideAll();
    GetHud()->SetButton(0, GetPickUpText(), SharedPtr<PetCommand>(new ActionCommand));
    GetHud()->SetButton(1, Localise("play"), SharedPtr<PetCommand>(new PlayOrganCommand(this)));
}

void ArtefactOrgan::OnMouseButtonInUse(bool down)
{
    if (m_panel)
        m_panel->OnMouseButton(down, false, false);
}

bool ArtefactOrgan::IsMouseOverInUse()
{
    return m_panel && m_panel->IsMouseOver();
}

// A character outside the key map is ignored, pressed or released. There is no test for the panel,
// so the computer's keys play whenever the organ is the used object, even with the keyboard out of
// view.
void ArtefactOrgan::OnKeyInUse(char key, bool down)
{
    const int index = KeyIndexOf(key);
    if (index < 0)
        return;
    if (!down) {
        NoteOff(NoteOf(index));
        return;
    }
    NoteOn(NoteOf(index));
    TellRoomOrganPlayed(this);
    PlayAnim();
}

void ArtefactOrgan::Draw2dInUse()
{
    if (m_panel)
        m_panel->Render();
}

// Showing also makes the organ hop and lets Update turn it to the player. Hiding only clears the
// flag and slides the panel away: the music and the held notes are left to the caller.
void ArtefactOrgan::ShowKeys(bool isShown)
{
    m_isKeysShown = isShown;
    if (!isShown) {
        if (m_panel)
            m_panel->SendTo(kPanelLeft, kPanelAwayTop, kPanelSlideSeconds);
        return;
    }
    if (m_panel)
        m_panel->SendTo(kPanelLeft, kPanelTop, kPanelSlideSeconds);
    m_isTurning = true;
    SetFalling(true);
    SetVerticalVel(kHopSpeed);
}

// One colour is asked for at a time, since a black key lies over white ones and both can be under
// the mouse. The lowest matching index wins, and -1 means none, as it does before Load.
int ArtefactOrgan::GetKeyUnderMouse(bool isBlack) const
{
    for (int i = 0; m_keys && i < m_keys->GetNumChildren(); ++i) {
        const GuiOrganKey* key = dynamic_cast<const GuiOrganKey*>(m_keys->GetChild(i).GetPtr());
        if (key && IsBlackKey(i) == isBlack && key->IsUnderMouse())
            return i;
    }
    return -1;
}

// Where a black key overlaps a white one, both may be told of the same press. Whichever comes
// first, only the black note sounds: the black key ends the white note, and the white key gives
// way. Ending a note that is not held does nothing.
void ArtefactOrgan::KeyDown(int index)
{
    if (IsBlackKey(index)) {
        // The black key takes the press from the white key it lies over,
        // which a drag onto it may have sounded.
        const int white = GetKeyUnderMouse(false);
        if (white >= 0)
            NoteOff(NoteOf(white));
    } else if (GetKeyUnderMouse(true) >= 0) {
        // A black key lying over this white one takes the press.
        return;
    }
    NoteOn(NoteOf(index));
    TellRoomOrganPlayed(this);
    PlayAnim();
}

// White keys come first in the index and black ones start at s_firstBlack, each colour counting
// from its own 0. White index 9 is octave 1, step 2, so note 4 + 12 = 16. With s_firstBlack at 20,
// index 26 is the black key 6: octave 1, step 1, so note 3 + 12 = 15.
int ArtefactOrgan::NoteOf(int index)
{
    static const int s_firstBlack = TruncateToInt(Engine()->GetConfigFloat("organ-black-key"));
    // Indices below 0 count down from middle C as the positive ones count up.
    // Worked out in 64 bits: a first black key set far off makes notes far
    // beyond an int, which are kept at kFarNote, where nothing sounds.
    auto octaveAndStep = [](long long i, int perOctave, int& step) {
        // Rounds down for negative indices too, where plain division would round towards 0. For -1
        // with 7 keys the octave is -1 and the step 6, giving note 11 - 12 = -1; for -7 the step
        // is 0 and the note -12.
        const long long octave = i >= 0 ? i / perOctave : -((-i + perOctave - 1) / perOctave);
        // The step falls from 0 to perOctave - 1, which keeps it inside the note tables.
        step = static_cast<int>(i - octave * perOctave);
        return octave;
    };
    int step = 0;
    long long note = 0;
    if (index < s_firstBlack) {
        const long long octave = octaveAndStep(index, 7, step);
        note = kWhiteNotes[step] + 12 * octave;
    } else {
        // Widened before the subtraction, which could overflow an int if the first black key were
        // set far below 0. The difference is never negative in this branch.
        const long long octave = octaveAndStep(static_cast<long long>(index) - s_firstBlack, 5, step);
        note = kBlackNotes[step] + 12 * octave;
    }
    // The limits are applied before the cast, so the narrowing cannot change the value.
    return static_cast<int>(std::max<long long>(-kFarNote, std::min<long long>(kFarNote, note)));
}

bool ArtefactOrgan::IsBlackKey(int index)
{
    // The same setting as in NoteOf, so both agree on a key's colour. With it at 20, index 19 is
    // white and 20 is black.
    static const int s_firstBlack = TruncateToInt(Engine()->GetConfigFloat("organ-black-key"));
    return index >= s_firstBlack;
}

void ArtefactOrgan::NoteOn(int note)
{
    BassSoundPlayer* player = MidiPlayer();
    // Leaving before the set is touched means it holds only notes that were really sent to a MIDI
    // player.
    if (!player)
        return;
    if (!s_isMidiSetUp) {
        s_isMidiSetUp = true;
        player->MidiInit((File::GetRoot() + kSoundFontFile).c_str());
    }
    // The insertion succeeds only for a note not yet held, so a repeated press does not start it
    // again.
    if (HeldNotes().insert(note).second)
        player->MidiNoteOn(note);
}

void ArtefactOrgan::NoteOff(int note)
{
    BassSoundPlayer* player = MidiPlayer();
    // Only a held note is switched off. The player is tested first, so without one the note stays
    // in the set.
    if (player && HeldNotes().erase(note))
        player->MidiNoteOff(note);
}

void ArtefactOrgan::ReleaseAllNotes()
{
    // The loop runs over a copy because NoteOff erases from the set, which would invalidate the
    // iterator in use.
    for (int note : std::vector<int>(HeldNotes().begin(), HeldNotes().end()))
        NoteOff(note);
}

void ArtefactOrgan::OnKeysLost()
{
    ReleaseAllNotes();
}

void ArtefactOrgan::PlayAnim()
{
    const std::vector<SharedPtr<Character>>& characters = GetCharacters();
    if (characters.empty() || !characters.front())
        return;
    // The first character's number for "play" is used for all of them, so they must share the same
    // animation numbering.
    const int anim = characters.front()->GetAnimId("play");
    ForEachCharacter([anim](Character* character) { character->SetAnim(anim); });
}

void ArtefactOrgan::EndUse()
{
    // After "done" the keyboard is already hidden and the music back, so this part is skipped.
    if (m_isKeysShown) {
        ShowKeys(false);
        RestoreMusic();
    }
    // Done whether or not the keyboard was in view, as the computer's keys can hold notes without
    // it.
    ReleaseAllNotes();
    PetPlayer* keeper = GetPetPlayer();
    // Cleared only if it is this organ, so an object that has taken its place stays in use.
    if (keeper && keeper->GetUsedObject() == this)
        keeper->SetUsedObject(nullptr);
}

const std::set<int>& ArtefactOrgan::GetHeldNotes()
{
    return HeldNotes();
}

int ArtefactOrgan::KeyIndexOf(char key)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    // The zero character is ruled out first: strchr would find the map's terminator and give an
    // index one past the last key. Otherwise the position is the index, so the third character of
    // the map gives 2.
    const char* found = lower ? std::strchr(kKeyMap, lower) : nullptr;
    return found ? static_cast<int>(found - kKeyMap) : -1;
}

void ArtefactOrgan::SilenceMusic()
{
    const SharedPtr<SoundPlayer> player = Engine()->GetSoundPlayer();
    if (!player)
        return;
    // The volume is saved only on the first call. With the music at 0.8, a second call would
    // otherwise save the 0 set by the first, and the music would never come back.
    if (!s_isMusicSilenced) {
        s_musicVolumeBefore = player->GetSongMaxVolume();
        s_isMusicSilenced = true;
    }
    player->SetSongMaxVolume(0);
}

void ArtefactOrgan::RestoreMusic()
{
    const SharedPtr<SoundPlayer> player = Engine()->GetSoundPlayer();
    // Does nothing unless the music is silenced, so several callers may restore it in turn.
    // Without a player the flag stays set, and a later call can still restore the volume.
    if (!s_isMusicSilenced || !player)
        return;
    s_isMusicSilenced = false;
    player->SetSongMaxVolume(s_musicVolumeBefore);
}

PlayOrganCommand::PlayOrganCommand(ArtefactOrgan* organ)
{
    m_organ.Set(organ);
}

bool PlayOrganCommand::Do()
{
    PetCommand::Do();
    ArtefactOrgan* organ = m_organ.Get();
    // An organ that has left the game ends the command here, before the HUD is emptied or the
    // music silenced.
    if (!organ)
        return false;
    organ->ShowKeys(true);
    GetHud()->HideAll();
    organ->SilenceMusic();
    return false;
}

OrganDoneCommand::OrganDoneCommand(ArtefactOrgan* organ) : m_organ(organ)
{
}

bool OrganDoneCommand::Do()
{
    PetCommand::Do();
    if (m_organ)
        m_organ->ShowKeys(false);
    GetHud()->HideAll();
    // Restoring needs no organ, so the music comes back even when m_organ is null.
    ArtefactOrgan::RestoreMusic();
    return false;
}

void RegisterArtefactOrgan()
{
    Singleton<SingleGameObjectFactory>::Instance()->Add(ArtefactOrgan::kTypeName, &MakeOrgan);
}

}
