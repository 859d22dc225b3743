#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class SqliteDb;

// The zoo server's store: players with the names they gave, each player's
// uploads waiting to be published, the published zoos (a level, a picture,
// an id of the store's own) and each player's latest statistics, in one
// SQLite database in write-ahead-log mode. Every change is one transaction,
// committed before the call returns, so that what a call reported done
// survives the process being killed at any moment.
//
// Safe to call from several threads: each call takes one of the store's
// connections for its time, waiting while all are in use; writers queue on
// SQLite's lock for up to its busy time-out.
class ZooStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "zoos.sqlite";
    // A picture or a level waiting for its copy request.
    enum class Upload { Level = 0, Image = 1 };
    enum class Outcome { Done, UnknownPlayer, NothingPending, UnknownZoo, Failed };
    // Makes a new id from 1 to INT_MAX.
    using IdSource = std::function<int()>;

    ZooStore();
    ~ZooStore();
    ZooStore(const ZooStore&) = delete;
    ZooStore& operator=(const ZooStore&) = delete;

    // Opens the database at path, making it and its tables when it does
    // not exist, with this many connections; ":memory:" makes a store in
    // memory with one. Refuses a database of another schema version or one
    // that holds other tables. False with the reason in problem.
    bool Open(const std::string& path, int connections, std::string& problem);
    // Ids come from the system's random source unless a test sets its own;
    // set before the store is used.
    void SetIdSource(IdSource source) { m_newId = std::move(source); }

    Outcome AddPlayer(const std::string& name, int& id);
    bool HasPlayer(int id);
    // Keeps bytes as the player's pending upload of that kind, replacing
    // an earlier one.
    Outcome PutUpload(int playerId, Upload kind, const std::string& bytes);
    // Moves the pending upload into the player's zoo: a level lists the zoo
    // (as the newest), a picture is kept with it.
    Outcome Publish(int playerId, Upload kind);
    Outcome PutStats(int playerId, const std::map<int, int>& stats);
    // The newest listed zoos first: the zoo's id and its player's name.
    Outcome ListNewest(size_t limit, std::vector<std::pair<int, std::string>>& zoos);
    Outcome GetLevel(int zooId, std::string& level);
    Outcome GetImage(int zooId, std::string& image);
    // SQLite's integrity check; false with its first finding.
    bool CheckIntegrity(std::string& problem);

private:
    class Lease;
    bool Prepare(SqliteDb& db, std::string& problem);
    // A new id for which sqlIsTaken (the id bound to its one parameter)
    // finds no row, within the caller's write transaction; 0 when none was
    // found.
    int FindFreeId(SqliteDb& db, const char* sqlIsTaken);
    // Runs change in one write transaction for a known player, committed
    // when change answers Done; UnknownPlayer without running it otherwise.
    Outcome ChangePlayer(int playerId, const std::function<Outcome(SqliteDb&)>& change);
    // The one column sql selects of the zoo with that id.
    Outcome GetZooBytes(const char* sql, int zooId, std::string& bytes);

    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<SqliteDb*> m_free;
    std::vector<std::unique_ptr<SqliteDb>> m_all;
    IdSource m_newId;
};

}
