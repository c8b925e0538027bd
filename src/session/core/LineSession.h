#pragma once
// The current line as both halves of the main window see it: the script it belongs to,
// its FileName and sort text, whether it has a take, its tag and Duration, the page on
// top and the operating mode. Each field has one writer (the script half writes the
// project, the line and the page; the take half writes the take, tag, Duration and
// mode) and a change signal the other half observes. The moves through the script are
// requests the script half carries out, since it owns the navigator.

#include "session/core/OperatingMode.h"
#include "session/core/Page.h"

#include <QObject>
#include <QString>

#include <optional>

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

    const QString &fileName() const { return m_fileName; }
    const QString &sortText() const { return m_sortText; }
    void setLine(const QString &fileName, const QString &sortText);

    bool takeExists() const { return m_takeExists; }
    void setTakeExists(bool exists);
    bool tagged() const { return m_tagged; }
    void setTagged(bool tagged);
    const QString &duration() const { return m_duration; }
    void setDuration(const QString &duration);

    Page page() const { return m_page; }
    void setPage(Page page);
    // The page the setup page returns to; none until the setup page first opens.
    std::optional<Page> setupReturnPage() const { return m_setupReturnPage; }
    void setSetupReturnPage(std::optional<Page> page) { m_setupReturnPage = page; }

    OperatingMode mode() const { return m_mode; }
    void setMode(OperatingMode mode);

    // Requests to the script half.
    void next() { emit nextRequested(); }
    void previous() { emit previousRequested(); }
    void goTo(const QString &fileName) { emit goToRequested(fileName); }
    void showPage(Page page) { emit pageRequested(page); }
    void tag(bool tagged) { emit tagRequested(tagged); }

signals:
    void projectChanged();
    void lineChanged();
    void takeExistsChanged(bool exists);
    void tagChanged(bool tagged);
    void durationChanged(const QString &duration);
    void pageChanged(orv::session::Page page);
    void modeChanged(orv::session::OperatingMode mode);

    void nextRequested();
    void previousRequested();
    void goToRequested(const QString &fileName);
    void pageRequested(orv::session::Page page);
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

    QString m_projectFolder;
    QString m_scriptName;
    QString m_batchLabel;
    QString m_fileName;
    QString m_sortText;
    bool m_takeExists = false;
    bool m_tagged = false;
    QString m_duration;
    Page m_page = Page::Recorder;
    std::optional<Page> m_setupReturnPage;
    OperatingMode m_mode = OperatingMode::Record;
};

} // namespace orv::session
