#pragma once
// Moves the current line through the Script table. Every move first writes the
// current line's text, comments and tag back; a move on an empty table
// does nothing at all.

#include "shell/core/SettingsDb.h"
#include "studio/core/GridModel.h"

#include <functional>

namespace orv::studio {

// What the window holds for the current line, to be written back. A length shown in
// the window is no part of it: the line's Duration comes only from its take on disk.
struct LineEdits {
    QString fileName;
    QString content;
    QString comments;
    QString tagFile;

    bool operator==(const LineEdits &) const = default;
};

enum class MoveKind {
    Moved,        // `fill` holds the new grid
    Stayed,       // at an end of the script: the line was written back, nothing else
    NotFound,     // the named line is not in the table: written back (if any line is), no move
    EmptyScript,  // no line at all: nothing was done
};

struct Move {
    MoveKind kind = MoveKind::EmptyScript;
    std::optional<GridFill> fill;
};

enum class Direction { Next, Previous };

struct ResumePoint {
    int lineCount = 0;
    QString fileName;    // the stored line, or the first line when it is gone
};

class ScriptNavigator {
public:
    using FolderSource = std::function<QString()>;
    // Runs between the write-back and the lookup of Find File, Go To Top and Go To Bottom.
    using PendingTakeSaver = std::function<void()>;

    ScriptNavigator(const shell::SettingsDb &db, FolderSource projectFolder);

    // The grid around a line ("<First File>" for the first line). A name that is not in
    // the table gives the first line; an empty table gives nothing.
    Result<std::optional<GridFill>> fill(const QString &fileName) const;

    // Writes the current line back, unless it is what the window showed (or last
    // wrote) for that line: an untouched line keeps its stored text and costs no write.
    Status writeBack(const LineEdits &current) const;
    // What the window holds for a line it has just shown, before any edit.
    void lineShown(LineEdits shown) const { m_unchanged = std::move(shown); }

    // The start-up line: nothing when the table is empty.
    Result<std::optional<ResumePoint>> resumePoint(const QString &storedName) const;

    // Next and Previous: `neighbourName` is the name held beside the current line.
    Result<Move> step(const LineEdits &current, const QString &neighbourName, Direction direction) const;
    Result<Move> goTop(const LineEdits &current, const PendingTakeSaver &saveTake) const;
    Result<Move> goBottom(const LineEdits &current, const PendingTakeSaver &saveTake) const;
    Result<Move> locate(const LineEdits &current, const QString &fileName, const PendingTakeSaver &saveTake) const;

private:
    // Writes the current line back and saves a pending take; false on an empty script.
    Result<bool> leaveCurrentLine(const LineEdits &current, const PendingTakeSaver &saveTake) const;
    Result<Move> moveToEnd(const LineEdits &current, const PendingTakeSaver &saveTake, bool top) const;
    Result<Move> moved(const QString &fileName) const;
    // The grid around a line already read from the table.
    Result<GridFill> fillAround(const shell::ScriptLine &current) const;

    const shell::SettingsDb &m_db;
    FolderSource m_projectFolder;
    // The current line as shown or last written: a write-back of the same is skipped.
    mutable std::optional<LineEdits> m_unchanged;
};

} // namespace orv::studio
