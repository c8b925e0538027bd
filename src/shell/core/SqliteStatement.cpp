/*
 * Wraps the SQLite C API. Connection owns one handle, and Statement owns one prepared statement on
 * a connection it references, which must outlive it. A failure becomes text led by a cause phrase
 * the settings layer searches for. The busy timeout is set at open from a per-thread value, so a
 * changed wait reaches only connections opened later on that thread. A Statement that failed to
 * prepare keeps its error, skips binds and steps, and run reports it.
 */
#include "shell/core/SqliteStatement.h"

#include "shell/core/ConnectionLockWait.h"

#include <QFile>
#include <cerrno>
#include <sqlite3.h>

namespace orv::shell::detail {

namespace {

// A lock held elsewhere reads the same whichever step met it, so callers can tell it
// from a damaged file and wait instead of giving up.
bool lockedElsewhere(int rc)
{
    // Extended result codes keep the primary code in the low byte, so extended busy and locked
    // codes match too.
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's own words, led by the cause in this program's words where it is one a user
// can act on.
// A write the file system refused for want of room (a full disk, a quota, a file-size
// limit) reads to SQLite as an I/O error unless it was ENOSPC.
bool noRoom(sqlite3 *db)
{
    // This reads the OS error of the most recent failed call on this handle.
    const int error = sqlite3_system_errno(db);
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

QString failureText(int rc, sqlite3 *db, const QString &sqliteText)
{
    // For busy or locked, the fixed busy phrase replaces SQLite's message entirely.
    if (lockedElsewhere(rc))
        return QString::fromLatin1(kBusyReason);
    const char *cause = nullptr;
    switch (rc & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        cause = kReadOnlyReason;
        break;
    case SQLITE_FULL:
        cause = kFullReason;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        cause = kDamagedReason;
        break;
    case SQLITE_IOERR:
        cause = noRoom(db) ? kFullReason : kDiskErrorReason;
        break;
    default:
        // Causes a user cannot act on pass SQLite's text through unchanged.
        return sqliteText;
    }
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(cause), sqliteText);
}

QString failureText(int rc, sqlite3 *db)
{
    return failureText(rc, db, QString::fromUtf8(sqlite3_errmsg(db)));
}

thread_local int t_lockWaitMs = -1; // -1: the default wait

} // namespace

int lockWaitMs() { return t_lockWaitMs; }

void setLockWaitMs(int ms) { t_lockWaitMs = ms; }

Result<Connection> Connection::open(const QString &path)
{
    sqlite3 *db = nullptr;
    // The file is opened read-write without create, so a missing file is an error instead of a new
    // empty database.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // A handle returned on failure carries the message and must still be closed; a null one
        // means allocation failed.
        QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return fail(QStringLiteral("%1: %2").arg(path, reason));
    }
    // -1 selects kConnectionLockWaitMs; 0 and above are used as given.
    sqlite3_busy_timeout(db, t_lockWaitMs >= 0 ? t_lockWaitMs : kConnectionLockWaitMs);
    return Connection(db);
}

// The moved-from object holds null, so its destructor's close does nothing.
Connection::Connection(Connection &&other) noexcept : m_db(other.m_db) { other.m_db = nullptr; }

Connection::~Connection() { sqlite3_close(m_db); }

QString Connection::lastError() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

Status Connection::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return {};
    // SQLite allocated the message, so it is copied before being freed.
    const QString reason = failureText(rc, m_db, message ? QString::fromUtf8(message) : QStringLiteral("unknown database error"));
    sqlite3_free(message);
    return fail(reason);
}

Statement::Statement(const Connection &connection, const char *sql) : m_connection(connection)
{
    if (const int rc = sqlite3_prepare_v2(connection.handle(), sql, -1, &m_stmt, nullptr); rc != SQLITE_OK) {
        m_error = failureText(rc, connection.handle());
        m_stmt = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const std::optional<QString> &text)
{
    if (!m_stmt)
        return;
    if (!text) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    const QByteArray utf8 = text->toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone once this returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, double value)
{
    if (m_stmt)
        sqlite3_bind_double(m_stmt, index, value);
}

void Statement::bind(int index, int value)
{
    if (m_stmt)
        sqlite3_bind_int(m_stmt, index, value);
}

bool Statement::nextRow()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // DONE is a normal end and leaves m_error empty; any other code is kept for error() and run().
    if (rc != SQLITE_DONE)
        m_error = failureText(rc, m_connection.handle());
    return false;
}

Status Statement::run()
{
    // One step is enough for statements that return no rows.
    if (m_stmt)
        nextRow();
    if (!m_error.isEmpty())
        return fail(m_error);
    return {};
}

std::optional<QString> Statement::text(int column) const
{
    // The column type tells NULL apart from empty text. The text is fetched before its byte count,
    // as SQLite requires for the right length.
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

double Statement::real(int column) const { return sqlite3_column_double(m_stmt, column); }

int Statement::integer(int column) const { return sqlite3_column_int(m_stmt, column); }

} // namespace orv::shell::detail
