/*
 * Holds the current line and the state around it, and signals only on a real change. change() and
 * write() compare before assigning, so writing the same value again emits nothing. setProject
 * writes without any signal.
 */
#include "session/core/LineSession.h"

namespace orv::session {

namespace {

// Writes `value` into `field`; true when it changed.
template <typename T> bool change(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

LineSession::LineSession(QObject *parent) : QObject(parent) {}

void LineSession::setProject(const QString &projectFolder, const QString &scriptName, const QString &batchLabel)
{
    m_projectFolder = projectFolder;
    m_scriptName = scriptName;
    m_batchLabel = batchLabel;
}

void LineSession::setLine(const LineState &line, const QString &boundaryMarker)
{
    // The marker is stored even when the line is unchanged, so a move that stopped at an end of
    // the script still leaves its marker.
    m_boundaryMarker = boundaryMarker;
    if (change(m_state, line))
        emit lineChanged();
}

void LineSession::setLineCount(int lines)
{
    write(m_lineCount, lines, &LineSession::lineCountChanged);
}

void LineSession::showPage(Page page, bool shown)
{
    // std::exchange returns the old flag, so the signal fires only when the flag flips.
    if (std::exchange(m_onShow[index(page)], shown) != shown)
        emit pageOnShowChanged(page, shown);
}

void LineSession::setPage(Page page)
{
    write(m_page, page, &LineSession::pageChanged);
}

void LineSession::setMode(OperatingMode mode)
{
    write(m_mode, mode, &LineSession::modeChanged);
}

} // namespace orv::session
