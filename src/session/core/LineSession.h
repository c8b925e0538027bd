#pragma once
// The current line as both halves of the main window see it: the script it belongs to
// and its line count, the line's whole state (LineState), the page at work, the pages
// on show and the operating mode. The current script, the line and the line count have
// one writer, the script half's cursor (studio/core/LineCursor): it publishes the line in
// one call and so signals it once, and the windows that choose a script or move its
// folder ask it to. The pages and the mode are the take half's. The moves through the
// script are requests the script half carries out, since its cursor makes them.

#include "session/core/LineState.h"
#include "session/core/OperatingMode.h"
#include "session/core/Page.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace orv::studio {
class LineCursor;
}

namespace orv::session {

class LineSession : public QObject {
    Q_OBJECT
public:
    explicit LineSession(QObject *parent = nullptr);

    const QString &projectFolder() const { return m_projectFolder; }
    const QString &scriptName() const { return m_scriptName; }
    const QString &batchLabel() const { return m_batchLabel; }
    // Requests to the cursor, which writes the script and reads the line's take anew:
    // a script chosen (the main window's load, an import), or another folder for the
    // same script (a window that works on another folder's takes).
    void openScript(const QString &projectFolder, const QString &scriptName, const QString &batchLabel)
    {
        emit scriptRequested(projectFolder, scriptName, batchLabel);
    }
    void moveProjectFolder(const QString &projectFolder) { openScript(projectFolder, m_scriptName, m_batchLabel); }

    int lineCount() const { return m_lineCount; }
    void setLineCount(int lines);

    // The current line, published whole: one lineChanged when anything in it changed.
    // A move that reached an end of the script also leaves its marker
    // ("<Bottom of Script>", "<Top of Script>"), which the first reader takes.
    const LineState &line() const { return m_state; }
    void setLine(const LineState &line, const QString &boundaryMarker = QString());
    QString takeBoundaryMarker() { return std::exchange(m_boundaryMarker, QString()); }

    const QString &fileName() const { return m_state.fileName; }
    const QString &sortText() const { return m_state.sortText; }
    bool takeExists() const { return m_state.takeExists; }
    bool tagged() const { return m_state.tagged; }
    const QString &duration() const { return m_state.duration; }
    bool atBottom() const { return m_state.atBottom; }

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

signals:
    void scriptRequested(const QString &projectFolder, const QString &scriptName, const QString &batchLabel);
    void lineChanged();
    void lineCountChanged(int lines);
    void pageChanged(orv::session::Page page);
    void pageOnShowChanged(orv::session::Page page, bool shown);
    void modeChanged(orv::session::OperatingMode mode);

    void nextRequested();
    void previousRequested();
    void goToRequested(const QString &fileName);

private:
    // Only the cursor writes the current script.
    friend class studio::LineCursor;
    void setProject(const QString &projectFolder, const QString &scriptName, const QString &batchLabel);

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
    int m_lineCount = 0;
    LineState m_state;
    QString m_boundaryMarker;
    Page m_page = Page::Recorder;
    bool m_onShow[3] = {true, false, false};   // by Page: Recorder, Setup, Editor
    std::optional<Page> m_setupReturnPage;
    OperatingMode m_mode = OperatingMode::Record;
};

} // namespace orv::session
