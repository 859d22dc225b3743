#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/behaviours/HeadingInterpolator.h"
#include "zoo/commands/PetCommand.h"
#include "zoo/player/InGameRef.h"
#include "zoo/takeables/PetTakeableComp.h"

#include <set>
#include <string>

namespace Tovu {

class CharacterGameObject;
class File;
class GuiLayout;
class GuiSendable;

// The organ: a takeable drawn as the character "organ" that plays notes.
// Once the keeper has touched it, the computer keyboard plays it: the keys
// of "zxcvbnmqwertyu" are its white keys from middle C up, those of
// "sdghj23567" its black keys. Its "play" button slides an on-screen
// keyboard into view (the keys of "piano-keys-gui-layout.txt" and the OK
// button of "organ-ok-button.txt"), whose keys sound while the mouse holds
// them; while it shows the music is silent. Every note tells the room's
// takeables that music was played, and the organ plays its "play"
// animation and turns to face the keeper.
//
// Notes go to the MIDI synthesiser of the engine's sound player, set up
// with the sound font "pinkullo.sf2" of the resource root at the first
// note; with any other sound player they do nothing. The notes sounding
// are one set for the whole program, so a note held is not struck again.
//
// Key indices: the white keys first, from 0; the black keys from
// "organ-black-key" (14) on, as the layout holds them.
//
// Its level record: the takeable's orientation, then "// Collision volume"
// and the solid it collides as.
class ArtefactOrgan : public PetTakeableMesh {
public:
    static constexpr const char* kTypeName = "organ";
    static constexpr const char* kCharacterName = "organ";
    // The volume an organ made in code collides as, until a record names
    // another: its save then names one that loads back.
    static constexpr const char* kCollisionVolumeName = "organ-coll.leaf";
    static constexpr const char* kKeysLayoutFile = "piano-keys-gui-layout.txt";
    static constexpr const char* kOkButtonFile = "organ-ok-button.txt";
    static constexpr const char* kSoundFontFile = "pinkullo.sf2";
    // The computer keys, in key index order.
    static constexpr const char* kKeyMap = "zxcvbnmqwertyusdghj23567";

    ArtefactOrgan();
    ~ArtefactOrgan() override;

    const char* GetTypeName() override { return kTypeName; }
    // False after "Failed to load PetTakeable OR", "Expected collision
    // volume solid name for camera", "Bad collision volume name for camera"
    // (the texts the camera uses), or with "Failed to load keys gui" or
    // "Failed to load organ k/b OK button" on standard output.
    bool Load(File* file) override;
    bool Save(File* file) override;
    // The takeable's update, then the turn towards the keeper.
    void Update() override;
    // The keeper who touches the organ plays it from then on.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // The keeper is lifted 2.1 first, so that he lands on the organ.
    void Drop() override;
    bool DoTouchAction(PetPlayer* player) override;
    // "$$$61" while carried, else the pick-up text.
    std::string GetActionText() override;
    // The pick-up button and "play".
    void ShowNearMenu() override;
    void OnMouseButtonInUse(bool down) override;
    bool IsMouseOverInUse() override;
    void OnKeyInUse(char key, bool down) override;
    // Every note sounding stops: no key-up will come for it.
    void OnKeysLost() override;
    void Draw2dInUse() override;

    // True slides the keyboard panel in, to row 3, column 4, in half a
    // second, and turns the organ to the keeper with a hop; false slides it
    // out above the screen.
    void ShowKeys(bool isShown);
    // The mouse pressed on, or dragged into, on-screen key index.
    void KeyDown(int index);
    static int NoteOf(int index);
    static bool IsBlackKey(int index);
    // Sounds the note (0 is middle C) unless it sounds already; the first
    // note of the program sets up the synthesiser.
    static void NoteOn(int note);
    // Releases the note if it sounds.
    static void NoteOff(int note);
    // Releases every note sounding.
    static void ReleaseAllNotes();
    void PlayAnim();
    // Out of use, as its keyboard's OK button leaves it (the keyboard slid
    // away, the music back), its notes released, and no longer the
    // keeper's used object. For an organ that leaves the zoo while in use
    // (sold).
    void EndUse();

    // The notes sounding.
    static const std::set<int>& GetHeldNotes();
    // The key index of a computer key (either case); -1 for a key that
    // plays nothing.
    static int KeyIndexOf(char key);

    // The music volume factor of the engine's sound player goes to 0 while
    // a keyboard shows, and back to what it was before when the keyboard
    // goes (by its OK button, or with its organ): never to full when the
    // player had switched the music off.
    static void SilenceMusic();
    static void RestoreMusic();

    GuiSendable* GetKeyboardPanel() const { return m_panel.GetPtr(); }
    GuiLayout* GetKeysLayout() const { return m_keys.GetPtr(); }
    bool IsTurning() const { return m_isTurning; }
    // The last ShowKeys asked for the keyboard in view.
    bool IsKeysShown() const { return m_isKeysShown; }
    const std::string& GetCollisionVolumeName() const { return m_collisionVolumeName; }

private:
    // The index of the on-screen key of the colour that has the mouse over
    // it now; -1 for none.
    int GetKeyUnderMouse(bool isBlack) const;

    std::string m_collisionVolumeName = kCollisionVolumeName;
    SharedPtr<GuiLayout> m_keys;
    SharedPtr<GuiSendable> m_panel;
    HeadingInterpolator m_headingInterpolator;
    bool m_isTurning = false;
    bool m_isKeysShown = false;
};

// HUD button "play" at the organ: the keyboard panel slides in, the HUD
// empties and the music is silenced. Nothing once the organ has left the
// game.
class PlayOrganCommand : public PetCommand {
public:
    explicit PlayOrganCommand(ArtefactOrgan* organ);
    bool Do() override;

private:
    InGameRef<ArtefactOrgan> m_organ;
};

// The keyboard panel's OK button: the panel slides out, the HUD empties and
// the music comes back at the volume it had.
class OrganDoneCommand : public PetCommand {
public:
    explicit OrganDoneCommand(ArtefactOrgan* organ);
    bool Do() override;

private:
    // The panel's owner: the button and this command go with it.
    ArtefactOrgan* m_organ;
};

// Registers the game-object type "organ".
void RegisterArtefactOrgan();

}
