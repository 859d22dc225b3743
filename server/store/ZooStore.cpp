/*
 * Keeps players, uploads, zoos and statistics in SQLite over a pool of connections. Open prepares
 * the connections and fills the pool; each later call that needs the database holds a Lease on one
 * of them until it returns. Changes for an existing player go through ChangePlayer, which wraps
 * the check of the player and the change in one write transaction. An upload first lands in
 * pending, and Publish moves it into the player's row in zoos, from which the listing and the
 * downloads read. m_mutex covers the handing out of connections, not the SQL, so readers can run
 * side by side.
 */
#include "server/store/ZooStore.h"

#include "server/store/RandomId.h"
#include "server/store/Sqlite.h"

#include <ctime>

namespace Tovu {

namespace {

// Tries before giving up on finding a free id: with ids out of 2^31 one
// taken id in a million stores makes a second try rare already.
constexpr int kIdTries = 32;
// How long SQLite keeps trying for a lock that another connection holds: after five seconds the
// statement fails, and a call waiting to write ends in Failed.
constexpr int kBusyTimeoutMs = 5000;

// The keys carry rules the code relies on: pending holds one upload for each player and kind, and
// zoos one row for each player. The kind column stores the numbers of the Upload enum, so those
// must not change for existing databases. level and listed_seq stay NULL until a level is
// published. user_version is set in the same transaction as the tables, so a database has both or
// neither.
const char kSchema[] =
    "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE pending(player_id INTEGER NOT NULL REFERENCES players(id), kind INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY(player_id, kind));"
    "CREATE TABLE zoos(player_id INTEGER PRIMARY KEY REFERENCES players(id), zoo_id INTEGER NOT NULL UNIQUE,"
    " level BLOB, listed_seq INTEGER, image BLOB);"
    "CREATE INDEX zoos_listed ON zoos(listed_seq);"
    "CREATE TABLE stats(player_id INTEGER NOT NULL REFERENCES players(id), stat INTEGER NOT NULL,"
    " value INTEGER NOT NULL, PRIMARY KEY(player_id, stat));"
    "PRAGMA user_version = 1;";

// BEGIN IMMEDIATE takes the write lock at once, so that two writers never
// both read first and then find they cannot write. Rolled back unless
// committed.
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteDb& db) : m_db(db)
    {
        std::string problem;
        // A failed BEGIN shows only in IsOpen, which callers must ask before they write; without
        // the transaction each statement would commit by itself.
        m_isOpen = m_db.Exec("BEGIN IMMEDIATE", problem);
    }
    ~WriteTransaction()
    {
        std::string problem;
        if (m_isOpen)
            m_db.Exec("ROLLBACK", problem);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool IsOpen() const { return m_isOpen; }
    bool Commit()
    {
        std::string problem;
        if (!m_isOpen || !m_db.Exec("COMMIT", problem))
            return false;
        // Cleared only once COMMIT went through. After a failed one the destructor still rolls
        // back, so the connection does not return to the pool with a transaction open.
        m_isOpen = false;
        return true;
    }

private:
    SqliteDb& m_db;
    bool m_isOpen = false;
};

// The return value tells whether the query worked, isKnown whether the player exists, so that a
// store failure is not taken for an unknown id.
bool IsKnownPlayer(SqliteDb& db, int id, bool& isKnown)
{
    SqliteStatement find(db, "SELECT 1 FROM players WHERE id = ?");
    find.BindInt(1, id);
    const SqliteStatement::Step step = find.Next();
    isKnown = step == SqliteStatement::Step::Row;
    return step != SqliteStatement::Step::Failed;
}

}

// One connection, taken from the pool for a call's time.
class ZooStore::Lease {
public:
    explicit Lease(ZooStore& store) : m_store(store)
    {
        std::unique_lock<std::mutex> guard(store.m_mutex);
        // The second condition is for a store that was not opened: m_all is empty then, no
        // connection would ever be released, and the call would wait forever. Db() is null in that
        // case, which callers must check.
        store.m_released.wait(guard, [&] { return !store.m_free.empty() || store.m_all.empty(); });
        if (store.m_free.empty())
            return;
        m_db = store.m_free.back();
        store.m_free.pop_back();
    }
    ~Lease()
    {
        if (!m_db)
            return;
        {
            // The inner block ends the lock before the notify, so the woken thread can take the
            // mutex at once. One connection came back, so waking one waiter is enough.
            std::lock_guard<std::mutex> guard(m_store.m_mutex);
            m_store.m_free.push_back(m_db);
        }
        m_store.m_released.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    SqliteDb* Db() const { return m_db; }

private:
    ZooStore& m_store;
    SqliteDb* m_db = nullptr;
};

ZooStore::ZooStore() : m_newId(&MakeRandomId) {}

// Defined here, where SqliteDb is a complete type, as the unique_ptrs in m_all need it to delete
// their connections.
ZooStore::~ZooStore() = default;

bool ZooStore::Open(const std::string& path, int connections, std::string& problem)
{
    if (!m_all.empty()) {
        problem = "the store is open already";
        return false;
    }
    // Each connection to ":memory:" gets a separate database, so more than one would split the
    // store. Asking for 4 connections gives 4 for a file and 1 for memory; asking for 0 gives 1.
    const bool isMemory = path == ":memory:";
    const int count = isMemory || connections < 1 ? 1 : connections;
    // Collected aside until all are ready. If the third of four fails, the first two are closed on
    // return and the store stays unopened, so Open may be called again.
    std::vector<std::unique_ptr<SqliteDb>> opened;
    for (int i = 0; i < count; ++i) {
        auto db = std::make_unique<SqliteDb>();
        if (!db->Open(path, problem) || !Prepare(*db, problem))
            return false;
        opened.push_back(std::move(db));
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_all = std::move(opened);
    // m_all owns the connections and m_free only points at them. The pointers stay valid because a
    // second Open is refused once m_all is filled.
    for (const auto& db : m_all)
        m_free.push_back(db.get());
    return true;
}

bool ZooStore::Prepare(SqliteDb& db, std::string& problem)
{
    // In the write-ahead log a commit is in the operating system's hands
    // before it returns, so it survives the process being killed; only the
    // checkpoints sync. A power cut may lose the last commits before one,
    // never the database's soundness.
    if (!db.Exec("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs) +
                     "; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;",
                 problem))
        return false;
    WriteTransaction transaction(db);
    if (!transaction.IsOpen()) {
        problem = db.LastError();
        return false;
    }
    SqliteStatement version(db, "PRAGMA user_version");
    if (version.Next() != SqliteStatement::Step::Row) {
        problem = db.LastError();
        return false;
    }
    const long long found = version.ColumnInt(0);
    // Nothing was written, so leaving without a commit loses nothing; the destructor ends the
    // transaction.
    if (found == kSchemaVersion)
        return true;
    // Version 0 is what SQLite reports when none was ever set. That fits a new file as well as
    // some other program's database, and the look into sqlite_master below tells them apart.
    if (found != 0) {
        problem = "the store has schema version " + std::to_string(found) + ", this server knows version " +
                  std::to_string(kSchemaVersion);
        return false;
    }
    SqliteStatement tables(db, "SELECT 1 FROM sqlite_master");
    if (tables.Next() != SqliteStatement::Step::Done) {
        problem = "the file holds a database that is not a zoo server's store";
        return false;
    }
    if (!db.Exec(kSchema, problem))
        return false;
    if (!transaction.Commit()) {
        problem = db.LastError();
        return false;
    }
    return true;
}

int ZooStore::FindFreeId(SqliteDb& db, const char* sqlIsTaken)
{
    // A draw that is not positive uses up a try just as a taken id does, while a failed query ends
    // the search at once.
    for (int attempt = 0; attempt < kIdTries; ++attempt) {
        const int id = m_newId();
        if (id <= 0)
            continue;
        SqliteStatement taken(db, sqlIsTaken);
        taken.BindInt(1, id);
        const SqliteStatement::Step step = taken.Next();
        if (step == SqliteStatement::Step::Failed)
            return 0;
        if (step == SqliteStatement::Step::Done)
            return id;
    }
    return 0;
}

ZooStore::Outcome ZooStore::AddPlayer(const std::string& name, int& id)
{
    Lease lease(*this);
    if (!lease.Db())
        return Outcome::Failed;
    SqliteDb& db = *lease.Db();
    WriteTransaction transaction(db);
    if (!transaction.IsOpen())
        return Outcome::Failed;
    // The id is looked up and inserted under the same write lock, so no other writer can take it
    // in between.
    const int found = FindFreeId(db, "SELECT 1 FROM players WHERE id = ?");
    if (found == 0)
        return Outcome::Failed;
    SqliteStatement insert(db, "INSERT INTO players(id, name, created) VALUES(?, ?, ?)");
    insert.BindInt(1, found);
    insert.BindText(2, name);
    insert.BindInt(3, static_cast<long long>(std::time(nullptr)));
    if (!insert.Run() || !transaction.Commit())
        return Outcome::Failed;
    // Set only after the commit, so the caller's id is untouched on failure.
    id = found;
    return Outcome::Done;
}

// False also when the query fails or the store is not open, so it does not prove that the id is
// unknown.
bool ZooStore::HasPlayer(int id)
{
    Lease lease(*this);
    bool isKnown = false;
    return lease.Db() && IsKnownPlayer(*lease.Db(), id, isKnown) && isKnown;
}

ZooStore::Outcome ZooStore::ChangePlayer(int playerId, const std::function<Outcome(SqliteDb&)>& change)
{
    // The order of these locals matters, as they are destroyed in reverse: the transaction is
    // rolled back or already committed before the lease gives the connection to another thread.
    Lease lease(*this);
    if (!lease.Db())
        return Outcome::Failed;
    SqliteDb& db = *lease.Db();
    WriteTransaction transaction(db);
    bool isKnown = false;
    if (!transaction.IsOpen() || !IsKnownPlayer(db, playerId, isKnown))
        return Outcome::Failed;
    if (!isKnown)
        return Outcome::UnknownPlayer;
    const Outcome outcome = change(db);
    // Leaving without a commit rolls back whatever change had already written, so a change may
    // stop halfway and just return its outcome.
    if (outcome != Outcome::Done)
        return outcome;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

ZooStore::Outcome ZooStore::PutUpload(int playerId, Upload kind, const std::string& bytes)
{
    return ChangePlayer(playerId, [&](SqliteDb& db) {
        // The key is player and kind, so a second level replaces the first but leaves a waiting
        // picture alone.
        SqliteStatement put(db, "INSERT OR REPLACE INTO pending(player_id, kind, data) VALUES(?, ?, ?)");
        put.BindInt(1, playerId);
        put.BindInt(2, static_cast<int>(kind));
        put.BindBlob(3, bytes);
        return put.Run() ? Outcome::Done : Outcome::Failed;
    });
}

ZooStore::Outcome ZooStore::Publish(int playerId, Upload kind)
{
    return ChangePlayer(playerId, [&](SqliteDb& db) {
        // Must come before the update below: with nothing pending its subquery would give NULL and
        // wipe what is already published.
        SqliteStatement pending(db, "SELECT 1 FROM pending WHERE player_id = ? AND kind = ?");
        pending.BindInt(1, playerId);
        pending.BindInt(2, static_cast<int>(kind));
        const SqliteStatement::Step hasPending = pending.Next();
        if (hasPending == SqliteStatement::Step::Failed)
            return Outcome::Failed;
        if (hasPending == SqliteStatement::Step::Done)
            return Outcome::NothingPending;

        SqliteStatement existing(db, "SELECT zoo_id FROM zoos WHERE player_id = ?");
        existing.BindInt(1, playerId);
        const SqliteStatement::Step hasZoo = existing.Next();
        if (hasZoo == SqliteStatement::Step::Failed)
            return Outcome::Failed;
        // The first publishing of either kind creates the row and its zoo id; later ones keep
        // both. If the picture comes first, the zoo has an id but is not listed until a level
        // follows.
        if (hasZoo == SqliteStatement::Step::Done) {
            const int zooId = FindFreeId(db, "SELECT 1 FROM zoos WHERE zoo_id = ?");
            SqliteStatement insert(db, "INSERT INTO zoos(player_id, zoo_id) VALUES(?, ?)");
            insert.BindInt(1, playerId);
            insert.BindInt(2, zooId);
            // FindFreeId answers 0 when it found no id; the test comes first, so that 0 is not
            // inserted.
            if (zooId == 0 || !insert.Run())
                return Outcome::Failed;
        }
        // The bytes move inside the database, never through this process.
        SqliteStatement move(
            db, kind == Upload::Level
                    ? "UPDATE zoos SET level = (SELECT data FROM pending WHERE player_id = ?1 AND "
                      "kind = 0), listed_seq = (SELECT COALESCE(MAX(listed_seq), 0) + 1 FROM zoos) "
                      "WHERE player_id = ?1"
                    : "UPDATE zoos SET image = (SELECT data FROM pending WHERE player_id = ?1 AND "
                      "kind = 1) WHERE player_id = ?1");
        // One binding serves every ?1 in the statement. Publishing a level also takes the next
        // listing number: if the highest is 9 the zoo gets 10, and the first one ever gets 1. A
        // zoo published again thus moves to the top of the list, while a new picture leaves the
        // order alone.
        move.BindInt(1, playerId);
        SqliteStatement remove(db, "DELETE FROM pending WHERE player_id = ? AND kind = ?");
        remove.BindInt(1, playerId);
        remove.BindInt(2, static_cast<int>(kind));
        // The pending row is deleted only after its bytes were copied, and a failure of either
        // step undoes both, so the upload is still there for another try.
        return move.Run() && remove.Run() ? Outcome::Done : Outcome::Failed;
    });
}

ZooStore::Outcome ZooStore::PutStats(int playerId, const std::map<int, int>& stats)
{
    return ChangePlayer(playerId, [&](SqliteDb& db) {
        // Only the statistics in the map are written; others the player sent earlier keep their
        // values.
        for (const auto& stat : stats) {
            SqliteStatement put(db, "INSERT OR REPLACE INTO stats(player_id, stat, value) VALUES(?, ?, ?)");
            put.BindInt(1, playerId);
            put.BindInt(2, stat.first);
            put.BindInt(3, stat.second);
            if (!put.Run())
                return Outcome::Failed;
        }
        return Outcome::Done;
    });
}

ZooStore::Outcome ZooStore::ListNewest(size_t limit, std::vector<std::pair<int, std::string>>& zoos)
{
    zoos.clear();
    Lease lease(*this);
    if (!lease.Db())
        return Outcome::Failed;
    // The join supplies the name from players, and a zoo that has only a picture so far is left
    // out.
    SqliteStatement list(
        *lease.Db(), "SELECT zoos.zoo_id, players.name FROM zoos JOIN players ON players.id = zoos.player_id "
                     "WHERE zoos.level IS NOT NULL ORDER BY zoos.listed_seq DESC LIMIT ?");
    list.BindInt(1, static_cast<long long>(limit));
    for (;;) {
        const SqliteStatement::Step step = list.Next();
        if (step == SqliteStatement::Step::Done)
            return Outcome::Done;
        if (step == SqliteStatement::Step::Failed) {
            // Drops the rows read so far, so that a caller does not take a broken-off list for a
            // complete one.
            zoos.clear();
            return Outcome::Failed;
        }
        zoos.emplace_back(static_cast<int>(list.ColumnInt(0)), list.ColumnBytes(1));
    }
}

ZooStore::Outcome ZooStore::GetLevel(int zooId, std::string& level)
{
    // A zoo without a published level gives no row and so counts as UnknownZoo, not as an empty
    // level.
    return GetZooBytes("SELECT level FROM zoos WHERE zoo_id = ? AND level IS NOT NULL", zooId, level);
}

ZooStore::Outcome ZooStore::GetImage(int zooId, std::string& image)
{
    return GetZooBytes("SELECT image FROM zoos WHERE zoo_id = ? AND image IS NOT NULL", zooId, image);
}

ZooStore::Outcome ZooStore::GetZooBytes(const char* sql, int zooId, std::string& bytes)
{
    Lease lease(*this);
    if (!lease.Db())
        return Outcome::Failed;
    SqliteStatement find(*lease.Db(), sql);
    find.BindInt(1, zooId);
    const SqliteStatement::Step step = find.Next();
    if (step == SqliteStatement::Step::Failed)
        return Outcome::Failed;
    if (step == SqliteStatement::Step::Done)
        return Outcome::UnknownZoo;
    // Assigned only when a row was found; with the other outcomes the caller's string stays as it
    // was.
    bytes = find.ColumnBytes(0);
    return Outcome::Done;
}

bool ZooStore::CheckIntegrity(std::string& problem)
{
    Lease lease(*this);
    if (!lease.Db()) {
        problem = "the store is not open";
        return false;
    }
    SqliteStatement check(*lease.Db(), "PRAGMA integrity_check");
    if (check.Next() != SqliteStatement::Step::Row) {
        problem = lease.Db()->LastError();
        return false;
    }
    // SQLite answers a sound database with the single row "ok", so problem holds "ok" when this
    // returns true.
    problem = check.ColumnBytes(0);
    return problem == "ok";
}

}
