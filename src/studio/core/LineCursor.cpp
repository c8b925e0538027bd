/*
 * Keeps the line session's current line in step with the Script table and with the takes on disk.
 * Each move turns the window's texts into LineEdits, taking the tag from the session, and passes
 * them to the navigator. A Moved result is turned into a LineState and written to the session in
 * one publish call. Tag, take and folder changes start from the session's present state, read
 * takeExists and the tag again from disk, and publish again. m_publishedScript records the script
 * key at each publish, so a held tag survives only when the same line of the same script is shown
 * again.
 */
#include "studio/core/LineCursor.h"

#include "studio/core/Tagging.h"
#include "take/files/TakePaths.h"

namespace orv::studio {

namespace {

const QString kTagged = QStringLiteral("Tag");

// Joins the script name and batch label into one comparable key; the newline keeps "ab"+"c" apart
// from "a"+"bc" as long as neither part holds a newline.
QString scriptKey(const session::LineSession &line)
{
    return line.scriptName() + QLatin1Char('\n') + line.batchLabel();
}

} // namespace

LineCursor::LineCursor(const shell::SettingsDb &db, session::LineSession &line)
    : m_db(db), m_line(line), m_navigator(db, [this] { return m_line.projectFolder(); })
{
    // The lambda captures this, so the destructor disconnects it; the session may outlive the
    // cursor and would otherwise call into a dead object.
    m_scriptRequests = QObject::connect(&m_line, &session::LineSession::scriptRequested, &m_line,
                                        [this](const QString &folder, const QString &script, const QString &label) {
                                            openScript(folder, script, label);
                                        });
}

LineCursor::~LineCursor() { QObject::disconnect(m_scriptRequests); }

void LineCursor::openScript(const QString &projectFolder, const QString &scriptName, const QString &batchLabel)
{
    m_line.setProject(projectFolder, scriptName, batchLabel);
    // The takes lie in the new folder (or were renamed in the same one): read them anew.
    takesChanged();
}

// The navigator's result is passed through unchanged; only a found point also sets the session's
// line count, so an error or an empty table leaves the count as it was.
Result<std::optional<ResumePoint>> LineCursor::resumePoint(const QString &storedName)
{
    auto resume = m_navigator.resumePoint(storedName);
    if (resume && *resume)
        m_line.setLineCount((*resume)->lineCount);
    return resume;
}

bool LineCursor::tagOnDisk(const QString &fileName) const
{
    auto paths = take::takePaths(m_line.projectFolder(), fileName);
    return paths && take::entryExists(paths->tag);
}

session::LineState LineCursor::stateOf(const GridFill &fill) const
{
    // The take flag comes from the centre cell, previous from cell 4 (nearest line before) and
    // next from cell 2 (nearest after); at an end these hold the end marker. The sort is written
    // with 15 significant digits, so 2.5 gives "2.5" and 3.0 gives "3".
    const shell::ScriptLine &row = fill.current;
    session::LineState state;
    state.fileName = row.fileName;
    state.sortText = QString::number(row.sort, 'g', 15);
    state.takeExists = fill.cells[kCurrentCell].takeExists;
    // A TAG_ take on disk is a tag whatever the row says, and the line shown again
    // before its write-back keeps the tag it holds: the tag never splits from its take.
    const bool heldTag = row.fileName == m_line.fileName() && m_publishedScript == scriptKey(m_line) && m_line.tagged();
    // Any one of the three sources sets the tag; the row's TagFile must be exactly "Tag".
    state.tagged = row.tagFile == kTagged || tagOnDisk(row.fileName) || heldTag;
    state.importError = row.importError;
    state.duration = row.duration;
    state.previousName = fill.cells[kCurrentCell + 1].fileName;
    state.nextName = fill.cells[kCurrentCell - 1].fileName;
    state.atBottom = fill.atBottom;
    return state;
}

void LineCursor::publish(session::LineState state, const QString &boundaryMarker)
{
    // The key is recorded before setLine so that stateOf and takesChanged can later tell whether
    // the session still shows the same script.
    m_publishedScript = scriptKey(m_line);
    m_line.setLine(state, boundaryMarker);
}

void LineCursor::publish(const GridFill &fill)
{
    publish(stateOf(fill), fill.boundaryMarker);
}

Result<std::optional<GridFill>> LineCursor::show(const QString &fileName)
{
    auto grid = m_navigator.fill(fileName);
    // Only a found grid is published; an error or an empty table leaves the session's line as it
    // was.
    if (grid && *grid)
        publish(**grid);
    return grid;
}

Result<std::optional<GridFill>> LineCursor::showNewScript()
{
    // Clearing the key makes heldTag false in stateOf, even when the new script's first line bears
    // the current line's name.
    m_publishedScript.clear();
    return show(kFirstFile);
}

void LineCursor::showEmptyScript()
{
    // Every field except the name, take and tag keeps its default, and the boundary marker is
    // empty.
    session::LineState state;
    state.fileName = QStringLiteral("Empty Script");
    state.takeExists = takeExists(m_line.projectFolder(), state.fileName);
    state.tagged = tagOnDisk(state.fileName);
    publish(state);
}

LineEdits LineCursor::edits(const CellTexts &texts) const
{
    // The tag written back is "Tag" or empty, taken from the session's tag and not from the texts.
    return LineEdits{m_line.fileName(), texts.content, texts.comments, m_line.tagged() ? kTagged : QString()};
}

Status LineCursor::writeBack(const CellTexts &texts) const
{
    return m_navigator.writeBack(edits(texts));
}

void LineCursor::lineShown(const CellTexts &texts) const
{
    m_navigator.lineShown(edits(texts));
}

Result<Move> LineCursor::published(Result<Move> move)
{
    // Only Moved carries a fill; Stayed, NotFound, EmptyScript and errors pass through without
    // touching the session.
    if (move && move->kind == MoveKind::Moved)
        publish(*move->fill);
    return move;
}

Result<Move> LineCursor::step(const CellTexts &texts, Direction direction)
{
    // The neighbour comes from the published state, so at an end it is the end marker, which makes
    // the navigator stay.
    const session::LineState &line = m_line.line();
    return published(
        m_navigator.step(edits(texts), direction == Direction::Next ? line.nextName : line.previousName, direction));
}

Result<Move> LineCursor::goTop(const CellTexts &texts, const PendingTakeSaver &saveTake)
{
    return published(m_navigator.goTop(edits(texts), saveTake));
}

Result<Move> LineCursor::goBottom(const CellTexts &texts, const PendingTakeSaver &saveTake)
{
    return published(m_navigator.goBottom(edits(texts), saveTake));
}

Result<Move> LineCursor::locate(const CellTexts &texts, const QString &fileName, const PendingTakeSaver &saveTake)
{
    return published(m_navigator.locate(edits(texts), fileName, saveTake));
}

Status LineCursor::tag(bool tagged, bool byRenaming)
{
    // The rename runs first, and a failure returns before any state change, so the session keeps
    // its old tag.
    if (byRenaming) {
        const QString &folder = m_line.projectFolder();
        if (Status renamed = tagged ? tagTake(folder, m_line.fileName()) : untagTake(folder, m_line.fileName());
            !renamed)
            return renamed;
    }
    session::LineState state = m_line.line();
    state.tagged = tagged;
    // Read again because the rename may have changed which take file exists on disk.
    state.takeExists = takeExists(m_line.projectFolder(), state.fileName);
    publish(state);
    return {};
}

void LineCursor::takeStored(const QString &fileName, const QString &duration)
{
    // Takes of other lines are ignored; only the current line's duration and take flag change.
    if (fileName != m_line.fileName())
        return;
    session::LineState state = m_line.line();
    state.duration = duration;
    state.takeExists = takeExists(m_line.projectFolder(), state.fileName);
    publish(state);
}

void LineCursor::takesChanged()
{
    session::LineState state = m_line.line();
    if (state.fileName.isEmpty())
        return;   // nothing shown yet
    // A folder that moved (a rename run) keeps the line and its tag; another script does not.
    const bool sameScript = m_publishedScript == scriptKey(m_line);
    state.takeExists = takeExists(m_line.projectFolder(), state.fileName);
    // After openScript to another script the key differs, so the old tag is dropped unless a TAG_
    // take exists for the name in the new folder.
    state.tagged = (sameScript && state.tagged) || tagOnDisk(state.fileName);
    publish(state);
}

Status LineCursor::countLines()
{
    auto lines = m_db.countScript();
    // On a read error the session's count is left unchanged.
    if (!lines)
        return lines.error();
    m_line.setLineCount(*lines);
    return {};
}

} // namespace orv::studio
