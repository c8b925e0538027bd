// Every window stays reachable on a small screen: a 1366x768 screen (offscreen, with
// window frames) and the main window at a scale of 150 %, larger than the screen; run
// again with the whole screen at 150 % (QT_SCALE_FACTOR, set by the test list).
// Each window's main action shows without scrolling, the main window brings the current
// line's cell into view after every move and import, and the closing rows kept in view
// show and ask what the page's own controls would.

#include "app/Program.h"
#include "audio/codec/SoundFile.h"
#include "import/ui/ImportDialogs.h"
#include "import/ui/frmImport.h"
#include "shell/core/SettingsDb.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"
#include "studio/ui/frmMain.h"

#include "Controls.h"
#include "EditorEdits.h"
#include "ModalAnswerer.h"
#include "OffscreenScreen.h"
#include "TestSupport.h"
#include "WindowTour.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;

namespace {

void ignoreExit(int) {}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The tour's folder (its current line has a take, so the editor opens) at a scale of 150 %.
QString makeProgramFolder(const QTemporaryDir &dir)
{
    if (QString failed = test::makeTourProgramFolder(dir); !failed.isEmpty())
        return failed;
    return test::execSql(dir.filePath("Orvane.mdb"), "UPDATE Admin SET F9 = '150' WHERE F1 = 7;");
}

bool shownWhole(const QWidget *window, const char *name)
{
    const auto *control = test::control(window, QString::fromLatin1(name));
    return control->isVisible() && control->visibleRegion().boundingRect().size() == control->size();
}

// A window that scrolls can still be closed: one of its closing buttons is shown whole.
bool closable(const QWidget *window)
{
    if (!window->findChild<const QScrollArea *>(QStringLiteral("screenFitScroll")))
        return true;
    for (const char *name : {"cbClose", "cbCancel", "cbOK", "cbSave", "cbScriptClose"}) {
        const auto *button = window->findChild<const QPushButton *>(QString::fromLatin1(name));
        if (button && button->isVisibleTo(window) && button->visibleRegion().boundingRect().size() == button->size())
            return true;
    }
    return false;
}

QWidget *shownWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            return top;
    return nullptr;
}

// The buttons of the action each window exists for, and its way out.
QStringList mainActions(const QString &window)
{
    if (window == "frmBatchProcessor")
        return {"cbProcess", "cbClose"};
    if (window == "frmImport")
        return {"cbFirstBatch", "cbCancel"};
    if (window == "frmRenameWiz")
        return {"cbCancel", "cbPreview", "cbRename", "cbClose"};
    return {};
}

bool mainActionsShown(const QWidget *window)
{
    for (const QString &name : mainActions(window->objectName()))
        if (window->findChildren<QWidget *>(name).size() != 1 || !shownWhole(window, qPrintable(name)))
            return false;
    return true;
}

// The current line's cell shows as much of itself as the main window's view can hold,
// from its top-left corner.
bool currentCellInView(const QScrollArea *scroll)
{
    const QWidget *cell = test::control(scroll, "txbContent_3");
    const QRect view = scroll->viewport()->rect();
    const QRect place(cell->mapTo(scroll->viewport(), QPoint()), cell->size());
    return cell->isVisible() && place.left() >= 0 && place.top() >= 0 &&
           (place & view).size() == place.size().boundedTo(view.size());
}

// The editor page shows from its top-left corner, its waveform whole and its selection
// box at its full height (a page wider than the view may cut the box's right edge).
bool editorOpenAtItsTop(const QScrollArea *scroll)
{
    const QWidget *page = test::control(scroll, "frEditor");
    const QWidget *selection = test::control(scroll, "frSelection");
    const QPoint corner = page->mapTo(scroll->viewport(), QPoint());
    return page->isVisible() && scroll->viewport()->rect().contains(corner) && shownWhole(scroll, "EDT")
           && selection->visibleRegion().boundingRect().height() == selection->height();
}

void scrollToTheEnd(QScrollArea *scroll)
{
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
}

} // namespace

class tst_ScreenFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowLiesOnTheScreenAndALargerOneScrolls()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
        const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
        QCOMPARE(available().size(), (QSizeF(1366, 768) / scale).toSize());
        shell::setProgramTerminator(ignoreExit);
        QTemporaryDir dir;
        QCOMPARE(makeProgramFolder(dir), QString());
        test::ModalAnswerer answerer;
        app::Program program;
        shell::frmFrame *frame = shell::startProgram(program.frameLinks(), dir.path());
        QVERIFY(frame);
        QApplication::processEvents();

        // The main window keeps its scaled size and scrolls down to its lowest control.
        QVERIFY2(available().contains(frame->frameGeometry()), qPrintable(QString("frame at %1,%2 %3x%4")
                 .arg(frame->frameGeometry().x()).arg(frame->frameGeometry().y())
                 .arg(frame->frameGeometry().width()).arg(frame->frameGeometry().height())));
        auto *scroll = frame->findChild<QScrollArea *>("screenFitScroll");
        QVERIFY(scroll);
        auto *main = frame->findChild<studio::frmMain *>("frmMain");
        QCOMPARE(scroll->widget(), main);
        QVERIFY(main->height() > 1100);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QCOMPARE(main->visibleRegion().boundingRect().bottomRight(), main->rect().bottomRight());
        scroll->verticalScrollBar()->setValue(0);

        // The set-up and editor pages keep their closing rows in view below the scrolled
        // part while they are shown, and take them back when they close.
        frame->menuItem("mnuSetup")->trigger();
        QApplication::processEvents();
        QTRY_VERIFY(shownWhole(frame, "cbSaveSetupData") && shownWhole(frame, "cbCancelSetupData"));
        // Controls the window shows meanwhile (the test record button) leave the row in view.
        test::control(frame, "cbStartRecord")->hide();
        test::control(frame, "cbStartRecord")->show();
        QApplication::processEvents();
        QVERIFY(shownWhole(frame, "cbSaveSetupData") && shownWhole(frame, "cbCancelSetupData"));
        test::control<QPushButton>(frame, "cbCancelSetupData")->click();
        QApplication::processEvents();
        QCOMPARE(test::control(frame, "cbSaveSetupData")->parentWidget()->objectName(), QString("frSetup"));
        // The editor page opens at its own top, the waveform and the selection in view,
        // wherever the recorder page was scrolled to; a step to another line keeps it so.
        const audio::Sound take{48000, 1, std::vector<float>(24000, 0.25f)};
        QVERIFY(audio::writeWavFile(dir.filePath("project/c.wav").toStdString(), take, audio::WavSpec{}).ok());
        scrollToTheEnd(scroll);
        QCOMPARE(test::openTakeInEditor(frame), QString());
        QVERIFY(editorOpenAtItsTop(scroll));
        for (const char *step : {"cbEditorNext", "cbEditorPrevious"}) {
            scrollToTheEnd(scroll);
            test::control<QPushButton>(frame, step)->click();
            QTRY_VERIFY_WITH_TIMEOUT(test::control<QLabel>(frame, "lbStatus")->text() == "Status: Idle", 30000);
            QVERIFY2(editorOpenAtItsTop(scroll), step);
        }
        QCOMPARE(test::control<QLineEdit>(frame, "txbFileName_3")->text(), QString("b"));
        QTRY_VERIFY(shownWhole(frame, "cbEditorClose"));

        // An edit shows on the kept row's Save, and the quit and the editor's Close ask
        // about it.
        QString length;
        QCOMPARE(test::insertSilenceAndCut(frame, 500, length), QString());
        QVERIFY(shownWhole(frame, "cbEditorSave") && test::control(frame, "cbEditorSave")->isEnabled());
        const size_t asked = answerer.seen().size();
        answerer.queue(QDialogButtonBox::Cancel);
        QVERIFY(!frame->mnuQuit_Click());
        answerer.queue(QDialogButtonBox::No);
        test::control<QPushButton>(frame, "cbEditorClose")->click();
        QApplication::processEvents();
        QCOMPARE(answerer.seen().size(), asked + 2);
        QCOMPARE(answerer.seen()[asked].title, QString("Edit Not Saved!"));
        QCOMPARE(answerer.seen()[asked].text, QString("Do you want to Save before Quitting?"));
        QCOMPARE(answerer.seen()[asked + 1].title, QString("Edit Not Saved!"));
        QCOMPARE(answerer.seen()[asked + 1].text, QString("Do you want to Save before Closing?"));
        QVERIFY(!test::editorShown(frame));
        QVERIFY(test::control(frame, "cbEditorClose")->parentWidget()->objectName() != QString("screenFitPinnedRow"));

        const std::pair<const char *, const char *> windows[] = {
            {"mnuBatchProcessor", "frmBatchProcessor"}, {"mnuImport", "frmImport"},
            {"mnuRenameWizard", "frmRenameWiz"},        {"mnuScript", "frmScript"},
            {"mnuCellFormatting", "frmCellFormatting"}, {"mnuAbout", "frmAbout"}};
        for (const auto &[item, name] : windows) {
            frame->menuItem(item)->trigger();
            QApplication::processEvents();
            QWidget *window = shownWindow(name);
            QVERIFY2(window, name);
            QVERIFY2(available().contains(window->frameGeometry()), name);
            // Over the main window, below its menus; whatever scrolls, it can be closed.
            const QWidget *menus = frame->menuWidget();
            QVERIFY2(window->frameGeometry().top() >= menus->mapToGlobal(QPoint(0, menus->height())).y(), name);
            QVERIFY2(closable(window), name);
            QVERIFY2(mainActionsShown(window), name);
            window->close();
        }

        // Moves bring the current line's cell into view, wherever the window was scrolled.
        for (const char *move : {"cbNext", "cbPrevious", "mnuGoToBottomScript", "mnuGoToTopScript"}) {
            scrollToTheEnd(scroll);
            if (QString(move).startsWith("mnu"))
                frame->menuItem(move)->trigger();
            else
                test::control<QPushButton>(main, move)->click();
            QApplication::processEvents();
            QVERIFY2(currentCellInView(scroll), move);
        }

        importAnExcelSheet(*frame, dir);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(currentCellInView(scroll));

        runTheBatchWindowAgain(*frame, dir);
        delete frame;
    }

private:
    // An import with the main window scrolled to its end: Import Script lies in view and
    // rests while the worksheet picker is open.
    void importAnExcelSheet(shell::frmFrame &frame, const QTemporaryDir &dir)
    {
        QVERIFY(QFile::copy(test::fixturePath("import/script.xlsx"), dir.filePath("project/script.xlsx")));
        scrollToTheEnd(frame.findChild<QScrollArea *>("screenFitScroll"));
        frame.menuItem("mnuImport")->trigger();
        QApplication::processEvents();
        auto &window = *orv::test::topWindow<import::frmImport>("frmImport");
        QVERIFY(window.isVisible());
        import::ImportDialogs dialogs;
        dialogs.chooseFile = [&dir](QWidget *, const QString &, const QString &, const QString &) {
            return dir.filePath("project/script.xlsx");
        };
        dialogs.message = [](QWidget *, QMessageBox::Icon, const QString &, const QString &, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        };
        window.setDialogs(dialogs);
        test::control<QAbstractButton>(&window, "opImport_1")->click();
        QVERIFY(mainActionsShown(&window));
        test::control<QPushButton>(&window, "cbFirstBatch")->click();
        QWidget *picker = nullptr;
        QTRY_VERIFY((picker = shownWindow("frmSelectImportSheet")));
        QVERIFY(!test::control(&window, "cbFirstBatch")->isEnabled());
        test::control<QPushButton>(picker, "cbSelectSheet")->click();
        QTRY_VERIFY(!window.isVisible());
        QTRY_VERIFY(test::control(&frame, "frmMain")->isVisible());
        QApplication::processEvents();
    }

    // The batch window shown a second time keeps its own Process and Close in view, and
    // Close stays there after a run.
    void runTheBatchWindowAgain(shell::frmFrame &frame, const QTemporaryDir &dir)
    {
        // The import moved the folder's takes away: one to process.
        const audio::Sound take{48000, 1, std::vector<float>(4800, 0.25f)};
        QVERIFY(audio::writeWavFile(dir.filePath("project/extra.wav").toStdString(), take, audio::WavSpec{}).ok());
        frame.menuItem("mnuBatchProcessor")->trigger();
        QApplication::processEvents();
        QWidget *window = shownWindow("frmBatchProcessor");
        QVERIFY(window);
        QVERIFY(mainActionsShown(window));
        test::control<QPushButton>(window, "cbProcess")->click();
        QTRY_VERIFY_WITH_TIMEOUT(test::control<QLabel>(window, "lbConversion")->text().endsWith("Have Been Processed!"), 30000);
        QApplication::processEvents();
        QVERIFY(shownWhole(window, "cbClose"));
        test::control<QPushButton>(window, "cbClose")->click();
    }
};

// The small screen is set before the application starts.
int main(int argc, char **argv)
{
    const auto screen = test::useOffscreenScreen(1366, 768);
    QApplication app(argc, argv);
    tst_ScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_fit.moc"
