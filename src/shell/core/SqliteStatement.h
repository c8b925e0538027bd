#pragma once
// A thin RAII layer over the sqlite3 C API: one connection per operation, prepared
// statements with bound values. Internal to the settings database.

#include "base/Result.h"

#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace orv::shell::detail {

// The reason every operation gives when another program holds the database locked
// for longer than a connection waits.
inline constexpr char kBusyReason[] = "the database is locked by another program";
// The causes of a refused write other than a lock, each in words of its own so that a
// window can say what to do about it (see refusalCause in SettingsDb.h).
inline constexpr char kReadOnlyReason[] = "the database file is read-only";
inline constexpr char kFullReason[] = "the disk is full";
inline constexpr char kDamagedReason[] = "the database file is damaged";
inline constexpr char kDiskErrorReason[] = "the disk reported an error";

// The lock wait of the connections this thread opens (kConnectionLockWaitMs unless a
// LockWaitOnThisThread says otherwise).
int lockWaitMs();
void setLockWaitMs(int ms);

class Connection {
public:
    // Opens an existing database file for reading and writing; never creates one.
    static Result<Connection> open(const QString &path);

    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&) = delete;
    Connection(const Connection &) = delete;
    ~Connection();

    sqlite3 *handle() const { return m_db; }
    QString lastError() const;
    Status exec(const char *sql);

private:
    explicit Connection(sqlite3 *db) : m_db(db) {}
    sqlite3 *m_db = nullptr;
};

class Statement {
public:
    Statement(const Connection &connection, const char *sql);
    Statement(const Statement &) = delete;
    ~Statement();

    bool prepared() const { return m_stmt != nullptr; }
    void bind(int index, const std::optional<QString> &text);
    void bind(int index, double value);
    void bind(int index, int value);

    // Steps once: true while a row is available. A failure is kept in error().
    bool nextRow();
    Status run(); // for statements that return no rows

    std::optional<QString> text(int column) const;
    double real(int column) const;
    int integer(int column) const;

    const QString &error() const { return m_error; }

private:
    const Connection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

} // namespace orv::shell::detail
