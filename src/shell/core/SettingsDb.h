#pragma once
// The settings database Orvane.mdb: the Admin settings rows and the Script lines.
// Every operation opens the file, does its work and closes it again, so nothing
// stays open while the user works. Every value is a bound parameter.

#include "base/Result.h"
#include "shell/core/ConnectionLockWait.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace orv::shell {

// One Admin settings row: F3..F11 as stored (text), std::nullopt for NULL.
class AdminRow {
public:
    AdminRow() = default;
    explicit AdminRow(int number) : m_number(number) {}

    int number() const { return m_number; }
    const std::optional<QString> &field(int column) const;   // column 3..11
    void setField(int column, std::optional<QString> value);

private:
    int m_number = 0;
    std::array<std::optional<QString>, 12> m_fields; // indexed by column number
};

// One value of a settings group to write back: column number and text (nullopt writes NULL).
using AdminAssignment = std::pair<int, std::optional<QString>>;

// A new row leaves out the columns its statement does not write: a null QString in
// Comments, ImportError, Duration or TagFile is stored as NULL, any other text (an
// empty one too) as that text. NULL reads back as a null QString.
struct ScriptLine {
    double sort = 0;
    QString fileName;
    QString content;
    QString comments;
    QString importError;
    QString duration;
    QString tagFile;
};

// A line and its neighbours, nearest first on either side.
struct LinesAround {
    ScriptLine line;
    std::vector<ScriptLine> before;
    std::vector<ScriptLine> after;
};

// The text itself, or '' for a null one: for a column that a new row always writes.
inline QString writtenEvenIfEmpty(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

class SettingsDb {
public:
    explicit SettingsDb(QString path);

    const QString &path() const { return m_path; }

    // Admin rows. A missing row is an error naming the row.
    Result<AdminRow> readAdmin(int row) const;
    // Writes one settings group in one UPDATE keyed by F1.
    Status updateAdmin(int row, const std::vector<AdminAssignment> &values) const;
    // Several groups in one transaction (the setup page's save, the import's save).
    Status updateAdminRows(const std::vector<std::pair<int, std::vector<AdminAssignment>>> &rows) const;

    // Script lines, always in Sort order, lines of one Sort value in the order they were added.
    Result<std::vector<ScriptLine>> readScript() const;
    Result<int> countScript() const;
    Result<std::optional<ScriptLine>> findLine(const QString &fileName) const;
    Result<std::optional<ScriptLine>> firstLine() const;
    Result<std::optional<ScriptLine>> lastLine() const;
    // Up to `count` lines before or after the named line's place, nearest first.
    Result<std::vector<ScriptLine>> linesBefore(const QString &fileName, int count) const;
    Result<std::vector<ScriptLine>> linesAfter(const QString &fileName, int count) const;
    // The named line with up to `count` lines either side of it, read on one connection:
    // a move reads its new line's neighbourhood at the cost of one open. Nothing when no
    // line has the name.
    Result<std::optional<LinesAround>> linesAround(const QString &fileName, int count) const;

    // Replaces every line in one transaction: a failure leaves the previous script whole.
    Status replaceScript(const std::vector<ScriptLine> &lines) const;
    // Write-back of the current line (text, comments and tag), keyed by FileName. The
    // Duration is never part of it: only a take saved on disk writes it (updateDuration).
    Status updateLine(const QString &fileName, const QString &content, const QString &comments,
                      const QString &tagFile) const;
    Status updateDuration(const QString &fileName, const QString &duration) const;
    Status updateTag(const QString &fileName, const QString &tagFile) const;
    Status clearAllTags() const;
    Status insertLine(const ScriptLine &line) const;
    Status deleteLine(const QString &fileName) const;

private:
    QString m_path;
};

// Shortens (or lengthens) that wait for the connections this thread opens while it
// lives: a caller that waits in steps of its own, keeping its window alive in between,
// must not sit inside the database for seconds at a time.
class LockWaitOnThisThread {
public:
    explicit LockWaitOnThisThread(int ms);
    ~LockWaitOnThisThread();
    LockWaitOnThisThread(const LockWaitOnThisThread &) = delete;
    LockWaitOnThisThread &operator=(const LockWaitOnThisThread &) = delete;

private:
    int m_before;
};

// True when an operation failed only because another program held the database locked
// for longer than it waited: trying again later may succeed, and nothing is damaged.
bool isBusy(const Error &error);

// What a window says when the database stays locked: the file and why, then `whatNow`.
QString databaseBusyText(const QString &databasePath, const QString &whatNow);

// Why the database refused an operation, as far as a user can act on it.
enum class Refusal { Busy, ReadOnly, Full, Damaged, DiskError, Other };
Refusal refusalCause(const Error &error);

// What a window says when the database refused: the file, the cause and what frees it,
// SQLite's own words, then `whatNow` (what became of the user's work).
QString databaseRefusalText(const QString &databasePath, const Error &error, const QString &whatNow);

// Doubles every ASCII apostrophe. Kept for texts that end up inside quoted literals;
// no statement of ours needs it, since every value is bound.
QString Double_Apostrophes(const QString &text);

} // namespace orv::shell
