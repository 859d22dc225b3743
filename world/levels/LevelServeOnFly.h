#pragma once
#include "foundation/core/SharedPtr.h"

#include <map>
#include <string>

namespace Tovu {

class File;
class Level;
class LevelFactorySimple;

// Turns level-factory files (".tovu2") into playable levels and keeps the
// level being played (Singleton<LevelServeOnFly>). A load runs one step per
// call (0 failed after a report, 1 done, 2 call again): first one worker
// read per call, then one worker run per call, so that a loading screen can
// draw between the calls. Finished levels are cached by the name they were
// asked for, each with the factory that built it, so that returning to a
// level neither reads nor builds it again and a later save writes that
// level's own workers.
//
// Shipped files are read from the data archive (or the data folder) by
// their name without directories, the binary form "<name>b" first; files
// in the player's save folder are read by their full path. Saving writes
// the text form only, and never leaves a partly written file in place.
//
// Main thread only.
class LevelServeOnFly {
public:
    LevelServeOnFly();
    ~LevelServeOnFly();
    LevelServeOnFly(const LevelServeOnFly&) = delete;
    LevelServeOnFly& operator=(const LevelServeOnFly&) = delete;

    // Null before the first finished load.
    SharedPtr<Level> GetLevel() const;
    // The game reads its progress and adds workers to it while playing.
    SharedPtr<LevelFactorySimple> GetLevelFactory() const;

    // One step of loading name; call again with the same arguments while it
    // answers 2. With factoryOnly the workers are read and nothing is built
    // or cached. A level whose workers built no room fails ("Level has no
    // rooms."). A failed load (0) forgets the file, so that the next call
    // opens it afresh.
    int Load(const std::string& name, bool userDefined, int levelId, bool factoryOnly);
    // One step of loading from a file the caller opened (a downloaded zoo in
    // memory, after NewFactory); the finished level is cached under name.
    int LoadFromFile(File* file, const std::string& name, int levelId, bool factoryOnly);
    // A new, empty factory; the engine's game-object registry is emptied.
    // The current level stays.
    void NewFactory();
    // Forgets the cached levels and the current file name, so that the next
    // Load opens its file again.
    void ClearCache();
    // Writes the current factory to name as a text file (by its full path).
    // With binary nothing is written and the answer is true.
    bool SaveLevel(const std::string& name, bool binary);
    bool SaveFactory(File* file);

private:
    struct CachedLevel {
        SharedPtr<Level> level;
        SharedPtr<LevelFactorySimple> factory;
    };

    // Opens name into m_file; false after a report.
    bool OpenFile(const std::string& name, bool userDefined);

    SharedPtr<Level> m_level;
    SharedPtr<LevelFactorySimple> m_factory;
    std::map<std::string, CachedLevel> m_cache;
    std::string m_fileName;
    // The file being read, held from one call to the next.
    SharedPtr<File> m_file;
};

}
