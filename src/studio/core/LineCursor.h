#pragma once
// The current line's one owner. It carries out every move through the script (next,
// previous, go to, top, bottom) over the navigator it owns, the tag, and the changes to
// the line's take on disk, and after each writes the line's whole state into the line
// session in one call, so that both halves of the main window draw the same line from
// one signal. A move returns the grid around the new line for the window to draw. It is
// also the one writer of the current script: the windows that choose a script or move its
// folder ask the line session, and the cursor writes it and reads the line's take anew.

#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/ScriptNavigator.h"

#include <optional>

namespace orv::studio {

// What the window holds of the current line that the user can edit (rich text as stored).
struct CellTexts {
    QString content;
    QString comments;
};

class LineCursor {
public:
    LineCursor(const shell::SettingsDb &db, session::LineSession &line);
    ~LineCursor();
    LineCursor(const LineCursor &) = delete;
    LineCursor &operator=(const LineCursor &) = delete;

    // The start-up line, the line count written with it: nothing when the table is empty.
    Result<std::optional<ResumePoint>> resumePoint(const QString &storedName);

    // Shows a line ("<First File>" for the first line; a name not in the table gives the
    // first line). Nothing, and nothing published, on an empty table.
    Result<std::optional<GridFill>> show(const QString &fileName);
    // A new script replaced the lines: its first line, with nothing of the line shown
    // before carried over (a line of the new script may bear the same name).
    Result<std::optional<GridFill>> showNewScript();
    // A script without lines: the line is "Empty Script".
    void showEmptyScript();

    // The current line's texts and tag to the Script table, unless unchanged since shown.
    Status writeBack(const CellTexts &texts) const;
    // What the window shows of the line just published, before any edit.
    void lineShown(const CellTexts &texts) const;

    using PendingTakeSaver = ScriptNavigator::PendingTakeSaver;
    Result<Move> step(const CellTexts &texts, Direction direction);
    Result<Move> goTop(const CellTexts &texts, const PendingTakeSaver &saveTake);
    Result<Move> goBottom(const CellTexts &texts, const PendingTakeSaver &saveTake);
    Result<Move> locate(const CellTexts &texts, const QString &fileName, const PendingTakeSaver &saveTake);

    // Tags or untags the current line; with `byRenaming` its take moves to or from its
    // TAG_ name, never over another file. Refused, the line keeps its tag.
    Status tag(bool tagged, bool byRenaming);
    // A take of `fileName` was stored with this Duration (a save, an outside edit read
    // again): the current line shows it.
    void takeStored(const QString &fileName, const QString &duration);
    // The project folder or the takes in it changed: the line's take and tag anew from disk.
    void takesChanged();
    // The line count anew from the Script table (a new script, an alternate added or deleted).
    Status countLines();

private:
    void openScript(const QString &projectFolder, const QString &scriptName, const QString &batchLabel);
    session::LineState stateOf(const GridFill &fill) const;
    void publish(const GridFill &fill);
    void publish(session::LineState state, const QString &boundaryMarker = QString());
    Result<Move> published(Result<Move> move);
    LineEdits edits(const CellTexts &texts) const;
    bool tagOnDisk(const QString &fileName) const;

    const shell::SettingsDb &m_db;
    session::LineSession &m_line;
    ScriptNavigator m_navigator;
    QMetaObject::Connection m_scriptRequests;
    // The script the published line belongs to: a tag held for a line is only kept for
    // the same line of the same script.
    QString m_publishedScript;
};

} // namespace orv::studio
