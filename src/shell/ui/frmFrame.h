#pragma once
// frmFrame: the program's outer window with its menu bar; it owns the exit.

#include "FrameLinks.h"

#include "shell/core/ProgramPlace.h"

#include <QHash>
#include <QMainWindow>

class QAction;

namespace orv::shell {

class frmFrame : public QMainWindow {
    Q_OBJECT
public:
    frmFrame(FrameLinks links, const ProgramPlace &place, QWidget *parent = nullptr);

    // The start-up: window scale, the main window, the splash, the project folder
    // check and the empty-script start. Reports failures through the fatal path.
    void MDIForm_Load();

    QAction *menuItem(const QString &name) const { return m_items.value(name); }
    // The window scale the start-up read (Setup_Recorder F9 / 100); 1 before it.
    double scaleFactor() const { return m_scaleFactor; }

public slots:
    // Returns false when the user cancelled (the program keeps running).
    bool mnuQuit_Click();
    // The desktop session is ending: the current line and the resume line are stored
    // as by Quit, asking about an unsaved edit only when the session allows it.
    // Returns false when the user cancelled, which cancels the session's end.
    bool sessionEnding(bool mayAsk);
    void mnuCopyCurrentFileName_Click();
    void mnuGoToTopScript_Click();
    void mnuFindFile_Click();
    void mnuOriginalFile_Click();
    void mnuGoToBottomScript_Click();
    void mnuUpdateRecordCounter_Click();
    void mnuBatchProcessor_Click();
    void mnuCellFormatting_Click();
    void mnuScript_Click();
    void mnuImport_Click();
    void mnuProjectFolder_Click();
    void mnuRenameWizard_Click();
    void mnuSetup_Click();
    void mnuHistory_Click();
    void mnuManualLocal_Click();
    void mnuManualInternet_Click();
    void mnuAbout_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void Scale_Windows();
    void openWebPage(const QString &notice, const QString &address);
    // False when the current line's text was refused, or the database is only busy: the
    // program stays with what it holds. Any other refusal of the resume row and the
    // sliders lets the program go (told what was not stored when `mayTell`): staying
    // would keep nothing more, and no quit would ever pass.
    bool storeExitSettings(bool mayTell = true);
    bool storeWithoutAsking();  // the session's store when the user may not be asked
    void followTheDesktopSession();
    bool askBeforeLeaving();  // an unsaved edit, then a waiting recording; false: cancelled
    bool quitAfterAsking();   // the quit steps once the user had a say: store, log, end

    FrameLinks m_links;
    const ProgramPlace m_place;
    double m_scaleFactor = 1.0;
    QHash<QString, QAction *> m_items;
    QWidget *m_main = nullptr;
    bool m_quitStepsRun = false;
};

// Built-in web addresses of the maker's site and the tutorial videos.
namespace web {
QString siteHost();
QString changeHistory();
QString onlineManual();
} // namespace web

} // namespace orv::shell
