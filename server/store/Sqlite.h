#pragma once
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Tovu {

// One open SQLite database connection; closed when it goes. Used by one
// thread at a time.
class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens or creates path; false with the reason in problem.
    bool Open(const std::string& path, std::string& problem);
    // Runs statements that return no rows; false with SQLite's message.
    bool Exec(const std::string& sql, std::string& problem);
    sqlite3* Handle() const { return m_db; }
    std::string LastError() const;

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement; finalized when it goes. Bind indices count from 1,
// column indices from 0.
class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return m_statement != nullptr; }
    void BindInt(int index, long long value);
    void BindText(int index, const std::string& text);
    void BindBlob(int index, const std::string& bytes);
    // Steps once: Row while rows come, Done at the end, Failed on an error
    // (SQLITE_BUSY after the connection's busy time-out among them).
    enum class Step { Row, Done, Failed };
    Step Next();
    // Runs a statement that returns no rows: true when it went through.
    bool Run() { return Next() == Step::Done; }
    long long ColumnInt(int column) const;
    std::string ColumnBytes(int column) const;
    bool IsColumnNull(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

}
