#pragma once
#include "world/levels/PlacementList.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <map>
#include <vector>

namespace Tovu {

class File;
class Level;
class LevelWorker;

// The workers that build one level, read from and written to a
// level-factory file, and the level they build. Reading and building both
// go one worker per call (0 failed after a report, 1 done, 2 call again), so
// that a loading screen can show progress between calls. The factory also
// remembers which worker made each game object, so that an object taken out
// of the level for good leaves the next save too.
class LevelFactory : public Shareable {
public:
    LevelFactory();
    ~LevelFactory() override;

    // One build step; the first call creates the level with the id.
    virtual int CreateLevel(int levelId) = 0;
    // One read step.
    virtual int Load(File* file) = 0;
    virtual bool Save(File* file) = 0;
    // Forgets the worker that made the object (nothing when none did).
    virtual void RemoveObjectWorker(int objectId);

    // The worker becomes the one recorded for the object, replacing any.
    void RecordObjectWorker(SharedPtr<LevelWorker> worker, int objectId);
    // Null when no worker is recorded for the object.
    SharedPtr<LevelWorker> GetObjectWorker(int objectId) const;

    // Null until the first CreateLevel.
    SharedPtr<Level> GetLevel() const;
    PlacementList& GetPlacementList() { return m_placementList; }

protected:
    std::map<int, SharedPtr<LevelWorker>> m_objectWorkers;
    SharedPtr<Level> m_level;
    PlacementList m_placementList;
};

// The play-area size ("play_area_size") and grid spacing
// ("level_grid_spacing") of the game configuration are read by the first
// level build of a run and kept for the rest of it. This forgets them, so
// that the next build reads them again: a new run within one process (a
// test with an engine of its own) starts from its own configuration.
void ForgetLevelGridSettings();

// The level factory the system uses: its workers in file order, then in the
// order they were added while the level is played.
//
// A file may list no workers (a downloaded zoo can): the level is then
// created empty and the first build step answers 1.
class LevelFactorySimple : public LevelFactory {
public:
    LevelFactorySimple();
    ~LevelFactorySimple() override;

    // Creates the level on the first call: its id, the play-area size of the
    // game configuration, start position (0, 1, 0), and the placement grid
    // (which draws one random number per square). Then runs the next worker.
    int CreateLevel(int levelId) override;
    // Reads the worker count on the first call, then one worker per call.
    int Load(File* file) override;
    // The number of workers held, then each one's type name and record.
    bool Save(File* file) override;
    void RemoveObjectWorker(int objectId) override;

    // Appends a worker made while the level is played (a bought item, a new
    // pet), so that the next save writes it; with runNow it is added to the
    // level at once (when there is a level). The counters stay.
    void AddWorker(SharedPtr<LevelWorker> worker, bool runNow);

    // The count read from the file, lowered by one for each worker removed.
    int GetWorkerCount() const { return m_workerCount; }
    // The workers run so far.
    int GetWorkersDone() const { return m_workersRun; }
    const std::vector<SharedPtr<LevelWorker>>& GetWorkers() const { return m_workers; }

private:
    std::vector<SharedPtr<LevelWorker>> m_workers;
    int m_workersRead = 0;
    int m_workerCount = 0;
    int m_workersRun = 0;
    bool m_isCountRead = false;
};

}
