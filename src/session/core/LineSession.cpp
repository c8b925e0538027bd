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
    bool changed = change(m_projectFolder, projectFolder);
    changed = change(m_scriptName, scriptName) || changed;
    changed = change(m_batchLabel, batchLabel) || changed;
    if (changed)
        emit projectChanged();
}

void LineSession::setLine(const QString &fileName, const QString &sortText)
{
    bool changed = change(m_fileName, fileName);
    changed = change(m_sortText, sortText) || changed;
    if (changed)
        emit lineChanged();
}

void LineSession::setLineCount(int lines)
{
    write(m_lineCount, lines, &LineSession::lineCountChanged);
}

void LineSession::setPlace(bool atBottom, const QString &boundaryMarker)
{
    m_atBottom = atBottom;
    m_boundaryMarker = boundaryMarker;
}

void LineSession::showPage(Page page, bool shown)
{
    if (std::exchange(m_onShow[index(page)], shown) != shown)
        emit pageOnShowChanged(page, shown);
}

void LineSession::setTakeExists(bool exists)
{
    write(m_takeExists, exists, &LineSession::takeExistsChanged);
}

void LineSession::setTagged(bool tagged)
{
    write(m_tagged, tagged, &LineSession::tagChanged);
}

void LineSession::setDuration(const QString &duration)
{
    write(m_duration, duration, &LineSession::durationChanged);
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
