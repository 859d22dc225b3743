#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// The game's part in renaming and deleting a player: it moves or removes the
// files it keeps under the player's name. The roster calls it only once the
// roster file holds the change. A change an earlier run left unfinished is
// handed over again, with some files maybe moved or removed already: a
// file that is no longer there is simply left out.
class GameSpecificEditDelete : public Shareable {
public:
    virtual void RenamePlayer(const std::string& oldName, const std::string& newName) = 0;
    // Empty when the player's files may go from the old name to the new one;
    // otherwise why not, for the report. Asked before a rename changes
    // anything.
    virtual std::string CheckRename(const std::string& /*oldName*/, const std::string& /*newName*/)
    {
        return std::string();
    }
    virtual void DeletePlayer(const std::string& name) = 0;
};

// Whether a name may stand in the roster: 1 to kMaxPlayerNameLength
// characters, each an ASCII letter, a digit or a space, and not only spaces.
// These are the characters the name-entry screen lets a player type; every
// name of the roster becomes part of file names in the save folder.
constexpr int kMaxPlayerNameLength = 64;
bool IsValidPlayerName(const std::string& name);
// Whether a name read back from the roster file or its note of a change is
// kept: 1 to kMaxPlayerNameLength bytes, not only spaces, and nothing that
// could take its files out of the save folder or break its line (no "/",
// "\", "..", nor a control character). A name written into the file by hand
// may hold more than a player can type ("jean-luc", "O'Brien"); it stays,
// and is written again at the next save.
bool IsKeepablePlayerName(const std::string& name);

// The roster of player names and their ids, a copy of "playernames.cfg" in
// the save folder (Singleton<PlayerNames>): "// File version", 11, an empty
// line, the count, the names one a line, then the ids one a line. The
// screens load it before they show names; adding changes the copy only and
// the caller saves. Names are compared byte for byte. Main thread only.
//
// A rename or a delete changes the roster file first and the player's
// files after it, through the hook. So that a crash between the two never
// leaves a name without its files, the change is first noted in
// "playernames-pending.cfg"; the note goes once the files are done. A note
// still there at the next Load (or change) with a hook installed is
// finished: the files follow the roster file when it holds the change, and
// nothing happens when it does not. Each file is written whole under a
// temporary name and renamed into place.
class PlayerNames {
public:
    struct NameIdPair {
        std::string name;
        int id = -1;
    };

    // The moments of a rename or a delete, for tests that stop the program
    // there.
    enum class Step { PendingNoted, RosterSaved, FilesChanged };
    using StepObserver = void (*)(Step step);

    // Empties the roster and reads the file. No file, or no count, gives an
    // empty roster; a count beyond the file's end stops at its end. The
    // lines after the count are taken by their place: the count's lines of
    // names, then as many ids. A name that is no valid player name (an
    // empty line or a comment among them too) is dropped with a message,
    // with its own id; an id line that is no number gives -1. A file with
    // more lines than names and ids (a planted name broken over two lines)
    // has its ids read from its end, with a message. With a hook
    // installed, a change an earlier run left unfinished is then finished.
    // Always true.
    bool Load();
    // Writes the whole file; the old file stays whole until the new one is.
    // A file there that gives no count of names (damaged, or no roster) is
    // first kept aside as "playernames-kept-<n>.cfg", never written over.
    // False, after a report, when it could not be written or kept aside.
    bool Save();

    int GetNumNames() const { return static_cast<int>(m_entries.size()); }
    // i from 0 to GetNumNames() - 1.
    std::string GetName(int i) const { return m_entries[static_cast<size_t>(i)].name; }
    int GetIdByIndex(int i) const { return m_entries[static_cast<size_t>(i)].id; }
    // The id of the first entry with the name; -1 when none has it.
    int GetId(const std::string& name) const;
    bool IsNameInRoster(const std::string& name) const;

    // Appends (name, -1) without saving. False, after a report, for a name
    // that is no valid player name.
    bool AddName(const std::string& name);
    // Sets the id of the first entry with the name and saves. False when no
    // entry has the name or the save failed (the id is then as before).
    bool SetId(const std::string& name, int id);
    // Whether the hook lets the old name's files go to the new name (none
    // of the new name's is there already); false after a report. True
    // without a hook.
    bool CanRename(const std::string& oldName, const std::string& newName) const;
    // The first entry with the old name becomes (new name, -1); the roster
    // is saved and then the hook moves the player's files. False when no
    // entry has the old name, the new name is not valid or the hook refuses
    // the rename (after a report, nothing changed); false, with the roster
    // and the files as they were, when the save failed.
    bool Rename(const std::string& oldName, const std::string& newName);
    // Removes every entry with the name, saves, and then lets the hook
    // delete the player's files once. False as Rename.
    bool Delete(const std::string& name);
    // Loads the roster, empties it, saves, and then lets the hook delete the
    // files of every name that was in it, in order. False, deleting nothing,
    // when the save failed.
    bool DeleteAll();

    void SetEditDeleteHook(const SharedPtr<GameSpecificEditDelete>& hook) { m_hook = hook; }

    // The roster file's path in the save folder.
    static std::string GetFileName();
    // The note of an unfinished rename or delete, in the save folder.
    static std::string GetPendingFileName();

    // Null for none; a test's own.
    static void SetStepObserver(StepObserver observer);

private:
    // The index of the first entry with the name; -1 when none.
    int Find(const std::string& name) const;
    // Reads the roster file into entries (emptied first), as Load describes.
    static void ReadFile(std::vector<NameIdPair>& entries);
    // Notes the change ("rename" with the old and the new name, or "delete"
    // with the names); false, after a report, when the note could not be
    // written.
    static bool NotePendingChange(const std::string& change, const std::vector<std::string>& names);
    static void DropPendingChange();
    // Finishes a change an earlier run left noted, against the roster file
    // as it is on disk, then drops the note. Needs the hook.
    void FinishPendingChange();

    std::vector<NameIdPair> m_entries;
    SharedPtr<GameSpecificEditDelete> m_hook;
};

}
