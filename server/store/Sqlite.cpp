/*
 * Ties SQLite connections and prepared statements to the lifetimes of objects. SqliteDb opens a
 * connection and runs whole scripts; SqliteStatement compiles one statement on it, takes the bound
 * values and is stepped by Next before its columns are read. Errors come back as results, not
 * exceptions. A statement must be destroyed before its connection, which SQLite will not close
 * while statements remain.
 */
#include "server/store/Sqlite.h"

#include <sqlite3.h>

namespace Tovu {

SqliteDb::~SqliteDb()
{
    // Closing the last connection checkpoints the write-ahead log into the
    // database and removes it.
    if (m_db)
        sqlite3_close(m_db);
}

bool SqliteDb::Open(const std::string& path, std::string& problem)
{
    // NOMUTEX drops SQLite's own lock on the connection, so the callers must keep two threads from
    // using it at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed, so the message is copied first.
        problem = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    return true;
}

bool SqliteDb::Exec(const std::string& sql, std::string& problem)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    problem = message ? message : LastError();
    sqlite3_free(message);
    return false;
}

std::string SqliteDb::LastError() const
{
    return m_db ? sqlite3_errmsg(m_db) : "no database";
}

SqliteStatement::SqliteStatement(SqliteDb& db, const char* sql)
{
    // The constructor reports no error: the statement stays null, and the first Next answers
    // Failed.
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::BindInt(int index, long long value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::BindText(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text may go before the statement is
    // stepped.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, const std::string& bytes)
{
    // A zero-length blob, not NULL, for empty bytes.
    sqlite3_bind_blob(m_statement, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

SqliteStatement::Step SqliteStatement::Next()
{
    if (!m_statement)
        return Step::Failed;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return Step::Row;
    return result == SQLITE_DONE ? Step::Done : Step::Failed;
}

long long SqliteStatement::ColumnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::ColumnBytes(int column) const
{
    const void* bytes = sqlite3_column_blob(m_statement, column);
    // Asked for after the pointer, since fetching the blob may convert the value and change its
    // length.
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes && size > 0 ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                             : std::string();
}

bool SqliteStatement::IsColumnNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

}
