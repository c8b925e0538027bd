#pragma once
// The current line as both halves of the main window see it: the script it belongs to
// and its line count, the line's FileName, sort text and place in the script, whether
// it has a take, its tag and Duration, the page at work, the pages on show and the
// operating mode. Each field has one writer (the script half writes the project, the
// line count and the line; the take half writes the take, tag, Duration, the pages and
// the mode) and a change signal the other half observes. The moves through the script
// are requests the script half carries out, since it owns the navigator.

#include "session/core/OperatingMode.h"
#include "session/core/Page.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace orv::session {

class LineSession : public QObject {
    Q_OBJECT
public:
    explicit LineSession(QObject *parent = nullptr);

    const QString &projectFolder() const { return m_projectFolder; }
    const QString &scriptName() const { return m_scriptName; }
    const QString &batchLabel() const { return m_batchLabel; }
    void setProject(const QString &projectFolder, const QString &scriptName, const QString &batchLabel);
    // Another folder for the same script (a window that works on another folder's takes).
    void setProjectFolder(const QString &projectFolder) { setProject(projectFolder, m_scriptName, m_batchLabel); }

    int lineCount() const { return m_lineCount; }
    void setLineCount(int lines);

    const QString &fileName() const { return m_fileName; }
    const QString &sortText() const { return m_sortText; }
    void setLine(const QString &fileName, const QString &sortText);
    // Where the last move left the line: at the script's last line, and the marker
    // ("<Bottom of Script>", "<Top of Script>") of a move that reached an end, which the
    // first reader takes.
    bool atBottom() const { return m_atBottom; }
    void setPlace(bool atBottom, const QString &boundaryMarker);
    QString takeBoundaryMarker() { return std::exchange(m_boundaryMarker, QString()); }

    bool takeExists() const { return m_takeExists; }
    void setTakeExists(bool exists);
    bool tagged() const { return m_tagged; }
    void setTagged(bool tagged);
    const QString &duration() const { return m_duration; }
    void setDuration(const QString &duration);

    // The page at work: what the take half's steps act on.
    Page page() const { return m_page; }
    void setPage(Page page);
    // The pages on show, each a frame of the window: the setup page opens over the page
    // it returns to, which may stay on show beneath it. The recorder page shows first.
    bool pageOnShow(Page page) const { return m_onShow[index(page)]; }
    void showPage(Page page, bool shown);
    // The page the setup page returns to; none until the setup page first opens.
    std::optional<Page> setupReturnPage() const { return m_setupReturnPage; }
    void setSetupReturnPage(std::optional<Page> page) { m_setupReturnPage = page; }

    OperatingMode mode() const { return m_mode; }
    void setMode(OperatingMode mode);

    // Requests to the script half.
    void next() { emit nextRequested(); }
    void previous() { emit previousRequested(); }
    void goTo(const QString &fileName) { emit goToRequested(fileName); }
    void tag(bool tagged) { emit tagRequested(tagged); }

signals:
    void projectChanged();
    void lineChanged();
    void takeExistsChanged(bool exists);
    void tagChanged(bool tagged);
    void durationChanged(const QString &duration);
    void lineCountChanged(int lines);
    void pageChanged(orv::session::Page page);
    void pageOnShowChanged(orv::session::Page page, bool shown);
    void modeChanged(orv::session::OperatingMode mode);

    void nextRequested();
    void previousRequested();
    void goToRequested(const QString &fileName);
    void tagRequested(bool tagged);

private:
    // Writes one field and signals its new value when it changed.
    template <typename T, typename Arg> void write(T &field, const T &value, void (LineSession::*changed)(Arg))
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)(value);
    }

    static int index(Page page) { return int(page); }

    QString m_projectFolder;
    QString m_scriptName;
    QString m_batchLabel;
    QString m_fileName;
    QString m_sortText;
    int m_lineCount = 0;
    bool m_atBottom = false;
    QString m_boundaryMarker;
    bool m_takeExists = false;
    bool m_tagged = false;
    QString m_duration;
    Page m_page = Page::Recorder;
    bool m_onShow[3] = {true, false, false};   // by Page: Recorder, Setup, Editor
    std::optional<Page> m_setupReturnPage;
    OperatingMode m_mode = OperatingMode::Record;
};

} // namespace orv::session
