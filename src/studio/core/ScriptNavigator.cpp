/*
 * Moves through the Script table for the cursor and builds each grid from a current line and up to
 * three neighbours each side. Take flags come from whatever folder the FolderSource returns at
 * that moment. Every move first passes through writeBack, which skips the update when the edits
 * equal m_unchanged, the state last shown or written; a failed write stops the move. Go To Top, Go
 * To Bottom and Find check for an empty table before writing back and run the pending-take saver
 * afterwards, while Next and Previous write back without that check.
 */
#include "studio/core/ScriptNavigator.h"

namespace orv::studio {

namespace {

// The grid shows three lines either side of the current one.
constexpr int kLinesEachSide = 3;

} // namespace

ScriptNavigator::ScriptNavigator(const shell::SettingsDb &db, FolderSource projectFolder)
    : m_db(db), m_projectFolder(std::move(projectFolder))
{
}

Result<std::optional<GridFill>> ScriptNavigator::fill(const QString &fileName) const
{
    std::optional<shell::ScriptLine> current;
    // "<First File>" skips the lookup. A name that findLine does not find leaves current empty and
    // falls through to the first line, and an empty table gives an empty optional, not an error.
    if (fileName != kFirstFile) {
        auto found = m_db.findLine(fileName);
        if (!found)
            return found.error();
        current = std::move(*found);
    }
    if (!current) {
        auto first = m_db.firstLine();
        if (!first)
            return first.error();
        if (!*first)
            return std::optional<GridFill>();
        current = std::move(*first);
    }
    auto grid = fillAround(*current);
    if (!grid)
        return grid.error();
    return std::optional<GridFill>(std::move(*grid));
}

Result<GridFill> ScriptNavigator::fillAround(const shell::ScriptLine &current) const
{
    auto before = m_db.linesBefore(current.fileName, kLinesEachSide);
    if (!before)
        return before.error();
    auto after = m_db.linesAfter(current.fileName, kLinesEachSide);
    if (!after)
        return after.error();
    GridFill grid = buildGrid(current, *before, *after);
    markTakes(grid, m_projectFolder());
    return grid;
}

Status ScriptNavigator::writeBack(const LineEdits &current) const
{
    // m_unchanged changes only after a successful write, so edits whose write failed are tried
    // again at the next move.
    if (m_unchanged == current)
        return {};
    Status written = m_db.updateLine(current.fileName, current.content, current.comments, current.tagFile);
    if (written)
        m_unchanged = current;
    return written;
}

Result<std::optional<ResumePoint>> ScriptNavigator::resumePoint(const QString &storedName) const
{
    // Counting first means an empty table returns nothing before any lookup; the count read here
    // becomes the point's lineCount even when the stored name falls back to the first line.
    auto count = m_db.countScript();
    if (!count)
        return count.error();
    if (*count == 0)
        return std::optional<ResumePoint>();
    auto found = m_db.findLine(storedName);
    if (!found)
        return found.error();
    if (!*found) {
        found = m_db.firstLine();
        if (!found)
            return found.error();
        if (!*found)
            return std::optional<ResumePoint>();
    }
    return std::optional<ResumePoint>(ResumePoint{*count, (*found)->fileName});
}

Result<Move> ScriptNavigator::moved(const QString &fileName) const
{
    auto grid = fill(fileName);
    if (!grid)
        return grid.error();
    if (!*grid)
        return Move{MoveKind::EmptyScript, std::nullopt};
    return Move{MoveKind::Moved, std::move(*grid)};
}

Result<Move> ScriptNavigator::step(const LineEdits &current, const QString &neighbourName,
                                   Direction direction) const
{
    // The write-back happens even when the move then stays at an end, so Stayed still saves the
    // edits.
    if (auto written = writeBack(current); !written)
        return written.error();
    const QString &endName = direction == Direction::Next ? kBottomOfScript : kTopOfScript;
    // For example, Next with neighbour "<Bottom of Script>" stays without reading the table.
    if (neighbourName == endName)
        return Move{MoveKind::Stayed, std::nullopt};
    // One call gives the line and its neighbours on both sides, instead of the separate reads fill
    // makes.
    auto found = m_db.linesAround(neighbourName, kLinesEachSide);
    if (!found)
        return found.error();
    if (!*found) {
        // The holder names no line (an empty-script start, or the line is gone): stay.
        auto first = m_db.firstLine();
        if (!first)
            return first.error();
        return Move{*first ? MoveKind::Stayed : MoveKind::EmptyScript, std::nullopt};
    }
    // The line just found is the new current line: the grid is filled around it.
    GridFill grid = buildGrid((*found)->line, (*found)->before, (*found)->after);
    markTakes(grid, m_projectFolder());
    return Move{MoveKind::Moved, std::move(grid)};
}

Result<bool> ScriptNavigator::leaveCurrentLine(const LineEdits &current, const PendingTakeSaver &saveTake) const
{
    // The empty check comes first so that an empty script writes nothing and runs no saver; the
    // saver runs only after a successful write.
    auto first = m_db.firstLine();
    if (!first)
        return first.error();
    if (!*first)
        return false; // an empty script: nothing to leave
    if (auto written = writeBack(current); !written)
        return written.error();
    if (saveTake)
        saveTake();
    return true;
}

Result<Move> ScriptNavigator::moveToEnd(const LineEdits &current, const PendingTakeSaver &saveTake,
                                        bool top) const
{
    auto leaving = leaveCurrentLine(current, saveTake);
    if (!leaving)
        return leaving.error();
    if (!*leaving)
        return Move{MoveKind::EmptyScript, std::nullopt};
    auto end = top ? m_db.firstLine() : m_db.lastLine();
    if (!end)
        return end.error();
    if (!*end)
        return Move{MoveKind::EmptyScript, std::nullopt};
    // moved reads the end line again by name, so the grid comes from the same path as any other
    // named line.
    return moved((*end)->fileName);
}

Result<Move> ScriptNavigator::goTop(const LineEdits &current, const PendingTakeSaver &saveTake) const
{
    return moveToEnd(current, saveTake, true);
}

Result<Move> ScriptNavigator::goBottom(const LineEdits &current, const PendingTakeSaver &saveTake) const
{
    return moveToEnd(current, saveTake, false);
}

Result<Move> ScriptNavigator::locate(const LineEdits &current, const QString &fileName,
                                     const PendingTakeSaver &saveTake) const
{
    auto leaving = leaveCurrentLine(current, saveTake);
    if (!leaving)
        return leaving.error();
    // An empty table is reported as NotFound rather than EmptyScript, so the caller treats the
    // name as absent.
    if (!*leaving)
        return Move{MoveKind::NotFound, std::nullopt};   // no line at all holds the name
    auto found = m_db.findLine(fileName);
    if (!found)
        return found.error();
    if (!*found)
        return Move{MoveKind::NotFound, std::nullopt};
    return moved((*found)->fileName);
}

} // namespace orv::studio
