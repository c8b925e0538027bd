// Every way out of the program with a recording that waits for its save (its save was
// refused by a full disk): the quit, the frame's close, the desktop session's end,
// another script and the batch window. Each asks; "Save" tries again, "Discard" drops
// the recording, "Cancel" stays. The same ways, with the editor's Close and the step to
// another line, with an unsaved edit on the editor page. The real program on the JACK
// server, with the take files and the Script row checked after each answer, on a large
// screen or on the one ORV_TOUR_SCREEN and QT_SCALE_FACTOR give (set by the test list).

#include "app/Program.h"
#include "EventDeadline.h"
#include "Controls.h"
#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"
#include "widgets/RichCell.h"
#include "studio/ui/frmMain.h"

#include "EditorEdits.h"
#include "ModalAnswerer.h"
#include "OffscreenScreen.h"
#include "FileSizeLimit.h"
#include "PermissionChecks.h"
#include "TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

using namespace orv;

namespace {

int g_exitCode = -1;
void recordExit(int code) { g_exitCode = code; }

const QString kEarlierDuration = QStringLiteral("00:00.200");

qint64 takeLengthMs(const QString &path)
{
    auto sound = audio::readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

QString lengthText(const QString &path)
{
    return QString::fromStdString(audio::formatTime(takeLengthMs(path)));
}

// The program started over a script of three lines at line "b", whose earlier take
// (200 ms) is on disk with its Duration, the audio half on the JACK server.
struct RunningProgram {
    QTemporaryDir dir;
    QString db = dir.filePath("Orvane.mdb");
    QString project = dir.filePath("project");
    app::Program program;
    QPointer<shell::frmFrame> frame;
    studio::frmMain *main = nullptr;

    RunningProgram()
    {
        g_exitCode = -1;
        shell::setProgramTerminator(recordExit);
        QCOMPARE(test::makeSettingsDb(db), QString());
        QVERIFY(QDir(dir.path()).mkpath("project"));
        QCOMPARE(test::execSql(db, QString("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = 'b' WHERE F1 = 3;"
                                           "INSERT INTO Script VALUES (1, 'a', 'First', '', '', '', '');"
                                           "INSERT INTO Script VALUES (2, 'b', 'Second', '', '', '%2', '');"
                                           "INSERT INTO Script VALUES (3, 'c', 'Third', '', '', '', '');")
                                       .arg(project, kEarlierDuration)),
                 QString());
        audio::Sound earlier{48000, 1, std::vector<float>(size_t(48 * 200), 0.25f)};
        QVERIFY(audio::writeWavFile(take().toStdString(), earlier, audio::WavSpec{}).ok());
        frame = shell::startProgram(program.frameLinks(), dir.path());
        QVERIFY(frame);
        main = frame->findChild<studio::frmMain *>("frmMain");
        QVERIFY(main);
        for (QComboBox *devices : {orv::test::control<QComboBox>(&*main, "cbxInputDevices"), orv::test::control<QComboBox>(&*main, "cbxOutputDevices")}) {
            const int entry = devices->findText("[ASIO] ", Qt::MatchStartsWith);
            QVERIFY2(entry >= 0, "the JACK server offers the device");
            devices->setCurrentIndex(entry);
            emit devices->activated(entry);
        }
        orv::test::control<QRadioButton>(&*main, "opFrequency_5")->setChecked(true);
        orv::test::control<QRadioButton>(&*main, "opRate_1")->setChecked(true);
        orv::test::control<QRadioButton>(&*main, "opChannel_0")->setChecked(true);
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbFileName_3")->text(), QString("b"));
    }
    ~RunningProgram() { delete frame.data(); }

    QString take() const { return project + "/b.wav"; }
    shell::ScriptLine row() const { return **shell::SettingsDb(db).findLine("b"); }
    bool idle() const { return !orv::test::control<QPushButton>(&*main, "cbStartRecord")->isHidden() && orv::test::control<QPushButton>(&*main, "cbStopRecord")->isHidden(); }

    // Records (each time longer than the last, from 500 ms) what the full disk refuses
    // to save: the recording waits. The length is the one the recording shows, not the
    // time waited: on a busy machine the capture starts later than the click. The disk
    // refused it as it came in, which was said while it ran.
    void recordRefused(test::ModalAnswerer &answerer)
    {
        earlierLength = takeLengthMs(take());
        earlierDuration = row().duration;
        backUps = QDir(project + "/BU_Takes").entryList(QDir::Files).size();
        const qsizetype refusals = answerer.titles().count("Take Not Saved!");
        const qsizetype notices = answerer.titles().count("Recording Not Written!");
        test::FileSizeLimit fullDisk(4096);
        orv::test::control<QPushButton>(&*main, "cbStartRecord")->click();
        const QString length = QString::fromStdString(audio::formatTime(500 + 200 * recordings++));
        QTRY_VERIFY_WITH_TIMEOUT(orv::test::control<QLineEdit>(&*main, "txbDuration_3")->text() >= length, orv::test::kEventDeadlineMs);
        // The refusal is the draft's writer's, which runs beside the recording: stopped
        // only once it has been said, the recording has certainly met the full disk.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles().count("Recording Not Written!"), notices + 1, orv::test::kEventDeadlineMs);
        orv::test::control<QPushButton>(&*main, "cbStopRecord")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles().count("Take Not Saved!"), refusals + 1, orv::test::kEventDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), orv::test::kEventDeadlineMs);
    }

    // The line as it was: the earlier take in place, its Duration stored and shown.
    void checkEarlierTake() const
    {
        QCOMPARE(takeLengthMs(take()), earlierLength);
        QCOMPARE(row().duration, earlierDuration);
        QCOMPARE(orv::test::control<QLineEdit>(&*main, "txbDuration_3")->text(), earlierDuration);
        QCOMPARE(QDir(project + "/BU_Takes").entryList(QDir::Files).size(), backUps);
    }

    // The recording saved: the new take in place, its own Duration stored, the earlier
    // one in BU_Takes.
    void checkSavedTake() const
    {
        const qint64 length = takeLengthMs(take());
        QVERIFY2(length >= 400 && length > earlierLength, "the whole recording, not the earlier take");
        QCOMPARE(row().duration, QString::fromStdString(audio::formatTime(length)));
        QCOMPARE(QDir(project + "/BU_Takes").entryList(QDir::Files).size(), backUps + 1);
    }

    qint64 earlierLength = 0;
    QString earlierDuration;
    qsizetype backUps = 0;
    int recordings = 0;
};

// The program's own window of that name when it is shown. Those windows are made by
// the program, over its settings database, at their first opening.
QWidget *shownWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            return top;
    return nullptr;
}

enum class Way { Quit, Close, SessionEnd, Batch, Import, EditorClose, EditorNext, ChosenLine };

// Takes the way out; true when it went on (the program ended, the window opened).
bool leave(RunningProgram &p, Way way)
{
    switch (way) {
    case Way::Quit:
        return p.frame->mnuQuit_Click();
    case Way::Close:
        return p.frame->close();
    case Way::SessionEnd:
        return p.frame->sessionEnding(true);
    case Way::Import:
        p.frame->menuItem("mnuImport")->trigger();
        return shownWindow("frmImport");
    case Way::Batch:
        p.frame->menuItem("mnuBatchProcessor")->trigger();
        return shownWindow("frmBatchProcessor");
    case Way::EditorClose: // from the frame: a small screen keeps the page's closing row below the scrolled part
        orv::test::control<QPushButton>(&*p.frame, "cbEditorClose")->click();
        return !test::editorShown(&*p.frame);
    case Way::EditorNext:
        orv::test::control<QPushButton>(&*p.frame, "cbEditorNext")->click();
        return orv::test::control<QLineEdit>(&*p.main, "txbFileName_3")->text() == QLatin1String("c");
    case Way::ChosenLine: { // as the script viewer's Active does
        QString chosen("c");
        p.main->Locate_File(chosen);
        return orv::test::control<QLineEdit>(&*p.main, "txbFileName_3")->text() == chosen;
    }
    }
    return false;
}

// What the way out asks about an unsaved edit.
QString editQuestion(Way way)
{
    switch (way) {
    case Way::EditorClose:
        return QStringLiteral("Do you want to Save before Closing?");
    case Way::EditorNext:
    case Way::ChosenLine:
        return QStringLiteral("Do you want to Save before loading the next file?");
    case Way::Import:
        return QStringLiteral("Do you want to Save before Importing?");
    default:
        return QStringLiteral("Do you want to Save before Quitting?");
    }
}

// Line "b"'s take opened on the editor page and edited; returns the edited length.
QString editTheTake(RunningProgram &p)
{
    QString length;
    const QString opened = test::openTakeInEditor(&*p.frame);
    if (!opened.isEmpty())
        return opened;
    const QString edited = test::insertSilenceAndCut(&*p.frame, 100, length);
    return edited.isEmpty() ? length : edited;
}

// The length of the edited take (longer than the earlier take), not a failure's reason.
bool isEditedLength(const QString &text)
{
    return text.startsWith("00:00.") && text > kEarlierDuration;
}

// The editor page's Save shows the unsaved edit, wherever the small screen keeps it.
bool saveShowsTheEdit(const RunningProgram &p)
{
    const auto *save = orv::test::control<QPushButton>(&*p.frame, "cbEditorSave");
    return save->isVisible() && save->isEnabled();
}

void closeOpenedWindows()
{
    for (const char *name : {"frmImport", "frmBatchProcessor"})
        if (QWidget *window = shownWindow(name))
            window->close();
}

} // namespace

Q_DECLARE_METATYPE(Way)

class tst_WayOut : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
    }

    void everyWayOutAsksAboutAWaitingRecording_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        const std::pair<const char *, Way> ways[] = {
            {"quit", Way::Quit}, {"close", Way::Close}, {"session end", Way::SessionEnd}};
        const std::tuple<const char *, QDialogButtonBox::StandardButton, bool> answers[] = {
            {"save", QDialogButtonBox::Save, true},
            {"discard", QDialogButtonBox::Discard, true},
            {"cancel", QDialogButtonBox::Cancel, false}};
        for (const auto &[wayName, way] : ways)
            for (const auto &[answerName, answer, goesOn] : answers)
                QTest::addRow("%s, %s", wayName, answerName) << way << int(answer) << goesOn;
    }
    void everyWayOutAsksAboutAWaitingRecording()
    {
        QFETCH(Way, way);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        RunningProgram p;
        test::ModalAnswerer answerer;
        p.recordRefused(answerer);
        p.checkEarlierTake();
        orv::test::control<orv::widgets::RichCell>(&*p.main, "txbComments_3")->setPlainText("typed before leaving");

        answerer.queue(QDialogButtonBox::StandardButton(answer));
        QCOMPARE(leave(p, way), goesOn);
        QCOMPARE(answerer.titles(), QStringList({"Recording Not Written!", "Take Not Saved!", "Recording Not Saved!"}));
        QVERIFY(answerer.seen()[2].text.endsWith("before Quitting?"));
        QCOMPARE(g_exitCode, goesOn && way != Way::SessionEnd ? 0 : -1);
        if (answer == QDialogButtonBox::Save)
            p.checkSavedTake();
        else
            p.checkEarlierTake();
        // A way that goes on stored the typed text; a cancel left it in the window only.
        QCOMPARE(p.row().comments.contains("typed before leaving"), goesOn);
        QVERIFY(orv::test::control<orv::widgets::RichCell>(&*p.main, "txbComments_3")->toPlainText().contains("typed before leaving"));

        // After a cancel the recording is still held: the next quit saves it.
        if (answer == QDialogButtonBox::Cancel) {
            answerer.queue(QDialogButtonBox::Save);
            QVERIFY(p.frame->mnuQuit_Click());
            p.checkSavedTake();
            QCOMPARE(g_exitCode, 0);
        }
    }

    // The batch window and another script: the window opens only once the recording is
    // saved or dropped, and another script once an unsaved edit is saved or dropped.
    // One program throughout, since those windows live as long as it.
    void openingAnotherWindowAsksAboutWhatWaits()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        for (Way way : {Way::Batch, Way::Import}) {
            const QString question = way == Way::Batch ? "before Opening the Batch Processor?" : "before Importing?";
            for (QDialogButtonBox::StandardButton answer :
                 {QDialogButtonBox::Cancel, QDialogButtonBox::Discard, QDialogButtonBox::Save}) {
                p.recordRefused(answerer);
                answerer.queue(answer);
                const size_t asked = answerer.seen().size();
                const bool goesOn = answer != QDialogButtonBox::Cancel;
                QCOMPARE(leave(p, way), goesOn);
                QVERIFY(answerer.seen().size() > asked);
                QCOMPARE(answerer.seen()[asked].title, QStringLiteral("Recording Not Saved!"));
                QVERIFY(answerer.seen()[asked].text.endsWith(question));
                if (answer == QDialogButtonBox::Save)
                    p.checkSavedTake();
                else
                    p.checkEarlierTake();
                closeOpenedWindows();
                if (answer == QDialogButtonBox::Cancel) { // still held: dropped for the next round
                    answerer.queue(QDialogButtonBox::Discard);
                    QVERIFY(leave(p, way));
                    closeOpenedWindows();
                }
            }
        }

        const QString before = lengthText(p.take());
        const QString edited = editTheTake(p);
        QVERIFY2(edited.startsWith("00:") && edited != before, qPrintable(edited));
        for (QDialogButtonBox::StandardButton answer : {QDialogButtonBox::Cancel, QDialogButtonBox::Yes}) {
            answerer.queue(answer);
            const size_t asked = answerer.seen().size();
            QCOMPARE(leave(p, Way::Import), answer == QDialogButtonBox::Yes);
            QCOMPARE(test::editorShown(&*p.frame), answer == QDialogButtonBox::Cancel);
            QCOMPARE(answerer.seen().size(), asked + 1);
            QCOMPARE(answerer.seen()[asked].title, QStringLiteral("Edit Not Saved!"));
            QCOMPARE(answerer.seen()[asked].text, editQuestion(Way::Import));
            QCOMPARE(lengthText(p.take()), answer == QDialogButtonBox::Yes ? edited : before);
        }
        closeOpenedWindows();
        QCOMPARE(g_exitCode, -1);
    }

    // A save refused again keeps the recording and asks again; without leave to ask,
    // the session's end saves the recording, and cancels the end when that is refused.
    void aRefusedSaveKeepsAsking()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        p.recordRefused(answerer);
        {
            test::FileSizeLimit stillFull(4096);
            answerer.queue(QDialogButtonBox::Save);
            answerer.queue(QDialogButtonBox::Ok);
            answerer.queue(QDialogButtonBox::Cancel);
            QVERIFY(!p.frame->mnuQuit_Click());
            QCOMPARE(answerer.titles(), QStringList({"Recording Not Written!", "Take Not Saved!", "Recording Not Saved!", "Take Not Saved!",
                                                     "Recording Not Saved!"}));
            QVERIFY(!p.frame->sessionEnding(false));
            QCOMPARE(answerer.seen().back().title, QStringLiteral("Take Not Saved!"));
        }
        p.checkEarlierTake();
        QCOMPARE(g_exitCode, -1);
        const size_t seen = answerer.seen().size();
        QVERIFY(p.frame->sessionEnding(false));
        QCOMPARE(answerer.seen().size(), seen);
        p.checkSavedTake();
        QCOMPARE(g_exitCode, -1);
    }

    // An unsaved edit on the editor page is asked about at every way out ("Edit Not
    // Saved!"): Cancel stays with the edit and the take as it was, Yes saves the edit
    // and goes on, No goes on with the take as it was.
    void everyWayOutAsksAboutAnUnsavedEdit_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("answer");
        const std::pair<const char *, Way> ways[] = {{"quit", Way::Quit},
                                                     {"close", Way::Close},
                                                     {"session end", Way::SessionEnd},
                                                     {"editor close", Way::EditorClose},
                                                     {"next line", Way::EditorNext},
                                                     {"line chosen in the script viewer", Way::ChosenLine}};
        for (const auto &[name, way] : ways)
            QTest::addRow("%s, yes", name) << way << int(QDialogButtonBox::Yes);
        QTest::addRow("quit, no") << Way::Quit << int(QDialogButtonBox::No);
        QTest::addRow("editor close, no") << Way::EditorClose << int(QDialogButtonBox::No);
    }
    void everyWayOutAsksAboutAnUnsavedEdit()
    {
        QFETCH(Way, way);
        QFETCH(int, answer);
        RunningProgram p;
        test::ModalAnswerer answerer;
        const QString earlierDuration = p.row().duration;
        const QString next = p.project + "/c.wav";
        audio::Sound nextTake{48000, 1, std::vector<float>(size_t(48 * 300), 0.5f)};
        QVERIFY(audio::writeWavFile(next.toStdString(), nextTake, audio::WavSpec{}).ok());
        const QString edited = editTheTake(p);
        QVERIFY2(isEditedLength(edited), qPrintable(edited));

        answerer.queue(QDialogButtonBox::Cancel);
        QVERIFY(!leave(p, way));
        QCOMPARE(answerer.titles(), QStringList({"Edit Not Saved!"}));
        QCOMPARE(answerer.seen()[0].text, editQuestion(way));
        QCOMPARE(g_exitCode, -1);
        QVERIFY(test::editorShown(&*p.frame));
        QCOMPARE(takeLengthMs(p.take()), qint64(200));
        QVERIFY(saveShowsTheEdit(p));

        answerer.queue(QDialogButtonBox::StandardButton(answer));
        QVERIFY(leave(p, way));
        QCOMPARE(answerer.titles().mid(0, 2), QStringList({"Edit Not Saved!", "Edit Not Saved!"}));
        QCOMPARE(answerer.seen()[1].text, editQuestion(way));
        QCOMPARE(g_exitCode, way == Way::Quit || way == Way::Close ? 0 : -1);
        const bool saved = answer == QDialogButtonBox::Yes;
        QCOMPARE(lengthText(p.take()), saved ? edited : kEarlierDuration);
        QCOMPARE(p.row().duration, saved ? edited : earlierDuration);
        QCOMPARE(lengthText(next), QString("00:00.300"));
        // Away from the line, the page never holds its edit: a save there writes the
        // new line's own take.
        if (test::editorShown(&*p.frame)) {
            orv::test::control<QPushButton>(&*p.frame, "cbEditorSave")->click();
            QCOMPARE(lengthText(next), QString("00:00.300"));
        }
        closeOpenedWindows();
    }

    // While the edit plays, the page's closing buttons rest as their frame does, also
    // where a small screen keeps them below the scrolled part; the quit still asks.
    void theClosingButtonsRestWhileTheEditPlays()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        const QString edited = editTheTake(p);
        QVERIFY2(isEditedLength(edited), qPrintable(edited));
        const auto *save = orv::test::control<QPushButton>(&*p.frame, "cbEditorSave");
        const auto *close = orv::test::control<QPushButton>(&*p.frame, "cbEditorClose");
        QVERIFY(save->isEnabled() && close->isEnabled());
        orv::test::control<QPushButton>(&*p.frame, "cbEditorStartPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!orv::test::control(&*p.frame, "cbEditorStopPlay")->isHidden(), orv::test::kEventDeadlineMs);
        QVERIFY(!save->isEnabled() && !close->isEnabled());
        answerer.queue(QDialogButtonBox::Cancel);
        QVERIFY(!p.frame->mnuQuit_Click());
        QCOMPARE(answerer.titles(), QStringList({"Edit Not Saved!"}));
        orv::test::control<QPushButton>(&*p.frame, "cbEditorStopPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled() && close->isEnabled(), orv::test::kEventDeadlineMs);
    }

    // A save refused by a full disk keeps the edit and asks again; the edit is saved
    // once the disk takes it.
    void aRefusedEditSaveKeepsAsking()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        const QString edited = editTheTake(p);
        QVERIFY2(isEditedLength(edited), qPrintable(edited));
        {
            test::FileSizeLimit fullDisk(4096);
            answerer.queue(QDialogButtonBox::Yes);
            answerer.queue(QDialogButtonBox::Ok);
            answerer.queue(QDialogButtonBox::Cancel);
            QVERIFY(!p.frame->mnuQuit_Click());
        }
        QCOMPARE(answerer.titles(), QStringList({"Edit Not Saved!", "Take Not Saved!", "Edit Not Saved!"}));
        QCOMPARE(g_exitCode, -1);
        QCOMPARE(takeLengthMs(p.take()), qint64(200));
        answerer.queue(QDialogButtonBox::Yes);
        QVERIFY(p.frame->mnuQuit_Click());
        QCOMPARE(lengthText(p.take()), edited);
        QCOMPARE(g_exitCode, 0);
    }

    // A Duration the read-only database refused waits on disk beside its take: the quit
    // says so and ends the program, though the database keeps its resume row too.
    void aWaitingDurationNeverKeepsTheProgramOpen()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        const QByteArray db = QFile::encodeName(p.db);
        {
            QCOMPARE(::chmod(db.constData(), 0444), 0);
            const auto writable = qScopeGuard([&db] { ::chmod(db.constData(), 0644); });
            test::WithoutPermissionOverride asAUser;
            orv::test::control<QPushButton>(&*p.main, "cbStartRecord")->click();
            QTRY_VERIFY_WITH_TIMEOUT(orv::test::control<QLineEdit>(&*p.main, "txbDuration_3")->text() >= "00:00.600", 20000);
            orv::test::control<QPushButton>(&*p.main, "cbStopRecord")->click();
            QTRY_COMPARE_WITH_TIMEOUT(answerer.titles(), QStringList{"Duration Not Stored"}, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(p.idle(), orv::test::kEventDeadlineMs);
            QVERIFY(p.frame->mnuQuit_Click());
        }
        QCOMPARE(g_exitCode, 0);
        QCOMPARE(answerer.titles(), QStringList({"Duration Not Stored", "Orvane"}));
        const QString told = answerer.seen().back().text;
        QVERIFY2(told.contains("read-only") && told.contains("Orvane closes") && told.contains(p.take())
                     && told.contains("the line to resume from (\"b\")"),
                 qPrintable(told));
        QVERIFY(takeLengthMs(p.take()) >= 600);
        QCOMPARE(p.row().duration, kEarlierDuration); // stored at the next start, from its mark
        QCOMPARE(QDir(p.project).entryList({".b.wav.length.part-*"}, QDir::Files | QDir::Hidden).size(), qsizetype(1));
    }

    // The session manager's quit event asks as Quit does; a cancel keeps the program.
    void theSessionsQuitEventAsks()
    {
        RunningProgram p;
        test::ModalAnswerer answerer;
        p.recordRefused(answerer);
        answerer.queue(QDialogButtonBox::Cancel);
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QCOMPARE(answerer.titles().last(), QStringLiteral("Recording Not Saved!"));
        QCOMPARE(g_exitCode, -1);
        p.checkEarlierTake();

        answerer.queue(QDialogButtonBox::Save);
        QTimer::singleShot(0, qApp, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        QApplication::exec();
        QCOMPARE(g_exitCode, 0);
        p.checkSavedTake();
    }

    // A quit that closes no window (the frame is hidden) can no longer be cancelled: it
    // still asks, with "Save" and "Discard" only about a waiting recording, with "Yes"
    // and "No" only about an unsaved edit, before the program ends.
    void aQuitPastEveryWindowStillAsks_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("a waiting recording") << false;
        QTest::newRow("an unsaved edit") << true;
    }
    void aQuitPastEveryWindowStillAsks()
    {
        QFETCH(bool, edit);
        RunningProgram p;
        test::ModalAnswerer answerer;
        QString edited;
        if (edit) {
            edited = editTheTake(p);
            QVERIFY2(isEditedLength(edited), qPrintable(edited));
        } else {
            p.recordRefused(answerer);
        }
        p.frame->hide();
        answerer.queue(QDialogButtonBox::Cancel); // there is no Cancel: the box is asked again
        answerer.queue(edit ? QDialogButtonBox::Yes : QDialogButtonBox::Save);
        QTimer::singleShot(0, qApp, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        QApplication::exec();
        QCOMPARE(answerer.titles(), edit ? QStringList({"Edit Not Saved!", "Edit Not Saved!"})
                                         : QStringList({"Recording Not Written!", "Take Not Saved!", "Recording Not Saved!", "Recording Not Saved!"}));
        QCOMPARE(g_exitCode, 0);
        if (edit)
            QCOMPARE(lengthText(p.take()), edited);
        else
            p.checkSavedTake();
    }
};

// The screen is set before the application starts.
int main(int argc, char **argv)
{
    const auto screen = test::useTourScreen();
    QApplication app(argc, argv);
    tst_WayOut test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_way_out.moc"
