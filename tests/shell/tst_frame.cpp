// The shell's road in and out, driven as a user would: start-up with and without a
// usable database, the menu bar, the exit and the fatal-error path (in a child process).

#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"

#include "ModalAnswerer.h"
#include "TestSupport.h"

#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sqlite3.h>

using namespace orv::shell;

namespace {

// -1 means no exit was asked for; recordExit takes the place of the program terminator, so a quit
// or fatal path stores its code here instead of ending the test process.
int g_exitCode = -1;
void recordExit(int code) { g_exitCode = code; }

QStringList logLines(const QString &folder)
{
    QFile log(folder + "/Error.log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Log lines end in CR LF, so a blank log line comes back as an empty entry rather than
    // vanishing.
    QStringList lines = QString::fromUtf8(log.readAll()).split("\r\n");
    // Drops the empty piece after the last CR LF, so three written lines give three entries. A
    // missing log gives an empty list before this line is reached.
    lines.removeLast(); // after the final CR LF
    return lines;
}

// Log lines without their "HH:MM " stamp.
QStringList logTexts(const QString &folder)
{
    QStringList texts;
    for (const QString &line : logLines(folder))
        texts << QString(line).remove(QRegularExpression("^\\d\\d:\\d\\d "));
    return texts;
}

// A main window stand-in: records which of its procedures the frame called.
struct FakeMain {
    QStringList calls;
    // The name holds both quote kinds, so the quit tests check that quotes pass through the
    // database unchanged when the name is stored in Admin row 3, F5.
    QString fileName = "O'Brien's \"line\"";
    bool unsavedEdit = false;
    bool lineWritable = true;
    QWidget *window = nullptr;

    FrameLinks links()
    {
        FrameLinks links;
        // Keeps the created widget in window, so tests can read the size the frame gave the main
        // window.
        links.main.create = [this](const ProgramPlace &, double) { calls << "create"; return window = new QWidget; };
        links.main.Check_Directory = [this] { calls << "Check_Directory"; };
        links.main.showEmptyScript = [this] { calls << "showEmptyScript"; };
        links.main.currentFileName = [this] { return fileName; };
        // Fixed positions that the quit test expects in Admin row 7: 12 in F3 and 150 in F8.
        links.main.autoDelayPosition = [] { return 12; };
        links.main.playTempoPosition = [] { return 150; };
        links.main.unsavedEdit.unsaved = [this] { return unsavedEdit; };
        // Saving also clears the flag, so a later quit finds no unsaved edit.
        links.main.unsavedEdit.save = [this] {
            calls << "cbEditorSave_Click";
            unsavedEdit = false;
        };
        // The return value says whether the current line could be written;
        // aLockedDatabaseKeepsTheProgramOpen sets lineWritable false to have it refused.
        links.main.Update_Script = [this] { calls << "Update_Script"; return lineWritable; };
        links.windows.showImport = [this] { calls << "showImport"; };
        return links;
    }
};

// Stands in for the desktop's opening of a file: records what would be opened.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler calls this by its name "open", so it has to stay a slot taking a QUrl.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class tst_Frame : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so each test sees only the exit code its own steps produce.
    void init() { g_exitCode = -1; setProgramTerminator(recordExit); }

    void missingDatabaseEndsWithItsMessage()
    {
        QTemporaryDir dir;
        orv::test::ModalAnswerer answerer;
        FakeMain main;
        // With no Orvane.mdb in the folder, start-up returns no frame. It logs the launch, the
        // missing path and the termination. It shows one four-line box and never creates the main
        // window.
        QVERIFY(startProgram(main.links(), dir.path()) == nullptr);
        QCOMPARE(logTexts(dir.path()).mid(1), QStringList({"Program launched", "Database file Orvane.mdb must be in " + dir.path(),
                                                           "Program execution terminated - No database!"}));
        QCOMPARE(logLines(dir.path()).size(), 4);
        QCOMPARE(answerer.titles(), QStringList({"Database Cannot Be Found!"}));
        QCOMPARE(answerer.seen()[0].text.split('\n').size(), 4);
        QVERIFY(main.calls.isEmpty());
    }

    void menuBarAsDesigned()
    {
        // Built with no links and an empty place; the menus still exist, and items that need an
        // unlinked procedure are disabled.
        frmFrame frame(FrameLinks{}, ProgramPlace(QString()));
        struct Row { const char *name, *caption, *shortcut; };
        const Row rows[] = {
            {"mnuQuit", "&Quit", "Ctrl+Q"}, {"mnuCopyCurrentFileName", "Copy Current FileName", ""},
            {"mnuGoToTopScript", "Go To Top of Script", "Ctrl+A"}, {"mnuFindFile", "Find File", "Ctrl+F"},
            {"mnuOriginalFile", "Locate Original File", "Ctrl+O"}, {"mnuGoToBottomScript", "Go To Bottom of Script", "Ctrl+Z"},
            {"mnuUpdateRecordCounter", "Update Record Counter", "Ctrl+R"}, {"mnuBatchProcessor", "Batch Processor", "Ctrl+B"},
            {"mnuCellFormatting", "Cell Formatting", "Ctrl+W"}, {"mnuScript", "Display Script", "Ctrl+D"},
            {"mnuImport", "Import Script", "Ctrl+I"}, {"mnuProjectFolder", "Project Folder", "Ctrl+P"},
            {"mnuRenameWizard", "Rename Wizard", ""}, {"mnuSetup", "&Set-up", "Ctrl+S"},
            {"mnuHistory", "Open Change History", ""}, {"mnuManualLocal", "From Local Drive", ""},
            {"mnuManualInternet", "From Internet", "Ctrl+M"}, {"mnuTutorialWhyOV", "Why Orvane?", ""},
            {"mnuTutorialSetup", "Audio Setup and Script Import ", ""}, {"mnuTutorialRecording", "Recording", ""},
            {"mnuTutorialEditing", "Audio Editing", ""}, {"mnuTutorialBP", "Batch Processing", ""},
            {"mnuTutorialBasicScriptFormatting", "Basic Script Formatting", ""}, {"mnuAbout", "&About", ""},
        };
        for (const Row &row : rows) {
            QAction *item = frame.menuItem(row.name);
            QVERIFY2(item, row.name);
            QCOMPARE(item->text(), QString(row.caption));
            // An empty shortcut string gives an empty QKeySequence, so items listed without one
            // must have no shortcut at all.
            QCOMPARE(item->shortcut(), QKeySequence(QString(row.shortcut)));
        }
        QStringList menus;
        for (QAction *menu : frame.menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, QStringList({"&File", "&Tools", "&View", "&Help"}));
        QVERIFY(!frame.menuItem("mnuImport")->isEnabled()); // no import window linked
        QVERIFY(frame.menuItem("mnuQuit")->isEnabled());
        QVERIFY(frame.menuItem("mnuAbout")->isEnabled());
    }

    // The build places the manual beside the program; From Local Drive opens it, and
    // says where to get it when it is not there. The page names every menu shortcut.
    void localManualOpensThePageBesideTheProgram()
    {
        // ORV_BIN_DIR names the build output folder, where the manual page is expected.
        QFile built(qEnvironmentVariable("ORV_BIN_DIR") + "/OV_Manual.html");
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
        const QString page = QString::fromUtf8(built.readAll());
        QVERIFY(page.contains("<title>Orvane Manual</title>"));
        QTemporaryDir dir;
        frmFrame frame(FrameLinks{}, ProgramPlace(dir.path()));
        for (QAction *item : frame.findChildren<QAction *>()) {
            if (item->shortcut().isEmpty())
                continue;
            const QString shortcut = item->shortcut().toString(QKeySequence::PortableText);
            // Mnemonic ampersands and the trailing space of "Audio Setup and Script Import " are
            // removed, so the caption matches the page text.
            const QString caption = QString(item->text()).remove('&').trimmed();
            // The shortcut in portable text, such as "Ctrl+Q", must be followed within 600
            // characters by its caption; the lazy match takes the nearest caption after it.
            QVERIFY2(page.contains(QRegularExpression(QRegularExpression::escape(shortcut) + "[\\s\\S]{0,600}?"
                                                      + QRegularExpression::escape(caption))),
                     qPrintable(shortcut + " " + caption));
        }

        OpenedUrls opened;
        // File URLs go to opened instead of the desktop. The first trigger, with no page in the
        // folder, shows "No PDF!" and opens nothing. The second, after the copy, opens the page's
        // URL.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        orv::test::ModalAnswerer answerer;
        frame.menuItem("mnuManualLocal")->trigger();
        QCOMPARE(answerer.titles(), QStringList({"No PDF!"}));
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(built.copy(dir.filePath("OV_Manual.html")));
        frame.menuItem("mnuManualLocal")->trigger();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(opened.urls, QList<QUrl>({QUrl::fromLocalFile(dir.filePath("OV_Manual.html"))}));
        // Opening successfully adds no box, so the titles are unchanged.
        QCOMPARE(answerer.titles(), QStringList({"No PDF!"}));

        // No program opens web pages here (the offscreen platform has none): a box says
        // where the manual is.
        frame.menuItem("mnuManualLocal")->trigger();
        // With the handler removed, the offscreen platform cannot open the page, so a second kind
        // of box appears.
        QCOMPARE(answerer.titles(), QStringList({"No PDF!", "Manual Not Opened!"}));
        QCOMPARE(answerer.seen().back().text,
                 "No program on this computer opens the manual. It is the web page " + dir.filePath("OV_Manual.html")
                     + "; open it with a web browser.");
    }

    void startsScaledAndQuitStoresTheLine()
    {
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        // F9 of Admin row 7 holds the window scale as a percentage; '150' gives a factor of 1.5.
        QCOMPARE(orv::test::execSql(dir.filePath("Orvane.mdb"), "UPDATE Admin SET F9 = '150' WHERE F1 = 7"), QString());
        FakeMain main;
        frmFrame *frame = startProgram(main.links(), dir.path());
        QVERIFY(frame);
        // Worked example for the width below: 14000 twips are 14000 / 1440 inches, which is 933.3
        // pixels at 96 dpi; times 1.5 that is 1400.
        QCOMPARE(frame->scaleFactor(), 1.5);
        // The frame's 14000 twips x 1.5 at 96 dpi, kept whole for the main window inside
        // a frame that fits the screen.
        QCOMPARE(main.window->width(), 1400);
        QVERIFY(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
        // Start-up calls exactly these two main-window procedures, in this order.
        QCOMPARE(main.calls, QStringList({"create", "Check_Directory"}));

        // With nothing unsaved and a writable database, quitting succeeds and asks the terminator
        // for code 0.
        QVERIFY(frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, 0);
        // The lines start-up wrote are skipped; quitting ends the log with "Program exited" and a
        // blank line.
        QCOMPARE(logTexts(dir.path()).mid(3), QStringList({"Program exited", ""}));
        QVERIFY(main.calls.contains("Update_Script"));
        SettingsDb db(dir.filePath("Orvane.mdb"));
        // On quit the current file name goes to row 3 F5, the auto-delay position to row 7 F3 and
        // the play tempo to row 7 F8.
        QCOMPARE(db.readAdmin(3)->field(5).value_or(""), main.fileName);
        QCOMPARE(db.readAdmin(7)->field(3).value_or(""), QString("12"));
        QCOMPARE(db.readAdmin(7)->field(8).value_or(""), QString("150"));
        delete frame;
    }

    // A database locked by another program keeps the program open, with the current
    // line's text unwritten in its window, whether the line or the resume row is refused.
    void aLockedDatabaseKeepsTheProgramOpen_data()
    {
        QTest::addColumn<bool>("lineRefused");
        QTest::newRow("the current line") << true;
        QTest::newRow("the resume row") << false;
    }
    void aLockedDatabaseKeepsTheProgramOpen()
    {
        QFETCH(bool, lineRefused);
        QTemporaryDir dir;
        const QString path = dir.filePath("Orvane.mdb");
        QCOMPARE(orv::test::makeSettingsDb(path), QString());
        FakeMain main;
        // In the "current line" row, Update_Script refuses. In the "resume row" row, the line is
        // written but another connection holds the database, so the later row write fails.
        main.lineWritable = !lineRefused;
        frmFrame *frame = startProgram(main.links(), dir.path());
        QVERIFY(frame);
        sqlite3 *other = nullptr;
        if (!lineRefused) {
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
            // BEGIN EXCLUSIVE holds the write lock on this second connection until it is rolled
            // back, so the frame's write fails as busy.
            QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        orv::test::ModalAnswerer answerer;
        QVERIFY(!frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, -1);
        QVERIFY(!logTexts(dir.path()).contains("Program exited"));
        // A refused line shows no box. A busy database shows one, whose text contains "busy".
        QCOMPARE(answerer.seen().size(), size_t(lineRefused ? 0 : 1));
        if (other) {
            QVERIFY(answerer.seen()[0].text.contains("busy"));
            // Rolling back and closing releases the lock before the second quit, which then has to
            // succeed.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // Once both causes are cleared, the same frame quits with code 0 and stores the file name.
        main.lineWritable = true;
        QVERIFY(frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, 0);
        QCOMPARE(SettingsDb(path).readAdmin(3)->field(5).value_or(""), main.fileName);
        delete frame;
    }

    void unsavedEditQuestionOnQuit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("saved");
        // Answers are kept as int in the data table and cast back to StandardButton when queued.
        // Cancel keeps the program open. No quits without saving. Yes saves through the save link
        // and then quits.
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << false << false;
        QTest::newRow("no") << int(QDialogButtonBox::No) << true << false;
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << true << true;
    }
    void unsavedEditQuestionOnQuit()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        FakeMain main;
        frmFrame *frame = startProgram(main.links(), dir.path());
        const int linesBefore = logLines(dir.path()).size();
        main.unsavedEdit = true;
        orv::test::ModalAnswerer answerer;
        answerer.queue(QDialogButtonBox::StandardButton(answer));
        QCOMPARE(frame->mnuQuit_Click(), quits);
        QCOMPARE(answerer.titles(), QStringList({"Edit Not Saved!"}));
        QCOMPARE(main.calls.contains("cbEditorSave_Click"), saved);
        // A quit adds three log lines; a cancelled one adds none.
        QCOMPARE(logLines(dir.path()).size(), quits ? linesBefore + 3 : linesBefore);
        QCOMPARE(g_exitCode, quits ? 0 : -1);
        delete frame;
    }

    // The desktop session's request to store: asks about an unsaved edit only when
    // the session allows it, stores the lines unless cancelled, and never ends the program.
    void sessionEndingStoresWithoutEnding_data()
    {
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QStringList>("calls");
        // An answer of -1 queues nothing. Without leave to ask, no box appears and the edit is not
        // saved, but the lines are still stored.
        QTest::newRow("no leave to ask") << false << -1 << true << QStringList{"Update_Script"};
        QTest::newRow("cancel") << true << int(QDialogButtonBox::Cancel) << false << QStringList{};
        QTest::newRow("no") << true << int(QDialogButtonBox::No) << true << QStringList{"Update_Script"};
        QTest::newRow("yes") << true << int(QDialogButtonBox::Yes) << true
                             << QStringList{"cbEditorSave_Click", "Update_Script"};
    }
    void sessionEndingStoresWithoutEnding()
    {
        QFETCH(bool, mayAsk);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(QStringList, calls);
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        FakeMain main;
        frmFrame *frame = startProgram(main.links(), dir.path());
        const int linesBefore = logLines(dir.path()).size();
        // Start-up calls are cleared, so calls compares only what sessionEnding did.
        main.calls.clear();
        main.unsavedEdit = true;
        orv::test::ModalAnswerer answerer;
        if (answer >= 0)
            answerer.queue(QDialogButtonBox::StandardButton(answer));
        QCOMPARE(frame->sessionEnding(mayAsk), goesOn);
        QCOMPARE(answerer.titles(), mayAsk ? QStringList{"Edit Not Saved!"} : QStringList{});
        QCOMPARE(main.calls, calls);
        const QString stored = SettingsDb(dir.filePath("Orvane.mdb")).readAdmin(3)->field(5).value_or("");
        // On cancel nothing is stored, so row 3 F5 keeps the "<NewScript>" that the newly made
        // database holds.
        QCOMPARE(stored, goesOn ? main.fileName : QString("<NewScript>"));
        // Storing for the session writes no log lines and leaves the exit code at -1.
        QCOMPARE(logLines(dir.path()).size(), linesBefore);
        QCOMPARE(g_exitCode, -1);
        delete frame;
    }

    void emptyScriptStartReportsAndOpensImport()
    {
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        FakeMain main;
        FrameLinks links = main.links();
        bool empty = false;
        // empty becomes true only once the main window has been created, so scriptEmpty reports an
        // empty script when start-up asks after creation. Both captures by reference outlive the
        // frame, which is deleted at the end of the test.
        links.main.create = [&main, &empty](const ProgramPlace &, double) {
            main.calls << "create";
            empty = true;
            return new QWidget;
        };
        links.main.scriptEmpty = [&empty] { return empty; };
        orv::test::ModalAnswerer answerer;
        frmFrame *frame = startProgram(links, dir.path());
        // An empty script leads, after Check_Directory, to showEmptyScript and then showImport,
        // with one box about the script's format.
        QCOMPARE(main.calls, QStringList({"create", "Check_Directory", "showEmptyScript", "showImport"}));
        QCOMPARE(answerer.titles(), QStringList({"Last Script Incorrectly Formatted"}));
        delete frame;
    }

    // The fatal path ends the process, so it runs in a child: this same test program.
    void fatalErrorsEndTheProgram_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // "once" and "twice" are passed to the child. Only the start of the report line is fixed;
        // its ", Line n" end is checked separately.
        QTest::newRow("null scale") << "once" << "UPDATE Admin SET F9 = NULL WHERE F1 = 7" << "frmFrame.MDIForm_Load: Invalid use of Null";
        QTest::newRow("no row 7") << "once" << "DELETE FROM Admin WHERE F1 = 7" << "frmFrame.MDIForm_Load: Admin row 7";
        // Without the Admin table only the label is pinned; the description after it is not
        // checked.
        QTest::newRow("no Admin table") << "once" << "DROP TABLE Admin" << "frmFrame.MDIForm_Load: ";
        // With "twice", the presenter raises a second fatal error while its box is up, and the log
        // must still hold a single report.
        QTest::newRow("second report adds nothing") << "twice" << "UPDATE Admin SET F9 = 'x' WHERE F1 = 7" << "frmFrame.MDIForm_Load: Type mismatch";
        // A scale outside the setup page's slider ends the start before any window is sized.
        for (const char *scale : {"99999999999999999999", "inf", "nan", "1e6", "80", "0", "-100"})
            QTest::addRow("scale %s", scale) << "once" << QStringLiteral("UPDATE Admin SET F9 = '%1' WHERE F1 = 7").arg(scale)
                                             << QStringLiteral("frmFrame.MDIForm_Load: Invalid property value (window scale \"%1\" is outside 100 to 200)").arg(scale);
    }
    void fatalErrorsEndTheProgram()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        QCOMPARE(orv::test::execSql(dir.filePath("Orvane.mdb"), sql), QString());
        QProcess child;
        // Runs this same executable with --child-fatal, the folder and the scenario; main sends
        // that form to runFatalChild.
        child.start(QCoreApplication::applicationFilePath(), {"--child-fatal", dir.path(), scenario});
        // Waits up to 20000 ms, so a child that hangs fails the test instead of stalling it.
        QVERIFY(child.waitForFinished(20000));
        // The fatal path ends the process with code 1.
        QCOMPARE(child.exitCode(), 1);
        const QStringList texts = logTexts(dir.path());
        QCOMPARE(texts.size(), 7); // two launch lines and the five of one report
        QVERIFY2(texts[2].startsWith(expected), qPrintable(texts[2]));
        QVERIFY(QRegularExpression(", Line \\d+$").match(texts[2]).hasMatch());
        // The report's following lines: the build line, then the termination line.
        QCOMPARE(texts.mid(3, 2), QStringList({"Build 415", "Program terminated with error"}));
        QCOMPARE(logLines(dir.path()).last(), QString());
        QFile box(dir.filePath("box.txt"));
        QVERIFY(box.open(QIODevice::ReadOnly));
        const QString shown = QString::fromUtf8(box.readAll());
        // The child's presenter wrote the title, a newline, then the text; after the title comes
        // the box text, which quotes the log's report line and names the log folder.
        QVERIFY(shown.startsWith("An error has occured in the program execution!\nError: " + texts[2]));
        QVERIFY(shown.contains("(located in the " + dir.path() + " folder)"));
    }

    void ctrlAAndCtrlZReachTheMenuNotTheTextCell()
    {
        QStringList calls;
        FrameLinks links;
        // In a plain QTextEdit, Ctrl+A selects all and Ctrl+Z undoes. With no selection and the
        // text unchanged afterwards, the menu shortcuts took both keys.
        auto *cell = new QTextEdit;
        cell->setPlainText("typed text");
        links.main.create = [cell](const ProgramPlace &, double) { return cell; };
        links.main.recorderPageVisible = [] { return true; };
        links.main.GoTopScript = [&calls] { calls << "top"; };
        links.main.GoBottomScript = [&calls] { calls << "bottom"; };
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        frmFrame *frame = startProgram(links, dir.path());
        frame->activateWindow();
        // Keyboard shortcuts reach the menu only in an active window, so the test waits for
        // activation before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        cell->setFocus();
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(calls, QStringList({"top", "bottom"}));
        QVERIFY(!cell->textCursor().hasSelection());
        QCOMPARE(cell->toPlainText(), QString("typed text"));
        delete frame;
    }

    void damagedDatabaseIsReportedNotCrashed()
    {
        QTemporaryDir dir;
        QFile notDb(dir.filePath("Orvane.mdb"));
        QVERIFY(notDb.open(QIODevice::WriteOnly));
        // A file that is not SQLite must end in a fatal report carrying SQLite's own message, with
        // exit code 1, not a crash.
        notDb.write("Standard Jet DB, or so it claims");
        notDb.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--child-fatal", dir.path(), "once"});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 1);
        // value(2) gives an empty string when the log is shorter, so a missing report fails the
        // check instead of indexing out of range.
        QVERIFY(logTexts(dir.path()).value(2).contains("file is not a database"));
    }
};

// Replaces the fatal presenter. Its first callable writes the title and the text to box.txt, so
// the parent can read what would have been shown. With "twice" it reports again while the box is
// up.
static int runFatalChild(const QString &folder, const QString &scenario)
{
    setFatalPresenter({
        [folder, scenario](const QString &title, const QString &text) {
            QFile box(folder + "/box.txt");
            if (box.open(QIODevice::WriteOnly))
                box.write((title + "\n" + text).toUtf8());
            box.close();
            if (scenario == "twice")
                Report_Fatal_Error("a second failure while the box is up");
        },
        [] {},
    });
    startProgram(FrameLinks{}, folder);
    // If start-up succeeds, the child returns 0, which the parent's check for exit code 1 rejects.
    return 0; // not reached when the start-up fails
}

// A QApplication is needed in both modes. Exactly four arguments with --child-fatal first select
// the child; otherwise the QtTest object runs with the same arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child-fatal")
        return runFatalChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_Frame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frame.moc"
