// The Set-up step, the setup page's Save with each check that refuses and the rows
// it writes, its Cancel, a test recording, and the access password.
#include "ModalAnswerer.h"
#include "EventDeadline.h"
#include "HeldAssembly.h"
#include "Controls.h"
#include "LoadState.h"
#include "PageFixture.h"
#include "QueuedSteps.h"
#include "studio/ui/StudioWindows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTextDocument>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

// Reads one field of an Admin row. It answers "<null>" when the row is read but the field holds no
// value, and "<unreadable>" when the row itself cannot be read, so a comparison failure shows
// which of the two went wrong.
QString field(const orv::shell::SettingsDb &db, int row, int column)
{
    auto admin = db.readAdmin(row);
    return admin ? admin->field(column).value_or(QStringLiteral("<null>")) : QStringLiteral("<unreadable>");
}

// Takes a snapshot of columns 3 to 11 of Admin rows 1, 2 and 7, which makes 27 strings in a fixed
// order. Comparing two snapshots shows whether a Save wrote anything to those rows.
QStringList rows(const orv::shell::SettingsDb &db)
{
    QStringList all;
    for (int row : {1, 2, 7})
        for (int column = 3; column <= 11; ++column)
            all << field(db, row, column);
    return all;
}

// Cell text is stored as HTML. Passing it through a QTextDocument drops the markup, so a
// comparison sees only the words that were typed.
QString plain(const QString &stored)
{
    QTextDocument document;
    document.setHtml(stored);
    return document.toPlainText();
}

// A main window over two lines with the real audio half, before its load.
struct UnloadedWindow {
    // Holds the temporary project, its database and its folder; the constructor also points the
    // log folder at that folder.
    orv::studio::test::StudioFixture files;
    orv::session::LineSession line;
    // The page is declared before the window, so it is destroyed after it. The window is built
    // over a reference to this page.
    std::unique_ptr<RecorderPage> page;
    std::unique_ptr<orv::studio::frmMain> window;

    // Builds the window without calling Form_Load, so the audio half has not made any of its
    // controls yet.
    UnloadedWindow()
    {
        // Sets the log folder first, so anything logged while the page and window are built goes
        // into the temporary folder.
        orv::shell::setLogFolder(files.dir.path());
        files.setScript(orv::studio::test::numberedLines(2));
        // Points Admin row 3 at the fixture's project folder, a script file name and Line_00001,
        // the first of the two numbered lines.
        files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = 'Line_00001' WHERE F1 = 3")
                      .arg(files.projectFolder));
        // The page must exist before the window, because the window's constructor takes it by
        // reference.
        page = std::make_unique<RecorderPage>(files.db, line, 1.0);
        // Form_Load is left to each test, which lets the first test check the state before the
        // load.
        window = std::make_unique<orv::studio::frmMain>(files.db, line, *page, 1.0);
    }
};

} // namespace

class SetupPageTest : public QObject {
    Q_OBJECT
private slots:
    // Every test here drives the real audio half, so the JACK check runs once before any of them.
    void initTestCase() { test::requireJackOrSkip(); }

    // The audio half makes the controls it fills and reads: a window whose load has not
    // run has none of them; after the load each lies in its frame on its page.
    void theAudioHalfMakesItsControls()
    {
        UnloadedWindow unloaded;
        orv::studio::frmMain &window = *unloaded.window;
        // A control, the frame that must hold it at some depth, and the page that must be that
        // frame or its direct parent.
        struct Place {
            const char *control;
            const char *frame;   // the control lies in it ...
            const char *page;    // ... and it on this page (or it is the page)
        };
        const Place places[] = {
            {"cbxInputDevices", "Frame1", "frSetup"},
            {"cbxInputChannels", "Frame1", "frSetup"},
            {"cbInputControlPanel", "Frame1", "frSetup"},
            {"cbxOutputDevices", "Frame13", "frSetup"},
            {"cbxOutputChannels", "Frame13", "frSetup"},
            {"sdrOutputVolume", "Frame13", "frSetup"},
            {"opInitialOutputVolume_0", "Frame13", "frSetup"},
            {"opInitialOutputVolume_1", "Frame13", "frSetup"},
            {"txbInitialOutputVolume", "Frame13", "frSetup"},
            {"lbOutputVolume", "Frame13", "frSetup"},
            {"opRecordReview_0", "frRecordReview", "frRecorder"},
            {"opRecordReview_1", "frRecordReview", "frRecorder"},
            {"chAutoRecord", "frRecordReview", "frRecorder"},
            {"sdrAutoDelay", "frAutoPlayDelay", "frRecorder"},
            {"sdrPlayTempo", "frAutoPlayDelay", "frRecorder"},
            {"lbPlayTempo", "frAutoPlayDelay", "frRecorder"},
            {"lbRecorderDuration", "frRecorder", "frRecorder"},
            {"cbEdit", "frRecorder", "frRecorder"},
            {"txbDuration_3", "frRecorder", "frRecorder"},
            {"txbDuration_7", "frEditor", "frEditor"},
            {"txbContent_7", "frEditorScript", "frEditor"},
            {"txbComments_7", "frEditorScript", "frEditor"},
            {"txbFileName_7", "frEditorScript", "frEditor"},
            {"opFrequency_0", "Frame2", "frSetup"},
            {"opRate_4", "Frame2", "frSetup"},
            {"opChannel_1", "Frame2", "frSetup"},
            {"cbCancelSetupData", "frSetup", "frSetup"},
            {"opAudioClip_1", "frClipCancel", "frSetup"},
            {"cbSaveSetupData", "frSetup", "frSetup"},
        };
        // findChild searches the whole tree, so a null result for each name proves no such control
        // exists anywhere before the load.
        for (const Place &place : places)
            QVERIFY2(!window.findChild<QWidget *>(QString::fromLatin1(place.control)), place.control);

        // Form_Load is what makes the audio half's controls.
        window.Form_Load();
        for (const Place &place : places) {
            // The variable starts at the control itself and climbs through parents until it
            // reaches the named frame. If no ancestor has that name it ends as null and the next
            // check fails, naming the control.
            const QWidget *frame = window.findChild<QWidget *>(QString::fromLatin1(place.control));
            QVERIFY2(frame, place.control);
            while (frame && frame->objectName() != QLatin1String(place.frame))
                frame = frame->parentWidget();
            QVERIFY2(frame, place.control);
            // The page is accepted only as the frame itself or its direct parent. For cbEdit the
            // frame and the page are both frRecorder, so the frame itself is the page; a frame
            // nested one level deeper would fail here.
            const QWidget *onPage = frame->objectName() == QLatin1String(place.page) ? frame : frame->parentWidget();
            QVERIFY2(onPage && onPage->objectName() == QLatin1String(place.page), place.control);
        }
    }

    // The load shows the stored review settings, audio clip cancellation, recording
    // format and output volume in the audio half's controls, and the format's summary on
    // the recorder page.
    void theLoadShowsTheStoredAudioSettings()
    {
        UnloadedWindow unloaded;
        // Row 7's F3 and F8 come back as the slider values 7 and 150 checked below.
        unloaded.files.sql(QStringLiteral("UPDATE Admin SET F3 = '7', F7 = '1', F8 = '150' WHERE F1 = 7"));
        // In row 2, F5, F6 and F7 pick the frequency, rate and channel buttons (5, 2 and 1). F10
        // "1-60" picks opInitialOutputVolume_1, sets the output slider to 60, and shows 100 − 60 =
        // 40 in the text box.
        unloaded.files.sql(QStringLiteral("UPDATE Admin SET F5 = '5', F6 = '2', F7 = '1', F10 = '1-60' WHERE F1 = 2"));
        // The load runs after both updates, so it reads the changed rows.
        unloaded.window->Form_Load();
        QVERIFY(orv::test::control<QRadioButton>(&*unloaded.window, "opFrequency_5")->isChecked());
        QVERIFY(orv::test::control<QRadioButton>(&*unloaded.window, "opRate_2")->isChecked());
        QVERIFY(orv::test::control<QRadioButton>(&*unloaded.window, "opChannel_1")->isChecked());
        // The summary label is built from the three format buttons chosen above.
        QCOMPARE(orv::test::control<QLabel>(&*unloaded.window, "lbFormat")->text(),
                 QStringLiteral("WAV - 48 kHz - 24 bits - Stereo"));
        QCOMPARE(orv::test::control<QSlider>(&*unloaded.window, "sdrAutoDelay")->value(), 7);
        QCOMPARE(orv::test::control<QSlider>(&*unloaded.window, "sdrPlayTempo")->value(), 150);
        QVERIFY(orv::test::control<QRadioButton>(&*unloaded.window, "opAudioClip_1")->isChecked());
        QCOMPARE(orv::test::control<QSlider>(&*unloaded.window, "sdrOutputVolume")->value(), 60);
        QVERIFY(orv::test::control<QRadioButton>(&*unloaded.window, "opInitialOutputVolume_1")->isChecked());
        QCOMPARE(orv::test::control<QLineEdit>(&*unloaded.window, "txbInitialOutputVolume")->text(), QStringLiteral("40"));
    }

    void setupStepOpensThePageOnce()
    {
        PageFixture f(2);
        // Opened from the recorder page, Setup hides the recorder page, shows its own and renames
        // the window.
        f.page->mnuSetup();
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frRecorder")->isHidden());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Setup Window"));
        QCOMPARE(f.page->session().page(), orv::session::Page::Setup);
        // The page Setup returns to is remembered as the one it was opened from.
        QCOMPARE(f.line.setupReturnPage(), std::make_optional(orv::session::Page::Recorder));
        // The recorder's Start and Stop Play buttons are moved onto the setup page at fixed
        // offsets from frSetup's position, and the VU meter is shown there too.
        QCOMPARE(orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->pos(), orv::test::control<QFrame>(&*f.window, "frSetup")->pos() + QPoint(832, 265));
        QCOMPARE(orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->pos(), orv::test::control<QFrame>(&*f.window, "frSetup")->pos() + QPoint(832, 310));
        // Pause gets no offset from frSetup; it is expected to be moved out to x 15000.
        QCOMPARE(orv::test::control<QPushButton>(&*f.window, "cbPauseRecord")->x(), 15000);
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frVUMeterRecorder")->isHidden());
        QCOMPARE(orv::test::control<QFrame>(&*f.window, "frVUMeterRecorder")->pos(), orv::test::control<QFrame>(&*f.window, "frSetup")->pos() + QPoint(845, 40));

        // A second open while Setup is already showing must not overwrite the remembered return
        // page with Setup itself. Setting Editor first makes that visible.
        f.line.setSetupReturnPage(orv::session::Page::Editor);
        f.page->mnuSetup();
        QCOMPARE(f.line.setupReturnPage(), std::make_optional(orv::session::Page::Editor));
    }

    // Opened again after a test recording was made and played on it, and a take of the
    // line recorded, the page shows as it did the first time: its controls and the test
    // buttons placed on it.
    void theSetupPageOpensAgainAsAtFirst()
    {
        PageFixture f(2);
        // Collects the setup frame's load state plus the hidden, enabled and position state of the
        // six recorder widgets that Setup borrows. Each widget adds one line, such as
        // "cbStartRecord: shown, enabled, at x,y".
        const auto pageState = [&f] {
            QStringList state = orv::test::loadState(orv::test::control<QFrame>(&*f.window, "frSetup"));
            for (const char *name : {"cbStartRecord", "cbStopRecord", "cbPauseRecord", "cbRecorderStartPlay",
                                     "cbRecorderStopPlay", "frVUMeterRecorder"}) {
                const QWidget *button = orv::test::control(&*f.window, QString::fromLatin1(name));
                state << QString("%1: %2, %3, at %4,%5").arg(name).arg(button->isHidden() ? "hidden" : "shown")
                             .arg(button->isEnabled() ? "enabled" : "disabled").arg(button->x()).arg(button->y());
            }
            return state;
        };
        f.page->mnuSetup();
        const QStringList first = pageState();
        // The spy is made before recording so the finalization signal cannot be missed.
        QSignalSpy finalized(&f.page->recorder(), &Recorder::RecordingFinalizationDone);
        f.record(300);
        // Play is pressed only once the take is finalized, so there are samples to play.
        QTRY_COMPARE_WITH_TIMEOUT(finalized.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(!orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        // Playback has ended when Stop Play is hidden again and Start Play is back.
        QTRY_VERIFY_WITH_TIMEOUT(orv::test::control(&*f.window, "cbRecorderStopPlay")->isHidden()
                                     && !orv::test::control(&*f.window, "cbRecorderStartPlay")->isHidden(),
                                 test::kRecordingDeadlineMs);
        orv::test::control<QPushButton>(&*f.window, "cbCancelSetupData")->click();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        // Lets the steps queued by Cancel finish before the recorder page records.
        QVERIFY(orv::test::waitForQueuedSteps());
        // The line gets its take meanwhile: the recorder page offers to play it.
        f.record(300);
        QVERIFY(!orv::test::control(&*f.window, "cbRecorderStartPlay")->isHidden());

        f.page->mnuSetup();
        // loadStateDifferences lists each entry that differs from the first opening; an empty list
        // means the page looks exactly as it did.
        const QStringList differences = orv::test::loadStateDifferences(pageState(), first);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        orv::test::control<QPushButton>(&*f.window, "cbCancelSetupData")->click();
    }

    // Play pressed while the test take is still put together after its Stop: the page
    // turns on meanwhile, and the take plays once its samples are there.
    void playPressedBeforeTheTakeIsTogetherPlaysItOnceThere()
    {
        PageFixture f(1);
        f.page->mnuSetup();
        // Counts how many plays actually start.
        QSignalSpy playing(&f.page->players(), &PlayerBank::SoundPlaying);
        {
            // While hold is in scope, the take's samples stay unassembled after Stop.
            orv::test::HeldAssembly hold;
            f.record(300);
            orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
            // The event loop keeps turning while the assembly is held, so the page stays
            // responsive.
            QVERIFY(hold.turnsWhileHeld());
            // Play has been pressed but nothing plays yet; only the Stop Play button shows that a
            // play is pending.
            QVERIFY(!f.page->recorder().heldSound().ready());
            QCOMPARE(playing.size(), 0);
            QVERIFY2(!orv::test::control(&*f.window, "cbRecorderStopPlay")->isHidden(), "the play can be stopped");
            hold.release();
        }
        // After release, the pending play starts exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(playing.size(), 1, orv::test::kEventDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(orv::test::control(&*f.window, "cbRecorderStopPlay")->isHidden()
                                     && !orv::test::control(&*f.window, "cbRecorderStartPlay")->isHidden(),
                                 test::kRecordingDeadlineMs);

        // Stopped before the samples are there, it never starts.
        QSignalSpy finalized(&f.page->recorder(), &Recorder::RecordingFinalizationDone);
        {
            orv::test::HeldAssembly hold;
            f.record(300);
            orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
            // Stop Play is pressed before the samples exist, which cancels the pending play.
            orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->click();
            QVERIFY(hold.turnsWhileHeld());
            QVERIFY(orv::test::control(&*f.window, "cbRecorderStopPlay")->isHidden());
            hold.release();
        }
        QTRY_COMPARE_WITH_TIMEOUT(finalized.size(), 1, orv::test::kEventDeadlineMs);
        // The pending play waits on the global thread pool; draining the pool ensures that wait
        // has ended before the counts are read.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(orv::test::kEventDeadlineMs)); // the play's wait is over
        QVERIFY(orv::test::waitForQueuedSteps());
        // The count stays at the one play from the first round, and player 0 reports status 0.
        QCOMPARE(playing.size(), 1);
        QCOMPARE(f.page->players().getPlayerStatus(0), 0);
        orv::test::control<QPushButton>(&*f.window, "cbCancelSetupData")->click();
    }

    // A recording running when the page opens is saved to its line first; a test
    // recording on the page is never saved to a line.
    void pendingTakeIsSavedAndTestRecordingIsNot()
    {
        PageFixture f(2);
        // Starts a take on the current line, Line_00001, on the recorder page.
        f.startRecording();
        f.waitRecorded(300);
        f.page->mnuSetup();
        // Opening Setup during the take stops it and writes it to the line's file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.take(QStringLiteral("Line_00001"))), orv::test::kEventDeadlineMs);
        QVERIFY2(orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->isHidden(), "the page shows its own idle buttons");
        // The file's time is kept, so a later rewrite by the test recording would show.
        const QDateTime saved = QFileInfo(f.take(QStringLiteral("Line_00001"))).lastModified();

        // Waiting here makes sure the spy below counts only the test recording's finalization.
        QVERIFY(orv::test::waitForQueuedSteps()); // the line's recording has sent its last event
        QSignalSpy finalized(&f.page->recorder(), &Recorder::RecordingFinalizationDone);
        f.record(300);
        QVERIFY(!orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
        // At least 200 ms of the 300 requested is accepted, which allows for a late first period.
        QVERIFY(f.page->recorder().getDuration() >= 200);
        // Catches any message box; an empty list after Cancel means nothing was asked.
        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbCancelSetupData")->click();
        QVERIFY(answers.seen().empty());
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frRecorder")->isHidden());
        QCOMPARE(f.page->session().page(), orv::session::Page::Recorder);
        // Moving to the last line is when a pending take would be saved, so the checks after it
        // prove the test recording reached no line.
        f.window->GoBottomScript();
        // The test recording's last event, and whatever the page queued after it.
        QTRY_COMPARE_WITH_TIMEOUT(finalized.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QVERIFY(!f.page->session().savePending());
        QCOMPARE(QFileInfo(f.take(QStringLiteral("Line_00001"))).lastModified(), saved);
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00002"))));
        QVERIFY(f.backUps().isEmpty());
    }

    // Opened over the editor page, a test recording stays in the recorder: the
    // editor's sound is not replaced and nothing is marked as edited.
    void testRecordingOverTheEditorPageStaysOutOfTheEditor()
    {
        PageFixture f(2);
        // Hides the recorder page and shows the editor, so Setup opens over the editor.
        f.line.showPage(orv::session::Page::Recorder, false);
        f.line.showPage(orv::session::Page::Editor, true);
        f.page->mnuSetup();
        QCOMPARE(f.line.setupReturnPage(), std::make_optional(orv::session::Page::Editor));
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QSignalSpy finalized(&f.page->recorder(), &Recorder::RecordingFinalizationDone);
        f.record(300);
        // The editor would take the sound over after the recorder's last event.
        QTRY_COMPARE_WITH_TIMEOUT(finalized.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QVERIFY(f.page->recorder().getDuration() >= 300);
        // After finalization and the queued steps, the editor still has no sound.
        QVERIFY(!f.page->editor().currentSound());
    }

    void saveRefusesBeforeWritingAnything()
    {
        PageFixture f(2);
        f.page->mnuSetup();
        // The snapshot taken before any refused Save is compared at the end.
        const QStringList before = rows(f.files.db);
        // A change that a successful Save would write to row 1, so an unchanged snapshot proves
        // each Save was refused.
        orv::test::control<QComboBox>(&*f.window, "cbxCellWidth")->setCurrentText(QStringLiteral("80 %"));
        orv::test::ModalAnswerer answers;

        // Save pressed during a recording gives the first refusal, "Recording Not Complete!".
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        f.waitRecorded(100); // a take to play below: a busy machine's first period can come late
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        orv::test::control<QSlider>(&*f.window, "sdrOutputVolume")->setValue(40);
        QTRY_VERIFY_WITH_TIMEOUT(orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->isHidden(), orv::test::kEventDeadlineMs);

        // Save pressed during playback gives "PlayBack Not Complete!".
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->click();

        const int output = orv::test::control<QComboBox>(&*f.window, "cbxOutputDevices")->currentIndex();
        // Index −1 leaves the output device blank, which gives the devices-blank message; the
        // index is restored afterwards.
        orv::test::control<QComboBox>(&*f.window, "cbxOutputDevices")->setCurrentIndex(-1);
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        orv::test::control<QComboBox>(&*f.window, "cbxOutputDevices")->setCurrentIndex(output);

        orv::test::control<QRadioButton>(&*f.window, "opInitialOutputVolume_1")->setChecked(true);
        // A fraction, a value below 0, a value above 100 and an empty text are each refused with
        // "Incorrect Value!".
        for (const char *refused : {"12.5", "-1", "101", ""}) {
            orv::test::control<QLineEdit>(&*f.window, "txbInitialOutputVolume")->setText(QString::fromLatin1(refused));
            orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        }
        const QStringList titles = answers.titles();
        // The titles must come in the same order as the refusals: seven in all. On failure the
        // titles and the second message's text are printed.
        QVERIFY2(titles == QStringList({"Recording Not Complete!", "PlayBack Not Complete!", "Orvane", "Incorrect Value!",
                                        "Incorrect Value!", "Incorrect Value!", "Incorrect Value!"}),
                 qPrintable(titles.join(" | ") + " / " + (answers.seen().empty() ? QString() : answers.seen()[1].text)));
        QCOMPARE(answers.seen()[2].text, QStringLiteral("Input and Output devices cannot be blank!"));
        QCOMPARE(answers.seen()[3].text, QStringLiteral("Value must be an integer from 0 to 100"));
        // A refused value also turns the text box red.
        QVERIFY(orv::test::control<QLineEdit>(&*f.window, "txbInitialOutputVolume")->styleSheet().contains(QLatin1String("#FF0000")));
        // None of the seven Saves wrote a field, and the page stays open.
        QCOMPARE(rows(f.files.db), before);
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
    }

    void saveWritesTheRowsAndLeavesThePage()
    {
        PageFixture f(2);
        f.page->mnuSetup();
        orv::test::ModalAnswerer answers;
        // A scale change is the one change that brings up a message on Save.
        orv::test::control<QSlider>(&*f.window, "slScaling")->setValue(150);
        orv::test::control<QComboBox>(&*f.window, "cbxCellWidth")->setCurrentText(QStringLiteral("80 %"));
        orv::test::control<QComboBox>(&*f.window, "cbxCellAlignment")->setCurrentText(QStringLiteral("it's left"));
        orv::test::control<QRadioButton>(&*f.window, "opInitialOutputVolume_1")->setChecked(true);
        // Typed as 25 with option 1, it is stored below as "1-75", since 100 − 25 = 75.
        orv::test::control<QLineEdit>(&*f.window, "txbInitialOutputVolume")->setText(QStringLiteral("25"));
        orv::test::control<QRadioButton>(&*f.window, "optNumberCells_4")->setChecked(true);
        orv::test::control<QSlider>(&*f.window, "sdrAutoDelay")->setValue(15);
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();

        // Exactly one message, the scale notice.
        QCOMPARE(answers.seen().size(), size_t(1));
        QCOMPARE(answers.seen()[0].text, QStringLiteral("The new scale will be effective next time Orvane is launched."));
        const auto &db = f.files.db;
        // "80 %" is stored as "80"; the alignment text is stored as chosen; optNumberCells_4 is
        // stored as "4".
        QCOMPARE(field(db, 1, 3), QStringLiteral("80"));
        QCOMPARE(field(db, 1, 4), QStringLiteral("it's left"));
        QCOMPARE(field(db, 1, 7), QStringLiteral("4"));
        // Devices are stored by the combo box's text, not by its index.
        QCOMPARE(field(db, 2, 3), orv::test::control<QComboBox>(&*f.window, "cbxInputDevices")->currentText());
        QCOMPARE(field(db, 2, 5), QStringLiteral("5"));
        QCOMPARE(field(db, 2, 8), orv::test::control<QComboBox>(&*f.window, "cbxOutputDevices")->currentText());
        QCOMPARE(field(db, 2, 10), QStringLiteral("1-75"));
        // The auto-play delay goes to row 7 column 3, and the scale of 150 to column 9.
        QCOMPARE(field(db, 7, 3), QStringLiteral("15"));
        QCOMPARE(field(db, 7, 9), QStringLiteral("150"));
        // A successful Save leaves Setup and returns to the recorder page with its title.
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frRecorder")->isHidden());
        QVERIFY(!orv::test::control<QPushButton>(&*f.window, "cbSingleCell")->isEnabled());
        QCOMPARE(f.window->devicesMatchedCount(), 4);
        QVERIFY(orv::test::control<QGroupBox>(&*f.window, "frAudioSetupNeeded")->isHidden());
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Recording Mode - Script: ")));

        // Saving again with the scale unchanged brings no second notice, so the count stays at
        // one.
        f.page->mnuSetup();
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        QCOMPARE(answers.seen().size(), size_t(1));
    }

    void accessPasswordWhenRequired()
    {
        PageFixture f(2);
        // The settings file in the fixture folder holds the access password; chPassword turns the
        // check on.
        QFile ini(f.files.dir.filePath(QStringLiteral("Orvane.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Setup]\nAccessPassword=open sesame\n");
        ini.close();
        orv::test::control<QCheckBox>(&*f.window, "chPassword")->setChecked(true);
        orv::test::ModalAnswerer answers;

        // Each queued answer is used by the next dialog. A prefix of the password is refused,
        // Cancel is refused, and only the exact text opens the page.
        answers.queue(QDialogButtonBox::Ok, QStringLiteral("open"));
        f.page->mnuSetup();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        answers.queue(QDialogButtonBox::Cancel);
        f.page->mnuSetup();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        answers.queue(QDialogButtonBox::Ok, QStringLiteral("open sesame"));
        f.page->mnuSetup();
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        // Three dialogs for three attempts, so a wrong entry brings no extra message box.
        QCOMPARE(answers.seen().size(), size_t(3));
        // No dialog text may contain any part of the stored password.
        for (const auto &dialog : answers.seen())
            QVERIFY2(!dialog.text.contains(QLatin1String("sesame")), "the password is never shown");
    }

    // The grid is filled again from the table after Cell Formatting's Apply (the
    // setup page's save) and on the jump to the first unrecorded line: what was
    // typed into the current line is written back first, never lost.
    void reloadsKeepWhatWasTypedIntoTheCurrentLine_data()
    {
        // Apply keeps the current line. The jump moves to Line_00002, because Line_00001 gets a
        // take below and is no longer unrecorded.
        QTest::addColumn<bool>("throughCellFormatting");
        QTest::addColumn<QString>("currentAfter");
        QTest::newRow("Cell Formatting's Apply") << true << QStringLiteral("Line_00001");
        QTest::newRow("first unrecorded line") << false << QStringLiteral("Line_00002");
    }
    void reloadsKeepWhatWasTypedIntoTheCurrentLine()
    {
        QFETCH(bool, throughCellFormatting);
        QFETCH(QString, currentAfter);
        PageFixture f(3);
        // Gives Line_00001 a take, so it counts as recorded.
        f.writeTake(QStringLiteral("Line_00001"));
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        // Typed text is in the cells only, not yet in the table.
        orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_3")->setPlainText(QStringLiteral("typed, it's kept"));
        orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_3")->setPlainText(QStringLiteral("typed note"));

        if (throughCellFormatting) {
            // Apply is wired to the setup page's save, so the grid reloads through it.
            auto &formatting = orv::studio::showCellFormattingWindow(*f.window, [&] { f.page->cbSaveSetupData_Click(); });
            // optNumberCells[1] corresponds to the main window's optNumberCells_1 checked below.
            formatting.optNumberCells[1]->setChecked(true);
            formatting.cbApply->click();
            QVERIFY(orv::test::control<QRadioButton>(&*f.window, "optNumberCells_1")->isChecked());
            // After the reload, the cell still holds the typed text.
            QCOMPARE(plain(orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_3")->storedText()), QStringLiteral("typed, it's kept"));
            formatting.close();
        } else {
            // A shift-click on the progress bar jumps to the first unrecorded line.
            QTest::mouseClick(orv::test::control<QProgressBar>(&*f.window, "pbRecordProgress"), Qt::LeftButton, Qt::ShiftModifier);
        }
        QCOMPARE(f.currentLine(), currentAfter);
        // The lookup and the row it finds are both checked before the stored fields are read.
        const auto stored = f.files.db.findLine(QStringLiteral("Line_00001"));
        QVERIFY(stored && *stored);
        QCOMPARE(plain((*stored)->content), QStringLiteral("typed, it's kept"));
        QCOMPARE(plain((*stored)->comments), QStringLiteral("typed note"));
    }

    // With no password stored, an empty entry must not open the page: it stays closed
    // without asking, and the message names the settings file.
    void accessPasswordMissingFailsClosed()
    {
        // No file at all (a null array), a [Setup] section with an empty password, and a file with
        // no [Setup] section at all.
        for (const QByteArray &contents : {QByteArray(), QByteArray("[Setup]\nAccessPassword=\n"),
                                           QByteArray("[BatchProcessor]\nDebugViewCode=1\n")}) {
            PageFixture f(2);
            const QString iniPath = f.files.dir.filePath(QStringLiteral("Orvane.ini"));
            // Removes any settings file the fixture wrote, so the null case really has none.
            QFile::remove(iniPath);
            // A default QByteArray is null, while the written cases are not, even the short ones.
            if (!contents.isNull()) {
                QFile ini(iniPath);
                QVERIFY(ini.open(QIODevice::WriteOnly));
                ini.write(contents);
            }
            orv::test::control<QCheckBox>(&*f.window, "chPassword")->setChecked(true);
            orv::test::ModalAnswerer answers;
            // Only one dialog appears, the message, so no password is asked for; the queued answer
            // dismisses it.
            answers.queue(QDialogButtonBox::Ok, QString());
            f.page->mnuSetup();
            QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
            QCOMPARE(answers.seen().size(), size_t(1));
            QVERIFY2(answers.seen()[0].text.contains(QLatin1String("holds no setup access password")),
                     qPrintable(answers.seen()[0].text));
            // The message names the full path of the settings file.
            QVERIFY(answers.seen()[0].text.contains(iniPath));
        }
    }

    // The Panel button waits for a control panel only when one opened; with no JACK
    // control program to start, it says why nothing opened.
    void panelButtonTellsWhyNoPanelOpened()
    {
        // An empty folder that stands in for the whole PATH, so the only program found is the one
        // written into it.
        QTemporaryDir programs;
        // The real PATH is kept so it can be restored after the click.
        const QByteArray path = qgetenv("PATH");
        const auto panelMessage = [&](bool installed) {
            if (installed) {
                // A script that exits 0 at once, made executable by its owner, is enough to count
                // as installed.
                QFile program(programs.filePath(QStringLiteral("qjackctl")));
                program.open(QIODevice::WriteOnly);
                program.write("#!/bin/sh\nexit 0\n");
                program.close();
                program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            PageFixture f(2);
            f.page->mnuSetup();
            // If the page has no Panel button, a marker is returned so the comparison fails
            // visibly.
            if (orv::test::control<QPushButton>(&*f.window, "cbInputControlPanel")->isHidden())
                return QStringLiteral("<no Panel button>");
            orv::test::ModalAnswerer answers;
            // The programs the button looks for are searched on the PATH.
            qputenv("PATH", programs.path().toLocal8Bit());
            orv::test::control<QPushButton>(&*f.window, "cbInputControlPanel")->click();
            qputenv("PATH", path);
            // The last message shown, or a marker when none was shown.
            return answers.seen().empty() ? QStringLiteral("<no message>") : answers.seen().back().text;
        };
        // The not-installed case must run first, because the program written for the second case
        // stays in the shared folder.
        QCOMPARE(panelMessage(false),
                 QStringLiteral("The JACK driver has no control panel: no JACK control program is installed."));
        QCOMPARE(panelMessage(true), QStringLiteral("Click OK once the Control Panel has been closed."));
    }
};

QTEST_MAIN(SetupPageTest)
#include "tst_setup_page.moc"
