/*
 * Builds a level in small steps from a list of workers read from a text file. Load reads at most
 * one worker a call and CreateLevel runs at most one; both return 0 on failure, 2 to be called
 * again and 1 when done. The workers share the level and one placement list. A map from object id
 * to worker lets an object's removal also take its worker off the list, so that Save no longer
 * writes it. Workers point back at their factory without owning it, and the destructors clear
 * those pointers.
 */
#include "world/levels/LevelFactory.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/Orientation.h"

#include <algorithm>
#include <cmath>

namespace Tovu {

namespace {

// The play-area size and grid spacing of the game configuration, read by
// the first level build of the run and kept for the rest of it.
struct GridSettings {
    int playAreaSize = 0;
    float spacing = 0.0f;
    bool isRead = false;
};

GridSettings s_gridSettings;

const GridSettings& GetGridSettings()
{
    if (!s_gridSettings.isRead) {
        SingleEngine* engine = Singleton<SingleEngine>::Instance();
        s_gridSettings.playAreaSize = TruncateToInt(engine->GetConfigFloat("play_area_size"));
        s_gridSettings.spacing = engine->GetConfigFloat("level_grid_spacing");
        s_gridSettings.isRead = true;
    }
    return s_gridSettings;
}

}

void ForgetLevelGridSettings()
{
    // The default value has isRead false, so the next CreateLevel reads the configuration again. A
    // level already begun keeps its size and spacing.
    s_gridSettings = GridSettings();
}

LevelFactory::LevelFactory() = default;

LevelFactory::~LevelFactory()
{
    // A worker someone else still holds must not reach back into a factory
    // that is gone.
    for (const auto& entry : m_objectWorkers) {
        // The owner is compared because a worker may belong to another factory by now.
        if (entry.second && entry.second->GetOwner() == this)
            entry.second->SetOwner(nullptr);
    }
}

void LevelFactory::RemoveObjectWorker(int objectId)
{
    m_objectWorkers.erase(objectId);
}

void LevelFactory::RecordObjectWorker(SharedPtr<LevelWorker> worker, int objectId)
{
    // A second record for the same object id replaces the first.
    m_objectWorkers[objectId] = worker;
}

SharedPtr<LevelWorker> LevelFactory::GetObjectWorker(int objectId) const
{
    const auto found = m_objectWorkers.find(objectId);
    return found == m_objectWorkers.end() ? SharedPtr<LevelWorker>() : found->second;
}

SharedPtr<Level> LevelFactory::GetLevel() const
{
    // For LevelFactorySimple this is empty before the first CreateLevel, and between its steps it
    // is the partly built level.
    return m_level;
}

LevelFactorySimple::LevelFactorySimple() = default;

LevelFactorySimple::~LevelFactorySimple()
{
    for (const SharedPtr<LevelWorker>& worker : m_workers) {
        if (worker->GetOwner() == this)
            worker->SetOwner(nullptr);
    }
}

int LevelFactorySimple::CreateLevel(int levelId)
{
    // The level id counts only in the call that makes the level. With two workers, the first call
    // makes the level, runs one worker and returns 2; the second runs the other and returns 1.
    const GridSettings& grid = GetGridSettings();
    if (!m_level) {
        m_level = new Level;
        m_level->SetId(levelId);
        m_level->SetPlayAreaSize(grid.playAreaSize);
        m_placementList.Init(static_cast<float>(grid.playAreaSize), grid.spacing);
        m_workersRun = 0;
        Orientation start;
        start.SetVertex(VertexBase(0.0f, 1.0f, 0.0f));
        // Set before the first worker runs, so a start that a worker sets is not overwritten.
        m_level->SetStartOrientation(start);
    }
    // No worker left to run (a file without workers leads here at once).
    if (m_workersRun >= m_workerCount || m_workersRun >= static_cast<int>(m_workers.size()))
        return 1;
    // A failing worker is not counted as run, so another call tries the same one again.
    if (!m_workers[static_cast<size_t>(m_workersRun)]->AddToLevel(m_level.GetPtr(), &m_placementList))
        return 0;
    ++m_workersRun;
    return m_workersRun == m_workerCount ? 1 : 2;
}

int LevelFactorySimple::Load(File* file)
{
    // The count is read once, ahead of the first worker. For a file with two workers the calls
    // return 2, 2 and 1; with none, the first call returns 1.
    if (!m_isCountRead) {
        if (!file->GetInteger(m_workerCount) || m_workerCount < 0) {
            m_workerCount = 0;
            file->ReportError("Expected number of workers.");
            return 0;
        }
        m_isCountRead = true;
    }
    if (m_workersRead >= m_workerCount)
        return 1;
    // Counted before it is read, so a worker that fails to load leaves m_workers shorter than
    // m_workerCount. CreateLevel checks against both for that reason.
    ++m_workersRead;
    std::string typeName;
    if (!file->GetDataLine(typeName)) {
        file->ReportError("Expected worker name.");
        return 0;
    }
    SharedPtr<LevelWorker> worker(Singleton<SingleLevelWorkerFactory>::Instance()->Create(typeName));
    if (!worker) {
        file->ReportError("Bad worker name: " + typeName);
        return 0;
    }
    // The worker reads its own data from the same file and must stop where the next worker's name
    // begins.
    if (!worker->Load(file)) {
        file->ReportError("Failed loading worker.");
        return 0;
    }
    worker->SetOwner(this);
    m_workers.push_back(worker);
    return 2;
}

bool LevelFactorySimple::Save(File* file)
{
    // Writes the length of the list, not m_workerCount, so the number matches the workers that
    // follow, including those from AddWorker. The layout is the one Load reads: the count, then a
    // type name and the worker's data for each.
    if (!file->WriteInteger(static_cast<int>(m_workers.size())))
        return false;
    for (const SharedPtr<LevelWorker>& worker : m_workers) {
        if (!file->Write(worker->GetTypeName()) || !worker->Save(file)) {
            file->ReportError("Couldn't save level factory worker.");
            return false;
        }
    }
    return true;
}

void LevelFactorySimple::RemoveObjectWorker(int objectId)
{
    const auto found = m_objectWorkers.find(objectId);
    if (found == m_objectWorkers.end())
        return;
    // Held here until the end of the call: the map and the vector may hold
    // the worker's last references.
    const SharedPtr<LevelWorker> worker = found->second;
    const auto inList = std::find_if(m_workers.begin(), m_workers.end(), [&worker](const SharedPtr<LevelWorker>& w) {
        return w.GetPtr() == worker.GetPtr();
    });
    // A worker that made several objects leaves once; the count follows
    // the list.
    if (inList != m_workers.end()) {
        m_workers.erase(inList);
        --m_workerCount;
    }
    // Only this id goes. If one worker made objects 5 and 6, removing 5 takes it off the list,
    // while 6 still finds it in the map; removing 6 later just drops that entry.
    LevelFactory::RemoveObjectWorker(objectId);
}

void LevelFactorySimple::AddWorker(SharedPtr<LevelWorker> worker, bool runNow)
{
    if (!worker)
        return;
    m_workers.push_back(worker);
    // The owner is set before the worker runs, so that it can reach this factory while it adds to
    // the level.
    worker->SetOwner(this);
    // Before a level exists, the worker is only put on the list, even with runNow.
    if (runNow && m_level)
        worker->AddToLevel(m_level.GetPtr(), &m_placementList);
}

}
