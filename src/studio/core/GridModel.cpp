/*
 * Builds the seven cells shown around the current line: the current line in its own cell, up to
 * three lines before it into cells 4, 5 and 6, and up to three after it into 2, 1 and 0, nearest
 * first, with a top or bottom marker where the script ends. markTakes then checks each cell's take
 * files on disk, and recordFlags turns those checks into flag states for a layout option.
 */
#include "studio/core/GridModel.h"

#include "take/files/TakeName.h"
#include "take/files/TakePaths.h"

#include <QFileInfo>

namespace orv::studio {

namespace {

// Fills the cells on one side of the current line, nearest first; the first cell
// without a line gets the end marker and the cells beyond it are empty.
// Returns the cell where the stepping stopped, or -1 when every cell got a line.
int fillSide(std::array<GridCell, kCellCount> &cells, const std::array<int, 3> &order,
             const std::vector<shell::ScriptLine> &lines, const QString &endMarker)
{
    // With one line before, cell 4 gets it, cell 5 gets the top marker and is returned, and cell 6
    // is left empty; lines past the third are not used.
    int stoppedAt = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        GridCell &cell = cells[order[i]];
        if (stoppedAt >= 0) {
            cell = GridCell{kEmptyCell, QString(), false};
        } else if (i < lines.size()) {
            cell = GridCell{lines[i].fileName, lines[i].content, false};
        } else {
            // The marker fills both the name and the text, so the cell shows it.
            cell = GridCell{endMarker, endMarker, false};
            stoppedAt = order[i];
        }
    }
    return stoppedAt;
}

} // namespace

GridFill buildGrid(const shell::ScriptLine &current, const std::vector<shell::ScriptLine> &before,
                   const std::vector<shell::ScriptLine> &after)
{
    GridFill fill;
    fill.current = current;
    fill.cells[kCurrentCell] = GridCell{current.fileName, current.content, false};
    const int topStop = fillSide(fill.cells, {4, 5, 6}, before, kTopOfScript);
    const int bottomStop = fillSide(fill.cells, {2, 1, 0}, after, kBottomOfScript);
    // atBottom holds only when the first cell below took the marker, meaning no line follows; the
    // bottom marker wins when both ends show, and with lines on both sides boundaryMarker keeps
    // its default.
    fill.atBottom = bottomStop == 2;
    if (bottomStop == 2)
        fill.boundaryMarker = kBottomOfScript;
    else if (topStop == 4)
        fill.boundaryMarker = kTopOfScript;
    return fill;
}

bool isUsableFileName(const QString &fileName)
{
    return take::checkFileName(fileName).ok();
}

// Gives an empty path when takePaths yields nothing for the folder and name.
QString takePath(const QString &projectFolder, const QString &fileName)
{
    auto paths = take::takePaths(projectFolder, fileName);
    return paths ? paths->wav : QString();
}

QString tagTakePath(const QString &projectFolder, const QString &fileName)
{
    auto paths = take::takePaths(projectFolder, fileName);
    return paths ? paths->tag : QString();
}

bool takeExists(const QString &projectFolder, const QString &fileName)
{
    // Markers and empty cells never have takes and are turned away before any path is built.
    if (fileName == kTopOfScript || fileName == kBottomOfScript || fileName == kEmptyCell)
        return false;
    auto paths = take::takePaths(projectFolder, fileName);
    // Either the plain file or the TAG file counts as a take.
    return paths && (QFileInfo::exists(paths->wav) || QFileInfo::exists(paths->tag));
}

void markTakes(GridFill &fill, const QString &projectFolder)
{
    for (GridCell &cell : fill.cells)
        cell.takeExists = takeExists(projectFolder, cell.fileName);
}

std::array<FlagState, kCellCount> recordFlags(std::optional<int> layoutOption, const GridFill &fill)
{
    // Cells whose flags are tested, per number-of-cells option; the others are hidden.
    static const std::array<std::array<bool, kCellCount>, 5> tested = {{
        {true, true, true, true, true, true, true},
        {true, true, true, true, true, true, false},
        {false, false, true, true, true, false, false},
        {false, false, true, true, false, false, false},
        {false, false, false, true, false, false, false},
    }};
    std::array<FlagState, kCellCount> flags;
    flags.fill(FlagState::Keep);
    // Without a valid option every flag stays Keep.
    if (!layoutOption || *layoutOption < 0 || *layoutOption >= int(tested.size()))
        return flags;
    for (int cell = 0; cell < kCellCount; ++cell) {
        // A flag shows only for a cell the layout tests and that has a take; option 2 tests cells
        // 2, 3 and 4, so cell 0 is Hidden even with a take.
        const bool shown = tested[*layoutOption][cell] && fill.cells[cell].takeExists;
        flags[cell] = shown ? FlagState::Shown : FlagState::Hidden;
    }
    return flags;
}

} // namespace orv::studio
