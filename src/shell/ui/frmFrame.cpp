#include "frmFrame.h"

#include "frmAbout.h"
#include "FrameQuestions.h"
#include "MessageBoxes.h"
#include "frmSplash.h"
#include "Twips.h"

#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/Scaling.h"
#include "shell/core/SettingsDb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QSessionManager>
#include <QUrl>

namespace orv::shell {

namespace {

QString today() { return QLocale().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")); }

void resizeInTwips(QWidget *window, double widthTwips, double heightTwips, double factor)
{
    window->resize(Twips_To_Pixels(scaledTwips(widthTwips, factor), false),
                   Twips_To_Pixels(scaledTwips(heightTwips, factor), true));
}

} // namespace

frmFrame::frmFrame(FrameLinks links, const ProgramPlace &place, QWidget *parent)
    : QMainWindow(parent), m_links(std::move(links)), m_place(place)
{
    setObjectName("frmFrame");
    setWindowTitle(QStringLiteral("Orvane"));
    buildMenus();
    qApp->installEventFilter(this);
    followTheDesktopSession();
}

void frmFrame::followTheDesktopSession()
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        const bool mayAsk = manager.allowsInteraction();
        if (!sessionEnding(mayAsk))
            manager.cancel();
        if (mayAsk)
            manager.release();
    });
    connect(qApp, &QGuiApplication::saveStateRequest, this, [this](QSessionManager &) { storeWithoutAsking(); });
    // The session manager ends the program with a quit event, which closes the frame
    // first: its close asks as Quit does, and a cancel keeps the program. A quit that
    // closes no window still asks about an unsaved edit and a waiting recording, though
    // it can no longer be cancelled then.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_quitStepsRun)
            return;
        settleUnsavedEdit(this, m_links.main.unsavedEdit, leaving::quitting(), false);
        settleWaitingRecording(this, m_links.main.waitingRecording, leaving::quitting(), false);
        quitAfterAsking();
    });
}

void frmFrame::MDIForm_Load()
{
    const QString label = QStringLiteral("frmFrame.MDIForm_Load: ");
    auto recorderRow = SettingsDb(m_place.databasePath()).readAdmin(7);
    if (!recorderRow)
        ORV_FATAL(label, recorderRow.reason());
    auto factor = scaleFactorFromSetting(recorderRow->field(9));
    if (!factor)
        ORV_FATAL(label, factor.reason());
    m_scaleFactor = *factor;

    Scale_Windows();

    showStartupSplash(); // shown already when the start-up began
    QApplication::processEvents();
    if (m_main)
        m_main->hide();
    closeStartupSplash();
    if (m_main)
        m_main->show();

    if (m_links.main.Check_Directory)
        m_links.main.Check_Directory();
    if (m_links.main.scriptEmpty && m_links.main.scriptEmpty() && m_links.main.showEmptyScript) {
        m_links.main.showEmptyScript();
        showMessage(this,
                    QStringLiteral("The last script was not imported due to a formatting error.\n"
                                   "Correct the script and reimport.\n\n"
                                   "If you continue having problems with formatting, please contact %1 for guidance.\n"
                                   "This is the most difficult task, but once understood, it's just routine.")
                        .arg(m_place.supportAddress()),
                    QStringLiteral("Last Script Incorrectly Formatted"), QMessageBox::Information);
        if (m_links.windows.showImport)
            m_links.windows.showImport();
    }
}

void frmFrame::Scale_Windows()
{
    resizeInTwips(this, 14000, 11200, m_scaleFactor);
    if (!m_links.main.create)
        return;
    m_main = m_links.main.create(m_place, m_scaleFactor); // the main window's whole start-up runs here
    setCentralWidget(m_main);
    // The main window fills the frame, so its caption shows in the frame's title bar.
    auto showCaption = [this](const QString &caption) {
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Orvane") : QStringLiteral("Orvane - [%1]").arg(caption));
    };
    connect(m_main, &QWidget::windowTitleChanged, this, showCaption);
    showCaption(m_main->windowTitle());
    resizeInTwips(m_main, 13665, 10200, m_scaleFactor);
    if (m_links.main.scaleControls)
        m_links.main.scaleControls(m_scaleFactor);
}

bool frmFrame::mnuQuit_Click()
{
    return askBeforeLeaving() && quitAfterAsking();
}

bool frmFrame::sessionEnding(bool mayAsk)
{
    if (!mayAsk)
        return storeWithoutAsking();
    return askBeforeLeaving() && storeExitSettings();
}

bool frmFrame::askBeforeLeaving()
{
    return settleUnsavedEdit(this, m_links.main.unsavedEdit, leaving::quitting())
           && settleWaitingRecording(this, m_links.main.waitingRecording, leaving::quitting());
}

bool frmFrame::storeWithoutAsking()
{
    // Without leave to ask, an unsaved edit is neither saved nor lost from the take file;
    // a waiting recording, which lives only in memory, is saved, and when that is refused
    // the session's end is cancelled rather than the recording lost.
    const WaitingRecordingLink &waiting = m_links.main.waitingRecording;
    if (waiting.waiting && waiting.waiting() && !(waiting.save && waiting.save()))
        return false;
    return storeExitSettings(false);
}

bool frmFrame::quitAfterAsking()
{
    // A refused write of the typed text, or a database locked by another program, keeps
    // the program open with that text in its window, rather than ending it unsaved.
    if (!storeExitSettings())
        return false;
    m_quitStepsRun = true;
    Write_Log(today());
    Write_Log(QStringLiteral("Program exited"));
    Write_Log(QString());
    endProgram(0);
    return true;
}

bool frmFrame::storeExitSettings(bool mayTell)
{
    const MainWindowLink &main = m_links.main;
    if (!main.currentFileName)
        return true;
    // The current line is written back first, so nothing typed into it is lost.
    if (main.Update_Script && !main.Update_Script())
        return false;
    const QString fileName = main.currentFileName();
    const QString autoDelay = QString::number(main.autoDelayPosition ? main.autoDelayPosition() : 0);
    const QString playTempo = QString::number(main.playTempoPosition ? main.playTempoPosition() : 0);
    auto stored = SettingsDb(m_place.databasePath()).updateAdminRows({
        {3, {{5, fileName}}},
        {7, {{3, autoDelay}, {8, playTempo}}},
    });
    if (stored)
        return true;
    if (isBusy(stored.error())) {
        // Another program's lock passes: staying open keeps the line and the sliders for
        // a quit a moment later.
        QMessageBox::warning(this, QStringLiteral("Orvane"),
                             databaseRefusalText(m_place.databasePath(), stored.error(),
                                                 QStringLiteral("Orvane stays open; quit again in a moment.")));
        return false;
    }
    // A read-only, full or damaged database does not pass by itself: staying would keep
    // nothing more (the line's text is written, a take whose Duration waits is whole on
    // disk with its length mark for the next start) and no quit would ever end the program.
    if (mayTell) {
        QString lost = QStringLiteral("Orvane closes all the same; the line to resume from (\"%1\") and the "
                                      "positions of Auto Delay and Play Tempo were not stored.")
                           .arg(fileName);
        const QStringList waiting = main.durationsWaiting ? main.durationsWaiting() : QStringList();
        if (!waiting.isEmpty())
            lost += QStringLiteral("\nThese takes are on disk, and the Duration of each waits beside it for the "
                                   "next start, which stores it:\n")
                    + waiting.join(QLatin1Char('\n'));
        QMessageBox::warning(this, QStringLiteral("Orvane"),
                             databaseRefusalText(m_place.databasePath(), stored.error(), lost));
    }
    return true;
}

void frmFrame::closeEvent(QCloseEvent *event)
{
    // A quit closes every window once its steps ran: nothing is asked twice.
    if (m_quitStepsRun)
        return;
    if (!mnuQuit_Click())
        event->ignore();
}

bool frmFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+A and Ctrl+Z belong to the Tools menu, not to the text cells that would
    // otherwise take them for select-all and undo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (widget && isAncestorOf(widget)) {
            for (QAction *action : std::as_const(m_items)) {
                if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled()) {
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmFrame::mnuCopyCurrentFileName_Click()
{
    if (m_links.main.currentFileName)
        QGuiApplication::clipboard()->setText(m_links.main.currentFileName());
}

void frmFrame::mnuGoToTopScript_Click()
{
    if (m_links.main.recorderPageVisible && m_links.main.recorderPageVisible() && m_links.main.GoTopScript)
        m_links.main.GoTopScript();
}

void frmFrame::mnuGoToBottomScript_Click()
{
    if (m_links.main.recorderPageVisible && m_links.main.recorderPageVisible() && m_links.main.GoBottomScript)
        m_links.main.GoBottomScript();
}

void frmFrame::mnuFindFile_Click()
{
    if (!(m_links.main.recorderPageVisible && m_links.main.recorderPageVisible() && m_links.main.Locate_File))
        return;
    QInputDialog ask(this);
    ask.setObjectName("inputFindFile");
    ask.setWindowTitle(QString());
    ask.setLabelText(QStringLiteral("Enter File Name:"));
    if (ask.exec() != QDialog::Accepted || ask.textValue().isEmpty())
        return;
    m_links.main.Locate_File(ask.textValue());
}

void frmFrame::mnuOriginalFile_Click()
{
    if (m_links.main.Locate_Original_File)
        m_links.main.Locate_Original_File();
}

void frmFrame::mnuUpdateRecordCounter_Click()
{
    if (m_links.main.Record_Progress)
        m_links.main.Record_Progress();
}

void frmFrame::mnuBatchProcessor_Click()
{
    // The window's own opener asks about a waiting recording, whoever opens it.
    if (m_links.windows.showBatchProcessor)
        m_links.windows.showBatchProcessor();
}

void frmFrame::mnuCellFormatting_Click()
{
    if (m_links.windows.showCellFormatting)
        m_links.windows.showCellFormatting();
}

void frmFrame::mnuScript_Click()
{
    if (m_links.windows.showScript)
        m_links.windows.showScript();
}

void frmFrame::mnuImport_Click()
{
    if (m_links.windows.showImport)
        m_links.windows.showImport();
}

void frmFrame::mnuProjectFolder_Click()
{
    // Only a folder is opened: a setting that names a file must never start a program.
    const QString project = m_links.main.projectFolder ? m_links.main.projectFolder() : QString();
    const QFileInfo folder(project);
    if (!project.isEmpty() && folder.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

void frmFrame::mnuRenameWizard_Click()
{
    if (m_main)
        m_main->hide();
    if (m_links.windows.showRenameWizard)
        m_links.windows.showRenameWizard();
}

void frmFrame::mnuSetup_Click()
{
    if (m_links.main.openSetupPage)
        m_links.main.openSetupPage();
}

void frmFrame::openWebPage(const QString &notice, const QString &address)
{
    showMessage(this, notice);
    QDesktopServices::openUrl(QUrl(address));
}

void frmFrame::mnuHistory_Click()
{
    openWebPage(QStringLiteral("Orvane will now open your default browser."), web::changeHistory());
}

void frmFrame::mnuManualInternet_Click()
{
    openWebPage(QStringLiteral("Orvane will now open your default browser."), web::onlineManual());
}

void frmFrame::mnuManualLocal_Click()
{
    // The build places the manual as a web page beside the program.
    const QString manual = m_place.programFolder() + QStringLiteral("/OV_Manual.html");
    if (!QFileInfo(manual).isFile()) {
        showMessage(this,
                    QStringLiteral("The manual cannot be found. You can get it from %1, Download page.").arg(web::siteHost()),
                    QStringLiteral("No PDF!"), QMessageBox::Critical);
        return;
    }
    // Without a program for web pages nothing would show: the user learns where the page is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        showMessage(this,
                    QStringLiteral("No program on this computer opens the manual. It is the web page %1; open it "
                                   "with a web browser.").arg(QDir::toNativeSeparators(manual)),
                    QStringLiteral("Manual Not Opened!"), QMessageBox::Warning);
}

void frmFrame::mnuAbout_Click()
{
    frmAbout::showInstance(m_place);
}

} // namespace orv::shell
