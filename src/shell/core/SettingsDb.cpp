/*
 * Reads and writes the Admin and Script tables, each call on a fresh Connection that closes when
 * it leaves scope. Script queries are assembled from shared column, order and place fragments, run
 * through queryLinesOn and read back by readLine in the same column order. Multi-statement writes
 * take BEGIN IMMEDIATE first and roll back on any failure. Error reasons carry the cause words
 * from SqliteStatement, which isBusy, refusalCause and databaseRefusalText search for by
 * substring.
 */
#include "shell/core/SettingsDb.h"

#include "shell/core/SqliteStatement.h"

namespace orv::shell {

using detail::Connection;
using detail::Statement;

namespace {

// These bounds serve both AdminRow and runUpdate; m_fields has 12 slots, so index 11 is valid and
// slots 0..2 stay unused.
constexpr int kFirstColumn = 3;
constexpr int kLastColumn = 11;

Error dbError(const QString &what, const QString &reason)
{
    return Error{what + QStringLiteral(": ") + reason};
}

// readLine and bindLine rely on this column order: Sort is index 0 on read and parameter 1 on
// write.
const char *kScriptColumns = "Sort, FileName, Content, Comments, ImportError, Duration, TagFile";

// Lines may share a Sort value (alternates of one line do), so the row's insertion
// order breaks ties: every line then has one place, and neighbours are found by place.
const char *kScriptOrder = "ORDER BY Sort ASC, rowid ASC";
const char *kScriptReverseOrder = "ORDER BY Sort DESC, rowid DESC";
// This is a row value used by the two neighbour queries. When no line has the name it is NULL, the
// comparison is never true, and the result is empty rather than an error.
const char *kPlaceOf = "(SELECT Sort, rowid FROM Script WHERE FileName = ?)";

// NULL text columns come back as a null QString, and a NULL Sort reads as 0.
ScriptLine readLine(const Statement &row)
{
    ScriptLine line;
    line.sort = row.real(0);
    line.fileName = row.text(1).value_or(QString());
    line.content = row.text(2).value_or(QString());
    line.comments = row.text(3).value_or(QString());
    line.importError = row.text(4).value_or(QString());
    line.duration = row.text(5).value_or(QString());
    line.tagFile = row.text(6).value_or(QString());
    return line;
}

// Runs a query that returns Script lines on an open connection, binding the given values in order.
template <class... Values>
Result<std::vector<ScriptLine>> queryLinesOn(const Connection &connection, const QString &sql, Values... values)
{
    // If preparing fails, the binds and nextRow do nothing, and the stored error surfaces below.
    Statement query(connection, sql.toUtf8().constData());
    int index = 1;
    (query.bind(index++, values), ...);
    std::vector<ScriptLine> lines;
    while (query.nextRow())
        lines.push_back(readLine(query));
    // An error met mid-way discards the rows already read.
    if (!query.error().isEmpty())
        return dbError("Script", query.error());
    return lines;
}

// The same on a connection of its own.
template <class... Values>
Result<std::vector<ScriptLine>> queryLines(const QString &path, const QString &sql, Values... values)
{
    auto connection = Connection::open(path);
    if (!connection)
        return connection.error();
    return queryLinesOn(*connection, sql, values...);
}

QString findLineSql() { return QStringLiteral("SELECT %1 FROM Script WHERE FileName = ? LIMIT 1").arg(kScriptColumns); }

// The place's "?" comes before LIMIT's, so the name binds first and the count second. Descending
// order puts the nearest line first. A negative count means no limit in SQLite.
QString linesBeforeSql()
{
    return QStringLiteral("SELECT %1 FROM Script WHERE (Sort, rowid) < %2 %3 LIMIT ?")
        .arg(kScriptColumns, kPlaceOf, kScriptReverseOrder);
}

QString linesAfterSql()
{
    return QStringLiteral("SELECT %1 FROM Script WHERE (Sort, rowid) > %2 %3 LIMIT ?")
        .arg(kScriptColumns, kPlaceOf, kScriptOrder);
}

// Turns an empty result into "no line" instead of an error, and passes errors through.
Result<std::optional<ScriptLine>> firstOf(Result<std::vector<ScriptLine>> lines)
{
    if (!lines)
        return lines.error();
    if (lines->empty())
        return std::optional<ScriptLine>();
    return std::optional<ScriptLine>(lines->front());
}

// Every column is checked before anything is prepared, so a bad number fails without touching the
// table. An empty list succeeds without running a statement.
Status runUpdate(const Connection &connection, int row, const std::vector<AdminAssignment> &values)
{
    if (values.empty())
        return {};
    QString sql = "UPDATE Admin SET ";
    for (size_t i = 0; i < values.size(); ++i) {
        const int column = values[i].first;
        if (column < kFirstColumn || column > kLastColumn)
            return fail(QStringLiteral("Admin has no settings column F%1").arg(column));
        // Example: (3,"a") and (9,NULL) for row 2 build "UPDATE Admin SET F3 = ?, F9 = ? WHERE F1
        // = ?", bound as "a", NULL and 2.
        sql += QStringLiteral("%1F%2 = ?").arg(i ? ", " : "").arg(column);
    }
    sql += " WHERE F1 = ?";
    Statement update(connection, sql.toUtf8().constData());
    int index = 1;
    for (const auto &value : values)
        update.bind(index++, value.second);
    // The row key takes the last parameter, after all the values.
    update.bind(index, row);
    if (auto done = update.run(); !done)
        return dbError(QStringLiteral("Admin row %1").arg(row), done.reason());
    return {};
}

// FileName and Content are always bound as text; the last four columns become NULL only when their
// QString is null.
void bindLine(Statement &statement, const ScriptLine &line)
{
    statement.bind(1, line.sort);
    statement.bind(2, std::optional<QString>(line.fileName));
    statement.bind(3, std::optional<QString>(line.content));
    const auto nullable = [](const QString &text) { return text.isNull() ? std::nullopt : std::optional<QString>(text); };
    statement.bind(4, nullable(line.comments));
    statement.bind(5, nullable(line.importError));
    statement.bind(6, nullable(line.duration));
    statement.bind(7, nullable(line.tagFile));
}

// One statement with text values bound in order, on its own connection.
Status execute(const QString &path, const char *sql, const std::vector<QString> &values)
{
    auto connection = Connection::open(path);
    if (!connection)
        return connection.error();
    Statement statement(*connection, sql);
    int index = 1;
    for (const QString &value : values)
        statement.bind(index++, std::optional<QString>(value));
    if (auto done = statement.run(); !done)
        return dbError("Script", done.reason());
    return {};
}

} // namespace

const std::optional<QString> &AdminRow::field(int column) const
{
    static const std::optional<QString> none;
    // An out-of-range column gets a reference to one static empty value, so callers never index
    // past the array.
    return column >= kFirstColumn && column <= kLastColumn ? m_fields[column] : none;
}

void AdminRow::setField(int column, std::optional<QString> value)
{
    // Columns outside 3..11 are ignored silently.
    if (column >= kFirstColumn && column <= kLastColumn)
        m_fields[column] = std::move(value);
}

SettingsDb::SettingsDb(QString path) : m_path(std::move(path)) {}

Result<AdminRow> SettingsDb::readAdmin(int row) const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    // These columns come back at indexes 0..8, hence column - kFirstColumn below.
    Statement select(*connection, "SELECT F3, F4, F5, F6, F7, F8, F9, F10, F11 FROM Admin WHERE F1 = ?");
    select.bind(1, row);
    if (!select.nextRow()) {
        // No row with no error means the row is missing; otherwise SQLite's error explains it.
        const QString reason = select.error().isEmpty() ? QStringLiteral("no such settings row") : select.error();
        return dbError(QStringLiteral("Admin row %1").arg(row), reason);
    }
    AdminRow result(row);
    for (int column = kFirstColumn; column <= kLastColumn; ++column)
        result.setField(column, select.text(column - kFirstColumn));
    return result;
}

Status SettingsDb::updateAdmin(int row, const std::vector<AdminAssignment> &values) const
{
    return updateAdminRows({{row, values}});
}

Status SettingsDb::updateAdminRows(const std::vector<std::pair<int, std::vector<AdminAssignment>>> &rows) const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    // The groups of one save change together or not at all.
    if (auto begun = connection->exec("BEGIN IMMEDIATE"); !begun)
        return begun;
    for (const auto &[row, values] : rows) {
        // The first failing group stops the loop, and the rollback undoes the groups before it.
        if (auto done = runUpdate(*connection, row, values); !done) {
            (void)connection->exec("ROLLBACK");
            return done;
        }
    }
    if (auto committed = connection->exec("COMMIT"); !committed) {
        (void)connection->exec("ROLLBACK");
        return committed;
    }
    return {};
}

Result<std::vector<ScriptLine>> SettingsDb::readScript() const
{
    return queryLines(m_path, QStringLiteral("SELECT %1 FROM Script %2").arg(kScriptColumns, kScriptOrder));
}

Result<int> SettingsDb::countScript() const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    Statement count(*connection, "SELECT COUNT(*) FROM Script");
    // COUNT(*) always yields a row, so a false here means the query itself failed.
    if (!count.nextRow())
        return dbError("Script", count.error());
    return count.integer(0);
}

Result<std::optional<ScriptLine>> SettingsDb::findLine(const QString &fileName) const
{
    // With duplicate names, LIMIT 1 without an order returns whichever row SQLite meets first.
    return firstOf(queryLines(m_path, findLineSql(), std::optional<QString>(fileName)));
}

Result<std::optional<ScriptLine>> SettingsDb::firstLine() const
{
    return firstOf(queryLines(m_path, QStringLiteral("SELECT %1 FROM Script %2 LIMIT 1").arg(kScriptColumns, kScriptOrder)));
}

Result<std::optional<ScriptLine>> SettingsDb::lastLine() const
{
    return firstOf(queryLines(m_path, QStringLiteral("SELECT %1 FROM Script %2 LIMIT 1").arg(kScriptColumns, kScriptReverseOrder)));
}

Result<std::vector<ScriptLine>> SettingsDb::linesBefore(const QString &fileName, int count) const
{
    return queryLines(m_path, linesBeforeSql(), std::optional<QString>(fileName), count);
}

Result<std::vector<ScriptLine>> SettingsDb::linesAfter(const QString &fileName, int count) const
{
    return queryLines(m_path, linesAfterSql(), std::optional<QString>(fileName), count);
}

Result<std::optional<LinesAround>> SettingsDb::linesAround(const QString &fileName, int count) const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    const std::optional<QString> name(fileName);
    // All three queries share one connection, and the neighbour queries run only once the line
    // exists.
    auto found = firstOf(queryLinesOn(*connection, findLineSql(), name));
    if (!found)
        return found.error();
    if (!*found)
        return std::optional<LinesAround>();
    auto before = queryLinesOn(*connection, linesBeforeSql(), name, count);
    if (!before)
        return before.error();
    auto after = queryLinesOn(*connection, linesAfterSql(), name, count);
    if (!after)
        return after.error();
    // The before list is nearest first, so a caller showing it top to bottom must reverse it.
    return std::optional<LinesAround>(LinesAround{std::move(**found), std::move(*before), std::move(*after)});
}

Status SettingsDb::replaceScript(const std::vector<ScriptLine> &lines) const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    if (auto begun = connection->exec("BEGIN IMMEDIATE"); !begun)
        return begun;
    // Each failure after BEGIN goes through this lambda, which rolls back and prefixes "Script: ".
    auto rollback = [&](const QString &reason) -> Status {
        (void)connection->exec("ROLLBACK");
        return dbError("Script", reason);
    };
    // An empty list leaves an empty table once it is committed.
    if (auto emptied = connection->exec("DELETE FROM Script"); !emptied)
        return rollback(emptied.reason());
    const QString sql = QStringLiteral("INSERT INTO Script (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kScriptColumns);
    for (const ScriptLine &line : lines) {
        // The statement is prepared again for each line and finalized at the end of each pass.
        Statement insert(*connection, sql.toUtf8().constData());
        bindLine(insert, line);
        if (auto done = insert.run(); !done)
            return rollback(QStringLiteral("line \"%1\": %2").arg(line.fileName, done.reason()));
    }
    if (auto committed = connection->exec("COMMIT"); !committed)
        return rollback(committed.reason());
    return {};
}

Status SettingsDb::updateLine(const QString &fileName, const QString &content, const QString &comments,
                              const QString &tagFile) const
{
    return execute(m_path, "UPDATE Script SET Content = ?, Comments = ?, TagFile = ? WHERE FileName = ?",
                   {content, comments, tagFile, fileName});
}

Status SettingsDb::updateDuration(const QString &fileName, const QString &duration) const
{
    return execute(m_path, "UPDATE Script SET Duration = ? WHERE FileName = ?", {duration, fileName});
}

Status SettingsDb::updateTag(const QString &fileName, const QString &tagFile) const
{
    return execute(m_path, "UPDATE Script SET TagFile = ? WHERE FileName = ?", {tagFile, fileName});
}

Status SettingsDb::clearAllTags() const
{
    // This writes empty text, not NULL, into every row.
    return execute(m_path, "UPDATE Script SET TagFile = ''", {});
}

Status SettingsDb::insertLine(const ScriptLine &line) const
{
    auto connection = Connection::open(m_path);
    if (!connection)
        return connection.error();
    // The QByteArray from toUtf8 lives until the end of this full expression, which outlasts
    // preparation.
    Statement insert(*connection, QStringLiteral("INSERT INTO Script (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kScriptColumns).toUtf8().constData());
    bindLine(insert, line);
    if (auto done = insert.run(); !done)
        return dbError("Script", done.reason());
    return {};
}

Status SettingsDb::deleteLine(const QString &fileName) const
{
    return execute(m_path, "DELETE FROM Script WHERE FileName = ?", {fileName});
}

// The previous per-thread wait is saved so the destructor can put it back; nested guards restore
// in reverse order.
LockWaitOnThisThread::LockWaitOnThisThread(int ms) : m_before(detail::lockWaitMs())
{
    detail::setLockWaitMs(ms);
}

LockWaitOnThisThread::~LockWaitOnThisThread() { detail::setLockWaitMs(m_before); }

// This finds the busy words anywhere in the reason, including behind the "what: " prefix that
// dbError adds.
bool isBusy(const Error &error) { return error.reason.contains(QLatin1String(detail::kBusyReason)); }

QString databaseBusyText(const QString &databasePath, const QString &whatNow)
{
    return QStringLiteral("The settings database %1 is busy: another program holds it locked.\n%2")
        .arg(databasePath, whatNow);
}

Refusal refusalCause(const Error &error)
{
    // The first match wins, in this order, if a reason happens to hold several cause phrases.
    const std::pair<const char *, Refusal> causes[] = {
        {detail::kBusyReason, Refusal::Busy},         {detail::kReadOnlyReason, Refusal::ReadOnly},
        {detail::kFullReason, Refusal::Full},         {detail::kDamagedReason, Refusal::Damaged},
        {detail::kDiskErrorReason, Refusal::DiskError},
    };
    for (const auto &[words, cause] : causes)
        if (error.reason.contains(QLatin1String(words)))
            return cause;
    return Refusal::Other;
}

QString databaseRefusalText(const QString &databasePath, const Error &error, const QString &whatNow)
{
    QString cause;
    switch (refusalCause(error)) {
    case Refusal::Busy:
        // The busy text always adds the whatNow line, even when it is empty.
        return databaseBusyText(databasePath, whatNow);
    case Refusal::ReadOnly:
        cause = QStringLiteral("is read-only: give it and its folder write permission");
        break;
    case Refusal::Full:
        cause = QStringLiteral("cannot grow: the disk is full; free some space");
        break;
    case Refusal::Damaged:
        cause = QStringLiteral("is damaged: put back a copy of it that is whole");
        break;
    case Refusal::DiskError:
        cause = QStringLiteral("cannot be read or written: the disk reported an error; check the disk");
        break;
    case Refusal::Other:
        cause = QStringLiteral("refused the change");
        break;
    }
    // Example: a read-only file gives "The settings database <path> is read-only: …." followed by
    // SQLite's reason in parentheses on the next line.
    const QString text = QStringLiteral("The settings database %1 %2.\n(%3)").arg(databasePath, cause, error.reason);
    return whatNow.isEmpty() ? text : text + QLatin1Char('\n') + whatNow;
}

QString Double_Apostrophes(const QString &text)
{
    QString doubled;
    // This reserves only the original length; each apostrophe grows it by one. Example: "it's"
    // becomes "it''s".
    doubled.reserve(text.size());
    for (QChar c : text) {
        doubled += c;
        if (c == QLatin1Char('\''))
            doubled += c;
    }
    return doubled;
}

} // namespace orv::shell
