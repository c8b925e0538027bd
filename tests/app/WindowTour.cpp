/*
 * Walks the whole program through its views. makeTourProgramFolder fills a folder with a settings
 * database, a one-line take and a script of three lines. tourTheProgram starts the program on that
 * folder, hands the frame to tourEveryWindow and deletes the frame afterwards. Each step first
 * clicks or triggers a control, then lets pending events run, then calls the check. Toggles on the
 * main window are undone before the next view, so each layout differs from the recording layout by
 * one change.
 */
#include "WindowTour.h"

#include "app/Program.h"
#include "audio/codec/SoundFile.h"
#include "import/ui/frmSelectImportSheet.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"

#include "Controls.h"
#include "ModalAnswerer.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace orv::test {

namespace {

// Any exit code the program reports during the tour is dropped.
void ignoreExit(int) {}

QWidget *shownWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            return top;
    // qFatal aborts the whole test run, so a window that does not appear ends the run instead of
    // returning a failure text.
    qFatal("window %s is not shown", qPrintable(name));
}

void click(const QWidget *window, const QString &name)
{
    control<QAbstractButton>(window, name)->click();
    // Pending events are processed so that the click's effects are in place before the next step.
    QApplication::processEvents();
}

void show(const QWidget *window, const QString &view, const ViewCheck &check)
{
    // Events are processed before the check, so the window is checked as it stands after the last
    // action.
    QApplication::processEvents();
    check(window, view);
}

void menuWindow(shell::frmFrame &frame, const char *item, const QString &name, const ViewCheck &check)
{
    frame.menuItem(item)->trigger();
    QWidget *window = shownWindow(name);
    show(window, name, check);
    // The window is closed after its check, before the next menu item opens another.
    window->close();
}

void mainWindowViews(shell::frmFrame &frame, const ViewCheck &check)
{
    const QWidget *main = control(&frame, "frmMain");
    show(&frame, "recording", check);
    // The second option switches to the review layout; the first option switches back before the
    // comments are opened.
    click(main, "opRecordReview_1");
    show(&frame, "review", check);
    click(main, "opRecordReview_0");
    click(main, "cbOpenComments");
    show(&frame, "comments open", check);
    // A second click on each toggle restores the recording layout.
    click(main, "cbOpenComments");
    click(main, "cbSingleCell");
    show(&frame, "single cell", check);
    click(main, "cbSingleCell");

    frame.menuItem("mnuSetup")->trigger();
    show(&frame, "setup page", check);
    // Cancel leaves the setup page without saving its data.
    click(&frame, "cbCancelSetupData");

    // The option is checked before Edit is clicked, so that Edit acts on it.
    control<QAbstractButton>(main, "opWAVEditor_0")->setChecked(true);
    click(main, "cbEdit");
    if (control(main, "frEditor")->isHidden())
        qFatal("the editor page did not open");
    show(&frame, "editor page", check);
    click(&frame, "cbEditorClose");
}

} // namespace

QString makeTourProgramFolder(const QTemporaryDir &dir)
{
    const QString project = dir.filePath("project");
    if (!QDir().mkpath(project))
        return "no project folder";
    if (QString failed = makeSettingsDb(dir.filePath("Orvane.mdb")); !failed.isEmpty())
        return failed;
    // The take holds 48000 samples of 0.25. It is written as b.wav to match line b, which F5 below
    // makes the current line, so that the editor has a take to open.
    const audio::Sound take{48000, 1, std::vector<float>(48000, 0.25f)};
    if (!audio::writeWavFile((project + "/b.wav").toStdString(), take, audio::WavSpec{}).ok())
        return "no take";
    return execSql(dir.filePath("Orvane.mdb"),
                   QString("UPDATE Admin SET F3 = '%1', F4 = 'script.docx', F5 = 'b', F6 = 'Batch 1: 3 files (Rows 1-3)' "
                           "WHERE F1 = 3;"
                           "INSERT INTO Script VALUES (1, 'a', 'First', '', '', '', '');"
                           "INSERT INTO Script VALUES (2, 'b', 'Second', '', '', '', '');"
                           "INSERT INTO Script VALUES (3, 'c', 'Third', '', '', '', '');")
                       .arg(project));
}

void tourEveryWindow(shell::frmFrame &frame, const ViewCheck &check)
{
    mainWindowViews(frame, check);

    frame.menuItem("mnuImport")->trigger();
    QWidget *import = shownWindow("frmImport");
    // Each of the three import options 0, 1 and 2 is selected and checked in turn.
    for (int type = 0; type < 3; ++type) {
        click(import, QString("opImport_%1").arg(type));
        show(import, QString("import type %1").arg(type), check);
    }
    import->close();

    menuWindow(frame, "mnuBatchProcessor", "frmBatchProcessor", check);
    menuWindow(frame, "mnuScript", "frmScript", check);
    menuWindow(frame, "mnuCellFormatting", "frmCellFormatting", check);
    menuWindow(frame, "mnuAbout", "frmAbout", check);

    frame.menuItem("mnuRenameWizard")->trigger();
    QWidget *rename = shownWindow("frmRenameWiz");
    show(rename, "rename", check);
    click(rename, "cbFlip");
    show(rename, "rename flipped", check);
    rename->close();

    import::frmSelectImportSheet sheets;
    sheets.showSheets({"Sheet1", "Sheet2"});
    show(&sheets, "worksheet picker", check);
    sheets.close();
}

QString tourTheProgram(const ViewCheck &check)
{
    // The terminator is set before the program starts, so that any exit during the tour goes to
    // ignoreExit.
    shell::setProgramTerminator(ignoreExit);
    QTemporaryDir dir;
    if (QString failed = makeTourProgramFolder(dir); !failed.isEmpty())
        return failed;
    ModalAnswerer answerer;
    app::Program program;
    shell::frmFrame *frame = shell::startProgram(program.frameLinks(), dir.path());
    // startProgram returned no frame, so there is nothing to walk.
    if (!frame)
        return QStringLiteral("the program did not start");
    tourEveryWindow(*frame, check);
    // Deleting the frame ends the program while `answerer`, `program` and `dir` are still alive.
    delete frame;
    return {};
}

} // namespace orv::test
