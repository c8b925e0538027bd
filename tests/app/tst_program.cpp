// The whole program as a user meets it: start-up at the stored line, a move from the
// menu, a Word import through the import window into the main window, and the exit.

#include "app/Program.h"
#include "Controls.h"
#include "audio/codec/SoundFile.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"
#include "import/ui/frmImport.h"
#include "batch/ui/frmBatchProcessor.h"
#include "rename/ui/frmRenameWiz.h"
#include "studio/ui/frmMain.h"

#include "ModalAnswerer.h"
#include "PermissionChecks.h"
#include "RunningProgram.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace orv;

namespace {

// A reference into the test support's shared exit-code slot, so the value recordExit writes is the
// one every slot compares: 0 once the program has ended, -1 while it is expected to stay open.
int &g_exitCode = test::programExitCode();
void recordExit(int code) { g_exitCode = code; }

// Yields the whole Error.log in the given folder, or an empty array when the file cannot be
// opened; callers only count "Program exited" entries in it.
QByteArray readLog(const QString &folder)
{
    QFile log(folder + "/Error.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// True only when JACK_DEFAULT_SERVER is set and non-empty; every slot that starts the program
// checks this first and skips without it.
bool jackAnswers()
{
    return !qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER");
}

using test::ProgramFolder;
using test::RunningProgram;

// How the settings database refuses the quit's store.
enum class Refusal { ReadOnly, Locked };

// The settings database read-only for the test's time (root's override of file
// permissions dropped too), or held by another program's exclusive transaction.
class RefusingDatabase {
public:
    // Locked opens a second SQLite connection on the same file and takes an exclusive transaction,
    // so the program's writes meet a busy database; held() is true only if both the open and the
    // BEGIN succeed. ReadOnly instead drops the file to mode 0444 and then takes away the
    // permission override for this object's lifetime.
    RefusingDatabase(const QString &path, Refusal refusal) : m_path(QFile::encodeName(path))
    {
        if (refusal == Refusal::Locked) {
            m_held = sqlite3_open(m_path.constData(), &m_other) == SQLITE_OK
                     && sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            return;
        }
        m_held = ::chmod(m_path.constData(), 0444) == 0;
        m_asAUser.emplace();
    }
    // Undoes the constructor's mode: a locked database is rolled back and its connection closed,
    // and the early return keeps the chmod from running; otherwise the override comes back before
    // the file is set to 0644 again.
    ~RefusingDatabase()
    {
        if (m_other) {
            sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_other);
            return;
        }
        m_asAUser.reset();
        ::chmod(m_path.constData(), 0644);
    }
    // A copy would roll back and close the same connection, or reset the file mode, a second time,
    // so copying is refused.
    RefusingDatabase(const RefusingDatabase &) = delete;
    RefusingDatabase &operator=(const RefusingDatabase &) = delete;
    bool held() const { return m_held; }

private:
    QByteArray m_path;
    // Set only in Locked mode; the destructor tells the two modes apart by whether it is non-null.
    sqlite3 *m_other = nullptr;
    std::optional<test::WithoutPermissionOverride> m_asAUser;
    bool m_held = false;
};

} // namespace

// Each slot runs the whole program over a temporary folder, drives it through menu actions and
// window controls as a user would, and then checks the settings database, the files on disk and
// the exit code.
class tst_Program : public QObject {
    Q_OBJECT
private slots:
    void aUserImportsAWordScriptAndMovesThroughIt()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        // recordExit is handed to the shell as the program's terminator; the exit-code checks
        // below read what it records.
        shell::setProgramTerminator(recordExit);
        QTemporaryDir dir;
        const QString db = dir.filePath("Orvane.mdb");
        QCOMPARE(test::makeSettingsDb(db), QString());
        QVERIFY(QDir(dir.path()).mkpath("project"));
        const QString project = dir.filePath("project");
        QVERIFY(QFile::copy(test::fixturePath("import/script.docx"), project + "/script.docx"));
        // Admin row 3 holds the project folder, the script's name, the current line and the batch
        // text; the checks after start-up read them back as the main window's line "b" and a title
        // built from the folder plus old.docx. The doubled quote stores "it's" in the second line.
        QCOMPARE(test::execSql(db, QString("UPDATE Admin SET F3 = '%1', F4 = 'old.docx', F5 = 'b', F6 = 'Batch 1: 3 files (Rows 1-3)' "
                                           "WHERE F1 = 3;"
                                           "INSERT INTO Script VALUES (1, 'a', 'First', '', '', '', '');"
                                           "INSERT INTO Script VALUES (2, 'b', 'Second, it''s', '', '', '', '');"
                                           "INSERT INTO Script VALUES (3, 'c', 'Third', '', '', '', '');").arg(project)),
                 QString());

        test::ModalAnswerer answerer;
        app::Program program;
        // Start-up from the folder holding the database; a null result fails the slot before any
        // child lookup.
        shell::frmFrame *frame = shell::startProgram(program.frameLinks(), dir.path());
        QVERIFY(frame);
        auto *main = frame->findChild<studio::frmMain *>("frmMain");
        QVERIFY(main);
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("b"));
        QVERIFY(frame->windowTitle().contains("Recording Mode - Script: " + project + "/old.docx"));

        // Going to the bottom of the three-line script moves the current line from "b" to its last
        // line, "c".
        frame->menuItem("mnuGoToBottomScript")->trigger();
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("c"));

        // Opening the import window hides the main window, as the two checks after it show.
        frame->menuItem("mnuImport")->trigger();
        import::frmImport &window = *orv::test::topWindow<import::frmImport>("frmImport");
        QVERIFY(window.isVisible());
        QVERIFY(main->isHidden());
        import::ImportDialogs dialogs;
        // The file chooser and message boxes are replaced, so no real dialog blocks the run: the
        // chooser always picks the copied script.docx, and every box is answered Ok.
        dialogs.chooseFile = [&](QWidget *, const QString &, const QString &, const QString &) {
            return project + "/script.docx";
        };
        dialogs.message = [](QWidget *, QMessageBox::Icon, const QString &, const QString &, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        };
        window.setDialogs(dialogs);
        // Word import of the document's second table, its heading row left out, in batches of four
        // lines.
        window.findChild<QRadioButton *>("opImport_0")->setChecked(true);
        window.findChild<QComboBox *>("cbxObjecttoImport")->setCurrentText("2");
        window.findChild<QRadioButton *>("opIgnoreFirstRow_1")->setChecked(true);
        window.findChild<QLineEdit *>("txbBatchSize")->setText("4");
        QTest::mouseClick(window.findChild<QPushButton *>("cbFirstBatch"), Qt::LeftButton);

        QVERIFY(!window.isVisible());
        QVERIFY(!main->isHidden());
        const auto lines = shell::SettingsDb(db).readScript();
        // A batch of four lines; the title's "Rows 2-5" follows from row 1 being the skipped
        // heading, so the four lines are rows 2, 3, 4 and 5.
        QCOMPARE(int(lines->size()), 4);
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), lines->front().fileName);
        QVERIFY(frame->windowTitle().contains("/script.docx - Batch 1: 4 files (Rows 2-5)"));
        // None of the four new lines has a take yet, so the progress reads 0 of 4.
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbRecordProgress")->text(), QString("0/4"));
        QVERIFY(QDir(project + "/BU_Takes").exists());

        // Each pair is a menu item and the object name of the window it opens; the loop looks for
        // a visible top-level widget of that name, fails with the name as its message when none is
        // found, and closes it before the next item.
        const std::pair<const char *, const char *> windows[] = {{"mnuScript", "frmScript"},
                                                                 {"mnuCellFormatting", "frmCellFormatting"}};
        for (const auto &[item, name] : windows) {
            frame->menuItem(item)->trigger();
            QWidget *shown = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == name && top->isVisible())
                    shown = top;
            QVERIFY2(shown, name);
            shown->close();
        }

        // The current line's take goes to Raw_Files while the batch window is open, as a
        // run moves it: closing the window shows the line as not recorded.
        const QString take = project + "/" + orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text() + ".wav";
        // An empty file named after the current line counts as its take; the main window is told
        // directly, and its record flag shows.
        QFile(take).open(QIODevice::WriteOnly);
        main->takesChangedOnDisk();
        QVERIFY(!orv::test::control<QFrame>(&*main, "txbRecordFlag_3")->isHidden());
        frame->menuItem("mnuBatchProcessor")->trigger();
        QVERIFY(orv::test::topWindow<batch::frmBatchProcessor>("frmBatchProcessor")->isVisible());
        QDir(project).mkdir("Raw_Files");
        // Moving the take away while the batch window is open leaves the flag showing until that
        // window closes, when the main window looks again and hides it.
        QVERIFY(QFile::rename(take, project + "/Raw_Files/moved.wav"));
        orv::test::topWindow<batch::frmBatchProcessor>("frmBatchProcessor")->close();
        QVERIFY(orv::test::control<QFrame>(&*main, "txbRecordFlag_3")->isHidden());

        // The rename wizard also hides the main window until it closes.
        frame->menuItem("mnuRenameWizard")->trigger();
        QVERIFY(main->isHidden());
        QVERIFY(orv::test::topWindow<rename::frmRenameWiz>("frmRenameWiz")->isVisible());
        orv::test::topWindow<rename::frmRenameWiz>("frmRenameWiz")->close();
        QVERIFY(!main->isHidden());

        // Text with an apostrophe typed into the current line's comment cell; the quit must store
        // it with that line.
        orv::test::control<orv::widgets::RichCell>(&*main, "txbComments_3")->setPlainText("note it's kept");
        // The quit returns true when the program ends; the resume line stored in Admin row 3,
        // field 5, is then the first imported line.
        QVERIFY(frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, 0);
        shell::SettingsDb settings(db);
        QCOMPARE(settings.readAdmin(3)->field(5).value_or(""), lines->front().fileName);
        QVERIFY(settings.findLine(lines->front().fileName)->value().comments.contains("note it's kept"));
        // The frame is deleted by the slot itself, after the database checks.
        delete frame;
    }

    // The import window over a current line that is recorded and tagged: a first batch
    // and then the next batch each show their first line as it is, untagged and
    // unrecorded, in both halves of the main window.
    void anImportOverATaggedLineShowsNothingOfIt()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        ProgramFolder folder;
        // Line "b" is current and has a one-second Duration; tagging it and creating b.wav make it
        // both tagged and recorded before start-up.
        QCOMPARE(folder.prepare("b", {{"a", "First", ""}, {"b", "Second", "00:01.000"}, {"c", "Third", ""}}), QString());
        QCOMPARE(test::execSql(folder.db, "UPDATE Script SET TagFile = 'Tag' WHERE FileName = 'b'"), QString());
        QFile(folder.project + "/b.wav").open(QIODevice::WriteOnly);
        QVERIFY(QFile::copy(test::fixturePath("import/script.docx"), folder.project + "/script.docx"));
        RunningProgram run(folder.dir.path());
        QVERIFY(run.frame && run.main);
        studio::frmMain &main = *run.main;
        auto *tag = orv::test::control<QPushButton>(&main, "cbTagFile");
        // The tag button reads "Untag Audio File" only when the line is tagged and is enabled only
        // when the line is recorded; the record flag and the play button show only for a recorded
        // line.
        auto shows = [&](bool tagged, bool recorded, const QString &duration) {
            return tag->text() == (tagged ? "Untag Audio File" : "Tag Audio File") && tag->isEnabled() == recorded
                   && orv::test::control<QFrame>(&main, "txbRecordFlag_3")->isHidden() == !recorded
                   && orv::test::control<QPushButton>(&main, "cbRecorderStartPlay")->isHidden() == !recorded
                   && orv::test::control<QLineEdit>(&main, "txbDuration_3")->text() == duration;
        };
        QVERIFY(shows(true, true, "00:01.000"));

        // Each call opens the import window afresh with new dialogs; only the first batch sets the
        // document options, since the next batch goes on from what the window keeps.
        const auto importBatch = [&](const char *button) {
            run.frame->menuItem("mnuImport")->trigger();
            import::frmImport &window = *orv::test::topWindow<import::frmImport>("frmImport");
            import::ImportDialogs dialogs;
            dialogs.chooseFile = [&](QWidget *, const QString &, const QString &, const QString &) {
                return folder.project + "/script.docx";
            };
            dialogs.message = [](QWidget *, QMessageBox::Icon, const QString &, const QString &,
                                 QMessageBox::StandardButtons) { return QMessageBox::Ok; };
            window.setDialogs(dialogs);
            if (QString(button) == "cbFirstBatch") {
                window.findChild<QRadioButton *>("opImport_0")->setChecked(true);
                window.findChild<QComboBox *>("cbxObjecttoImport")->setCurrentText("2");
                window.findChild<QRadioButton *>("opIgnoreFirstRow_1")->setChecked(true);
                window.findChild<QLineEdit *>("txbBatchSize")->setText("4");
            }
            // The button must be enabled, or the click would do nothing and the window-closed
            // check would fail for another reason.
            QVERIFY(window.findChild<QPushButton *>(button)->isEnabled());
            QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
            QVERIFY(!window.isVisible());
        };
        importBatch("cbFirstBatch");
        const QString first = shell::SettingsDb(folder.db).readScript()->front().fileName;
        QCOMPARE(orv::test::control<QLineEdit>(&main, "txbFileName_3")->text(), first);
        // The first imported line shows neither the tag, the take nor the Duration of the line "b"
        // it replaced.
        QVERIFY(shows(false, false, ""));

        // The batch's first line recorded and tagged, then the next batch over it.
        QFile(folder.project + "/" + first + ".wav").open(QIODevice::WriteOnly);
        main.takesChangedOnDisk();
        QVERIFY(shows(false, true, ""));
        tag->click();
        QVERIFY(shows(true, true, ""));
        // After the next batch the main window is on NoFileName_1, and again none of the tagged
        // and recorded first line's state shows on it.
        importBatch("cbNextBatch");
        QCOMPARE(orv::test::control<QLineEdit>(&main, "txbFileName_3")->text(), QString("NoFileName_1"));
        QVERIFY(shows(false, false, ""));
        QVERIFY(run.frame->mnuQuit_Click());
        // run.frame is a QPointer; data() yields the raw frame for delete.
        delete run.frame.data();
    }

    // Logging out: the session manager asks the program to store its data, and may
    // end it afterwards (with a quit event) or kill it. The resume line and the
    // current line's edits are stored at the request, and the quit steps run once.
    void endingTheDesktopSessionStoresTheLineAndItsEdits()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        ProgramFolder folder;
        QCOMPARE(folder.prepare("b", {{"a", "First", ""}, {"b", "Second", ""}, {"c", "Third", ""}}), QString());
        const QTemporaryDir &dir = folder.dir;
        const QString &db = folder.db;
        test::ModalAnswerer answerer;
        app::Program program;
        // A QPointer becomes null if the frame is deleted elsewhere, so the checks below cannot
        // use a freed frame.
        QPointer<shell::frmFrame> frame = shell::startProgram(program.frameLinks(), dir.path());
        QVERIFY(frame);
        auto *main = frame->findChild<studio::frmMain *>("frmMain");
        QVERIFY(main);
        shell::SettingsDb settings(db);

        frame->menuItem("mnuGoToBottomScript")->trigger();
        orv::test::control<orv::widgets::RichCell>(&*main, "txbComments_3")->setPlainText("noted before the log-out");
        // The store request alone does not end the program: the exit code stays -1, yet the resume
        // line "c" and its comment are already in the database.
        QVERIFY(frame->sessionEnding(false));
        QCOMPARE(g_exitCode, -1);   // the session may still be cancelled
        QCOMPARE(settings.readAdmin(3)->field(5).value_or(""), QString("c"));
        QVERIFY(settings.findLine("c")->value().comments.contains("noted before the log-out"));
        // The session's requests reach the frame (a disconnect finds each connection).
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, frame, nullptr));
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::saveStateRequest, frame, nullptr));

        frame->menuItem("mnuGoToTopScript")->trigger();
        orv::test::control<orv::widgets::RichCell>(&*main, "txbComments_3")->setPlainText("typed as the session ended");
        // Entries counted before the quit, so the later check proves the quit event adds exactly
        // one more "Program exited".
        const int exitsLogged = QString::fromUtf8(readLog(dir.path())).count("Program exited");
        // A zero-delay timer sends the Quit event only once exec has started the event loop, as
        // the session manager's quit would arrive; exec returns when the program ends that loop.
        QTimer::singleShot(0, qApp, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        QApplication::exec();
        QCOMPARE(g_exitCode, 0);
        QCOMPARE(settings.readAdmin(3)->field(5).value_or(""), QString("a"));
        // The top line "a" is now the resume line, and the text typed after the store request is
        // stored too.
        QVERIFY(settings.findLine("a")->value().comments.contains("typed as the session ended"));
        QCOMPARE(QString::fromUtf8(readLog(dir.path())).count("Program exited"), exitsLogged + 1);
        // The whole log-out shows no box at all.
        QVERIFY(answerer.seen().empty());
        delete frame.data();
    }

    // A settings database that refuses the quit's store of the resume line and the
    // sliders: one that stays so (read-only) lets the program end after one box naming
    // what was not stored, by the menu or the window's close; one another program holds
    // locked keeps the program open and says so. A refused write of the current line's
    // typed text keeps the program open with the text, which the next quit stores.
    void aRefusedStoreAtTheQuit_data()
    {
        // The refusal is passed as an int and cast back to Refusal in the slot; each row picks
        // quit or close, and whether text was typed first.
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("byClose");
        QTest::addColumn<bool>("typed");
        QTest::newRow("read-only, quit") << int(Refusal::ReadOnly) << false << false;
        QTest::newRow("read-only, close") << int(Refusal::ReadOnly) << true << false;
        QTest::newRow("read-only, typed text") << int(Refusal::ReadOnly) << false << true;
        QTest::newRow("locked, quit") << int(Refusal::Locked) << false << false;
    }
    void aRefusedStoreAtTheQuit()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        QFETCH(int, refusal);
        QFETCH(bool, byClose);
        QFETCH(bool, typed);
        ProgramFolder folder;
        QCOMPARE(folder.prepare("b", {{"a", "First", ""}, {"b", "Second", ""}, {"c", "Third", ""}}), QString());
        RunningProgram run(folder.dir.path());
        QVERIFY(run.frame && run.main);
        run.frame->menuItem("mnuGoToBottomScript")->trigger();
        QCOMPARE(orv::test::control<QLineEdit>(&*run.main, "txbFileName_3")->text(), QString("c"));
        if (typed)
            orv::test::control<orv::widgets::RichCell>(&*run.main, "txbComments_3")->setPlainText("typed before the quit");
        // Boxes already seen at start-up are counted, so boxes() yields only the titles raised
        // from the quit on.
        const size_t boxesBefore = run.answerer.seen().size();
        const auto boxes = [&] { return run.answerer.titles().mid(int(boxesBefore)); };
        const shell::SettingsDb settings(folder.db);
        bool ended = false;
        {
            RefusingDatabase refusing(folder.db, Refusal(refusal));
            QVERIFY(refusing.held());
            ended = byClose ? run.frame->close() : run.frame->mnuQuit_Click();
        }
        // Every case raises exactly one box, titled "Orvane".
        QCOMPARE(boxes(), QStringList{"Orvane"});
        const QString told = run.answerer.seen().back().text;
        // The program stays open when typed text could not be written or another program holds the
        // database; then the exit code is still -1 and no exit is logged.
        const bool stays = typed || Refusal(refusal) == Refusal::Locked;
        QCOMPARE(ended, !stays);
        QCOMPARE(g_exitCode, stays ? -1 : 0);
        QCOMPARE(QString::fromUtf8(readLog(folder.dir.path())).count("Program exited"), stays ? 0 : 1);
        // Whatever the case, the resume line is still "b", so the refused store changed nothing.
        QCOMPARE(settings.readAdmin(3)->field(5).value_or(""), QString("b"));
        if (typed) {
            QVERIFY2(told.contains("read-only") && told.contains("The text of the current line"), qPrintable(told));
        } else if (Refusal(refusal) == Refusal::Locked) {
            QVERIFY2(told.contains("busy") && told.endsWith("Orvane stays open; quit again in a moment."), qPrintable(told));
        } else {
            QVERIFY2(told.startsWith("The settings database " + folder.db + " is read-only")
                         && told.endsWith("Orvane closes all the same; the line to resume from (\"c\") and the "
                                          "positions of Auto Delay and Play Tempo were not stored."),
                     qPrintable(told));
            // Read-only without typed text has ended the program, so there is no second quit to
            // try.
            delete run.frame.data();
            return;
        }
        // Once the database takes the change, the next quit stores the line and ends.
        QVERIFY(run.frame->isVisible());
        QVERIFY(run.frame->mnuQuit_Click());
        QCOMPARE(boxes(), QStringList{"Orvane"});
        QCOMPARE(g_exitCode, 0);
        QCOMPARE(settings.readAdmin(3)->field(5).value_or(""), QString("c"));
        if (typed)
            QVERIFY(settings.findLine("c")->value().comments.contains("typed before the quit"));
        delete run.frame.data();
    }

    // A save of line "b" was cut off by a kill after its whole new take was written to
    // the draft: the next start puts that take in place before the line shows, keeps
    // the earlier take in BU_Takes, stores the Duration and names the take in one box.
    void aTakeWhoseSaveWasCutOffIsInPlaceAtTheNextStart()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        ProgramFolder folder;
        QCOMPARE(folder.prepare("b", {{"a", "First", ""}, {"b", "Second", "00:00.200"}}), QString());
        const QTemporaryDir &dir = folder.dir;
        const QString &db = folder.db, &project = folder.project;
        // 48 kHz mono gives 48 samples a millisecond: tone(200) is 9600 samples and tone(1500) is
        // 72000, that is 0.2 s and 1.5 s.
        const auto tone = [](int ms) { return audio::Sound{48000, 1, std::vector<float>(size_t(48 * ms), 0.25f)}; };
        QVERIFY(audio::writeWavFile((project + "/b.wav").toStdString(), tone(200), {}).ok());
        QFile earlier(project + "/b.wav");
        QVERIFY(earlier.open(QIODevice::ReadWrite));
        QVERIFY(earlier.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        earlier.close();
        // The hidden draft beside b.wav holds the whole 1.5 s take, as a save killed after writing
        // it leaves the folder.
        QVERIFY(audio::writeWavFile((project + "/.b.wav.part-a1B2c3d4").toStdString(), tone(1500), {}).ok());

        RunningProgram run(dir.path());
        QVERIFY(run.main);
        QPointer<shell::frmFrame> &frame = run.frame;
        studio::frmMain *main = run.main;
        const test::ModalAnswerer &answerer = run.answerer;
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("b"));
        // Exactly one box, and it names b.wav.
        QCOMPARE(answerer.titles(), QStringList{"Takes Recovered"});
        QVERIFY2(answerer.seen().front().text.contains(project + "/b.wav"), qPrintable(answerer.seen().front().text));
        // The recovered take's 1500 ms shows in the Duration cell, is stored for the line and is
        // the length of the file now in place.
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbDuration_3")->text(), QString("00:01.500"));
        QCOMPARE(shell::SettingsDb(db).findLine("b")->value().duration, QString("00:01.500"));
        QCOMPARE(audio::readSoundFile((project + "/b.wav").toStdString())->durationMs(), qint64(1500));
        // The earlier 200 ms take is the one file in BU_Takes.
        QCOMPARE(QDir(project + "/BU_Takes").entryList(QDir::Files).size(), qsizetype(1));
        // Listing hidden files too, b.wav is all that is left in the project folder, so the draft
        // is gone; BU_Takes is a folder and not listed.
        QCOMPARE(QDir(project).entryList(QDir::Files | QDir::Hidden), QStringList{"b.wav"});
        QVERIFY(frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, 0);
        delete frame.data();
    }

    // A batch run over the project's takes: when the batch window closes, the main window
    // shows the current line's processed length, and every processed line stores its own
    // (the exported script reads them from there).
    void aBatchRunShowsEachProcessedLength()
    {
        if (!jackAnswers())
            QSKIP("needs the JACK server that make test starts");
        ProgramFolder folder;
        QCOMPARE(folder.prepare("a", {{"a", "First", "00:02.000"}, {"b", "Second", "00:02.000"}, {"c", "Third", ""}}),
                 QString());
        const QTemporaryDir &dir = folder.dir;
        const QString &db = folder.db, &project = folder.project;
        // 88200 samples at 44.1 kHz mono last 2000 ms, matching the 00:02.000 already stored for
        // "a" and "b".
        const audio::Sound take{44100, 1, std::vector<float>(size_t(88200), 0.25f)};
        for (const char *name : {"a.wav", "b.wav"})
            QVERIFY(audio::writeWavFile((project + "/" + name).toStdString(), take, {}).ok());

        RunningProgram run(dir.path());
        QVERIFY(run.main);
        QPointer<shell::frmFrame> &frame = run.frame;
        studio::frmMain *main = run.main;
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("a"));
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbDuration_3")->text(), QString("00:02.000"));

        frame->menuItem("mnuBatchProcessor")->trigger();
        batch::frmBatchProcessor &window = *orv::test::topWindow<batch::frmBatchProcessor>("frmBatchProcessor");
        QVERIFY(window.isVisible());
        // The delivered steps: the first 50 and the last 300 ms cut.
        window.findChild<QCheckBox *>("chCutEnd")->setChecked(true);
        window.findChild<QPushButton *>("cbProcess")->click();
        // Processing runs while the window stays open; the check polls for up to 30 seconds until
        // it stops.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isRunning(), 30000);
        window.findChild<QPushButton *>("cbClose")->click();
        QVERIFY(!window.isVisible());

        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("a"));
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbDuration_3")->text(), QString("00:01.650"));
        shell::SettingsDb settings(db);
        QCOMPARE(settings.findLine("a")->value().duration, QString("00:01.650"));
        QCOMPARE(settings.findLine("b")->value().duration, QString("00:01.650"));
        // "c" has no take, so the batch leaves its Duration empty.
        QCOMPARE(settings.findLine("c")->value().duration, QString(""));
        QVERIFY(frame->mnuQuit_Click());
        QCOMPARE(g_exitCode, 0);
        delete frame.data();
    }
};

// QTEST_MAIN builds the application and runs every private slot in order; the moc include supplies
// the meta-object for slots declared in this file.
QTEST_MAIN(tst_Program)
#include "tst_program.moc"
