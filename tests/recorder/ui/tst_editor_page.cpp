// The built-in wave editor page end to end against the JACK server: a take opened,
// edited and saved; the transport on player 1; recording into the edited sound; the
// unsaved-edit question on close and on the next and previous steps; a batch result
// handed back; the outside editor started on the take after its back-up copies.
#include "Controls.h"
#include "EventDeadline.h"
#include "HeldAssembly.h"
#include "PageFixture.h"
#include "QueuedSteps.h"
#include "ModalAnswerer.h"

#include "recorder/ui/EditorPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTemporaryDir>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

// Loading and analysing a take takes seconds on a busy machine.
const int kDeadlineMs = orv::test::kEventDeadlineMs;

// A take whose halves can be told apart: 0.25 for `first` ms, then 0.5 for `second` ms.
void writeTwoLevelTake(const QString &path, int first, int second)
{
    // Both halves are sized at 48 frames per ms: 1000 and 1000 give 48000 frames of 0.25 and then
    // 48000 of 0.5. When second is 0 the take is all 0.25.
    std::vector<float> samples(size_t(48 * first), 0.25f);
    samples.resize(size_t(48 * (first + second)), 0.5f);
    // QVERIFY inside this void helper only returns from the helper, so a failed write shows up
    // later, at the caller's own checks.
    QVERIFY(writeWavFile(path.toStdString(), Sound{48000, 1, samples}, WavSpec{}).ok());
}

// Returns the sample at a time in ms, counting samples as frames, which holds for the mono sounds
// used here. At 48 kHz, 900 ms is index 43200; at() throws past the end.
float levelAt(const Sound &sound, qint64 ms)
{
    return sound.samples.at(size_t(ms * sound.sampleRate / 1000));
}

} // namespace

// Every test builds its own PageFixture, so a new settings database, project folder and window
// exist per test, all with their audio on the JACK server.
class EditorPageTest : public QObject {
    Q_OBJECT

    template <class Control = QPushButton>
    static Control *control(const PageFixture &f, const char *name)
    {
        // Looks up a named child of the fixture's window; the button type is the default because
        // most lookups here are buttons.
        return orv::test::control<Control>(&*f.window, QString::fromLatin1(name));
    }

    static bool saveEnabled(const PageFixture &f)
    {
        // Save is enabled after an edit or a text change, and disabled after a load or a save, as
        // the tests below expect.
        return !control(f, "cbEditorSave")->testAttribute(Qt::WA_Disabled);
    }

    // Selects as the mouse does, then runs a command and waits for its hand-over to the recorder.
    static void edit(PageFixture &f, const char *command, qint64 begin, qint64 end, qint64 expectedMs)
    {
        // A negative begin keeps the current selection, which is how Undo is run with (-1, -1).
        if (begin >= 0)
            f.page->editor().waveformAnalyzer().setSelection(1, begin, end);
        control(f, command)->click();
        // The editor changes first and the recorder gets its copy later, so both durations are
        // awaited in this order before Save is checked.
        QTRY_COMPARE_WITH_TIMEOUT(f.page->editor().getDuration(), expectedMs, kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(f.page->recorder().getDuration(), expectedMs, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(saveEnabled(f), kDeadlineMs);
    }

private slots:
    // initTestCase runs once before the other slots, so this check governs every test in the
    // class.
    void initTestCase() { test::requireJackOrSkip(); }

    // leadingWholeNumber reads the digits after any leading blanks and ignores what follows. A
    // half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and text with no leading
    // number gives 0.
    void leadingWholeNumberOfTheSilenceBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("letters after") << "250abc" << qint64(250);
        QTest::newRow("half down to even") << "2.5" << qint64(2);
        QTest::newRow("half up to even") << "3.5" << qint64(4);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("leading blanks") << "  40" << qint64(40);
    }
    void leadingWholeNumberOfTheSilenceBox()
    {
        QFETCH(QString, text);
        QFETCH(qint64, ms);
        QCOMPARE(leadingWholeNumber(text), ms);
    }

    // An open, three edits, an undo and a crop, each checked by length, then a save checked on
    // disk, in the back-ups and in the stored Duration.
    void openEditUndoAndSave()
    {
        PageFixture f(2);
        const QString take = f.take(QStringLiteral("Line_00001"));
        writeTwoLevelTake(take, 1000, 1000);
        f.openEditor(2000);
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Editing Mode - Script: ")));
        // A freshly opened take already puts the session in the Edited state, even though Save
        // stays disabled.
        QCOMPARE(f.page->session().state(), orv::take::TakeState::Edited);
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frRecorder")->isHidden());
        QVERIFY2(!saveEnabled(f), "a freshly loaded take is not an edit");
        QVERIFY(!f.page->hasUnsavedEdit());

        // A selection from 0 offers no cursor to play from.
        f.page->editor().waveformAnalyzer().setSelection(1, 0, 500);
        // With the selection starting at 0 there is no cursor position to play from, while Delete
        // still applies to the selection.
        QVERIFY(control(f, "cbEditorLocationPlay")->testAttribute(Qt::WA_Disabled));
        QVERIFY(!control(f, "cbDeleteSelection")->testAttribute(Qt::WA_Disabled));

        // Deleting 0 to 500 of the 2000 ms take leaves 1500 ms: 500 ms of 0.25, then 1000 ms of
        // 0.5.
        edit(f, "cbDeleteSelection", 0, 500, 1500);
        QVERIFY(f.page->hasUnsavedEdit());
        // Only the leading 250 counts, so the insert at the 100 ms cursor adds 250 ms and makes
        // 1750.
        control<QLineEdit>(f, "txbInsertSilence")->setText(QStringLiteral("250abc"));
        edit(f, "cbInsertSilence", 100, 100, 1750);
        // Undo drops the inserted silence, back to 1500.
        edit(f, "cbUndo", -1, -1, 1500);
        // Cropping 300 to 1300 keeps 200 ms of 0.25 and then 800 ms of 0.5, which is why 100 ms
        // reads 0.25 and 900 ms reads 0.5 in the saved file.
        edit(f, "cbCroptoSelection", 300, 1300, 1000);

        control(f, "cbEditorSave")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!saveEnabled(f), orv::test::kEventDeadlineMs);
        // The wait is on a readable file of the right length, not just on the file existing, since
        // the save completes after the click.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(take) && readSoundFile(take.toStdString()).ok()
                                     && readSoundFile(take.toStdString())->durationMs() == 1000, orv::test::kEventDeadlineMs);
        auto saved = readSoundFile(take.toStdString());
        QCOMPARE(levelAt(*saved, 100), 0.25f);
        QCOMPARE(levelAt(*saved, 900), 0.5f);
        // The 2000 ms original goes to BU_Takes as one copy.
        QCOMPARE(f.backUps().size(), 1);
        // Hidden entries are listed too, so a part file left by the save would fail this check.
        QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::Files | QDir::Hidden), QStringList({"Line_00001.wav"}));
        // The Duration box and the database both hold the saved length in SoundEditor's format.
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), SoundEditor::formatTime(1000));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), SoundEditor::formatTime(1000));
        QVERIFY2(!orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden(), "a save keeps the page open");

        // A corrected text, then an edit saved before its hand-over to the recorder ran.
        orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_7")->setPlainText(QStringLiteral("Corrected line"));
        // A text change alone enables Save.
        QVERIFY(saveEnabled(f));
        f.page->editor().waveformAnalyzer().setSelection(1, 0, 200);
        // Delete and Save are clicked back to back, without waiting for the hand-over. The file is
        // read right after, so by the time the click returns, the saved take must already hold
        // 1000 - 200 = 800 ms.
        control(f, "cbDeleteSelection")->click();
        control(f, "cbEditorSave")->click();
        QCOMPARE(readSoundFile(take.toStdString())->durationMs(), 800);
        auto line = f.files.db.findLine(QStringLiteral("Line_00001"));
        QVERIFY(line && *line);
        // The saved line's content and the recorder page's cell (_3) both take the corrected text
        // from the editor page's cell (_7).
        QVERIFY2((*line)->content.contains(QLatin1String("Corrected line")), qPrintable((*line)->content));
        QCOMPARE(orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_3")->toPlainText(), QStringLiteral("Corrected line"));
    }

    // Reworded captions change no step: Select All and the comments toggle follow the page's state.
    void selectAllAndCommentsFollowStateNotCaptions()
    {
        PageFixture f(2);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 1000);
        f.openEditor(2000);
        WaveformModel &analyzer = f.page->editor().waveformAnalyzer();
        auto *selectAll = control(f, "cbSelectAll");
        // Each caption is changed before the click, so the step taken shows whether it follows the
        // selection or the caption. The page then sets the caption to match the new state.
        selectAll->setText(QStringLiteral("Select Everything"));
        selectAll->click();
        QCOMPARE(analyzer.getSelection().available, 1);
        QCOMPARE(selectAll->text(), QStringLiteral("De-Select All"));
        selectAll->setText(QStringLiteral("Select All"));
        selectAll->click();
        // The caption was set back to Select All while everything was selected, yet the click
        // still deselects.
        QCOMPARE(analyzer.getSelection().available, 0);
        QCOMPARE(selectAll->text(), QStringLiteral("Select All"));

        auto *comments = control(f, "cbEditorComments");
        // The comments box opens on a click under a "Close" caption and closes under an "Open"
        // one, so only the page's own state decides.
        comments->setText(QStringLiteral("Close Comments"));
        comments->click();
        QVERIFY(!orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_7")->isHidden());
        comments->setText(QStringLiteral("Open Comments"));
        comments->click();
        QVERIFY(orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_7")->isHidden());
    }

    // The editor page's script cell takes the cells' text alignment with the grid.
    void theScriptCellFollowsTheTextAlignment()
    {
        PageFixture f(2);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 1000);
        f.openEditor(2000);
        auto *cell = orv::test::control<orv::widgets::RichCell>(&*f.window, "txbContent_7");
        QVERIFY(!cell->toPlainText().isEmpty());
        // For each choice, Populate_Cells reloads the line, so the cell's first block takes the
        // new alignment. The mask drops any vertical flags before comparing.
        for (const auto &[choice, alignment] : {std::pair{"Right", Qt::AlignRight}, std::pair{"Left", Qt::AlignLeft}}) {
            control<QComboBox>(f, "cbxTextAlignment")->setCurrentText(QString::fromLatin1(choice));
            QString line = f.currentLine();
            f.window->Populate_Cells(line);
            QCOMPARE(cell->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment);
        }
    }

    void transportPlaysAndEndsOnce()
    {
        PageFixture f(1);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 1000);
        f.openEditor(2000);
        PlayerBank &players = f.page->players();
        QSignalSpy stopped(&players, &PlayerBank::SoundStopped);
        QSignalSpy done(&players, &PlayerBank::SoundDone);
        auto *position = control<QLineEdit>(f, "txbEditorPosition");

        // 1000 to 1300 is 300 ms in the take's 0.5 half; a selection not starting at 0 also
        // enables Location play below.
        f.page->editor().waveformAnalyzer().setSelection(1, 1000, 1300);
        control(f, "cbEditorSelectionPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!control(f, "cbEditorStopPlay")->isHidden(), orv::test::kEventDeadlineMs);
        // During playback the editing frame is disabled, and the Stop button shows.
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->findChild<QWidget *>("frEdit")->testAttribute(Qt::WA_Disabled));
        QTRY_VERIFY_WITH_TIMEOUT(done.size() == 1, orv::test::kEventDeadlineMs);
        // Waiting for the queued steps lets any late second end signal arrive, so exactly one
        // SoundDone and no SoundStopped prove a single end.
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(done.size(), 1);
        QCOMPARE(stopped.size(), 0);
        QVERIFY(control(f, "cbEditorStopPlay")->isHidden());
        QVERIFY(!control(f, "cbEditorSelectionPlay")->testAttribute(Qt::WA_Disabled));
        QVERIFY(!control(f, "cbEditorLocationPlay")->testAttribute(Qt::WA_Disabled));
        // At the natural end, the position box goes back to 00:00.000.
        QCOMPARE(position->text(), QStringLiteral("00:00.000"));

        // Both play modes are stopped by the user, so each must give one SoundStopped and no
        // SoundDone, must reset the position and hide its line, and must hand focus back to the
        // button that started it.
        for (const char *play : {"cbEditorLocationPlay", "cbEditorStartPlay"}) {
            stopped.clear();
            done.clear();
            control(f, play)->click();
            QTRY_VERIFY_WITH_TIMEOUT(position->text() != QLatin1String("00:00.000"), orv::test::kEventDeadlineMs);
            QVERIFY(f.page->editor().waveformAnalyzer().positionLineShown());
            control(f, "cbEditorStopPlay")->click();
            QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, orv::test::kEventDeadlineMs);
            QVERIFY(orv::test::waitForQueuedSteps());
            QCOMPARE(stopped.size(), 1);
            QCOMPARE(done.size(), 0);
            QCOMPARE(position->text(), QStringLiteral("00:00.000"));
            QVERIFY(!f.page->editor().waveformAnalyzer().positionLineShown());
            QVERIFY2(f.window->focusWidget() == control(f, play), play);
        }
    }

    void recordingAppendsAndInserts()
    {
        PageFixture f(1);
        // A 1000 ms take of 0.25 only: any 0.0 read later is recorded sound from the test server's
        // silent input.
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 0);
        f.openEditor(1000);

        control<QRadioButton>(f, "opAppend")->setChecked(true);
        f.record(400);
        // At least 1400 ms are expected, but the wait accepts anything over 1200 while the merged
        // sound reaches the editor.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->editor().getDuration() > 1200, orv::test::kEventDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(saveEnabled(f), orv::test::kEventDeadlineMs);
        const qint64 appended = f.page->editor().getDuration();
        SoundPtr sound = f.page->editor().currentSound();
        QCOMPARE(levelAt(*sound, 900), 0.25f);
        // 50 ms before the end lies inside the appended recording.
        QCOMPARE(levelAt(*sound, appended - 50), 0.0f);

        // Insert at the cursor: the original continues after the inserted silence.
        f.page->editor().waveformAnalyzer().setSelection(1, 500, 500);
        control<QRadioButton>(f, "opInsert")->setChecked(true);
        f.record(300);
        QTRY_VERIFY_WITH_TIMEOUT(f.page->editor().getDuration() > appended + 150, orv::test::kEventDeadlineMs);
        // The inserted length is the growth since the append. For example, 1420 growing to 1730
        // gives 310, so 655 ms is silence and 910 ms is the original again.
        const qint64 inserted = f.page->editor().getDuration() - appended;
        sound = f.page->editor().currentSound();
        QCOMPARE(levelAt(*sound, 450), 0.25f);
        QCOMPARE(levelAt(*sound, 500 + inserted / 2), 0.0f);
        QCOMPARE(levelAt(*sound, 500 + inserted + 100), 0.25f);
        // After the stop the page shows Record again and hides Stop.
        QVERIFY(f.idle());
    }

    // A Stop on the page returns at once while the take is put together on its worker;
    // the editor, its waveform and the save get the merged take once it is there.
    void aStopOnThePageWaitsForNoTake()
    {
        PageFixture f(1);
        const QString take = f.take(QStringLiteral("Line_00001"));
        writeTwoLevelTake(take, 1000, 0);
        f.openEditor(1000);
        control<QRadioButton>(f, "opAppend")->setChecked(true);
        f.startRecording();
        f.waitRecorded(400);
        {
            // While hold exists, the take's assembly is held back. The checks below show that Stop
            // returned, the page went idle and the event loop kept turning, with the merged sound
            // not yet ready.
            orv::test::HeldAssembly hold;
            control(f, "cbStopRecord")->click();
            QVERIFY(hold.turnsWhileHeld());
            QVERIFY(f.idle());
            QVERIFY(!f.page->recorder().heldSound().ready());
            // The recorder's count already covers the 1000 ms original plus the 400 ms waited for,
            // though the editor still shows 1000.
            QVERIFY(f.page->recorder().getDuration() >= 1400);
            QCOMPARE(f.page->editor().getDuration(), 1000);
            hold.release();
        }
        // Once released, the editor takes the recorder's length and exactly its samples.
        QTRY_COMPARE_WITH_TIMEOUT(f.page->editor().getDuration(), f.page->recorder().getDuration(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(saveEnabled(f), kDeadlineMs);
        const SoundPtr sound = f.page->editor().currentSound();
        QVERIFY(sound->samples == f.page->recorder().currentSound()->samples);
        QCOMPARE(levelAt(*sound, 900), 0.25f);
        QCOMPARE(levelAt(*sound, f.page->editor().getDuration() - 50), 0.0f);

        control(f, "cbEditorSave")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!saveEnabled(f), kDeadlineMs);
        const auto saved = readSoundFile(take.toStdString());
        QVERIFY(saved.ok());
        // The saved file matches the merged sound frame for frame.
        QCOMPARE(saved->frames(), sound->frames());
        QCOMPARE(levelAt(*saved, 900), 0.25f);
    }

    void closeAsksWhileAnEditIsUnsaved()
    {
        PageFixture f(1);
        const QString take = f.take(QStringLiteral("Line_00001"));
        writeTwoLevelTake(take, 1000, 1000);
        f.openEditor(2000);
        // Deleting the first second leaves the 0.5 half, 1000 ms long.
        edit(f, "cbDeleteSelection", 0, 1000, 1000);

        orv::test::ModalAnswerer answers;
        // Cancel leaves the page open and keeps the edit.
        answers.queue(QDialogButtonBox::Cancel);
        control(f, "cbEditorClose")->click();
        QCOMPARE(answers.seen().size(), size_t(1));
        QCOMPARE(answers.seen()[0].title, QStringLiteral("Edit Not Saved!"));
        QCOMPARE(answers.seen()[0].text, QStringLiteral("Do you want to Save before Closing?"));
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QVERIFY(f.page->hasUnsavedEdit());

        // No closes the page without saving: the file keeps its 2000 ms, no back-up is made, and
        // the session returns to NoTake.
        answers.queue(QDialogButtonBox::No);
        control(f, "cbEditorClose")->click();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frRecorder")->isHidden());
        QVERIFY(!f.page->hasUnsavedEdit());
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Recording Mode - Script: ")));
        QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
        QCOMPARE(readSoundFile(take.toStdString())->durationMs(), 2000);
        QVERIFY(f.backUps().isEmpty());

        f.openEditor(2000);
        edit(f, "cbDeleteSelection", 0, 500, 1500);
        // Yes closes at once, and the save completes later, hence the wait for a 1500 ms file. The
        // three boxes are one question per close.
        answers.queue(QDialogButtonBox::Yes);
        control(f, "cbEditorClose")->click();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(readSoundFile(take.toStdString()).ok()
                                     && readSoundFile(take.toStdString())->durationMs() == 1500, orv::test::kEventDeadlineMs);
        QCOMPARE(answers.seen().size(), size_t(3));
    }

    void nextAndPreviousOfferToSaveAndLoadTheNewLine()
    {
        PageFixture f(3);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 0);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00002")), 600, 0);
        f.openEditor(1000);
        edit(f, "cbDeleteSelection", 0, 400, 600);

        orv::test::ModalAnswerer answers;
        answers.queue(QDialogButtonBox::Cancel);
        control(f, "cbEditorNext")->click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        QVERIFY(saveEnabled(f));

        answers.queue(QDialogButtonBox::No);
        control(f, "cbEditorNext")->click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbFileName_7")->text(), QStringLiteral("Line_00002"));
        QVERIFY(!saveEnabled(f));
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->editor().currentSound()->empty()
                    && levelAt(*f.page->editor().currentSound(), 0) == 0.25f
                    && orv::test::control<QLineEdit>(&*f.window, "txbDuration_7")->text() == SoundEditor::formatTime(600), orv::test::kEventDeadlineMs);
        QCOMPARE(readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString())->durationMs(), 1000);

        // Onto the last line, which has no take: both messages, and back to line 2.
        control(f, "cbEditorNext")->click();
        // No unsaved edit means no question here. The two new boxes follow the two earlier
        // questions at indices 0 and 1.
        QCOMPARE(answers.titles().size(), 4);
        QCOMPARE(answers.seen()[2].text, QStringLiteral("Bottom of Script!"));
        QCOMPARE(answers.seen()[3].text, QStringLiteral("Next file has not been recorded yet!"));
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbFileName_7")->text(), QStringLiteral("Line_00002"));

        control(f, "cbEditorPrevious")->click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        QCOMPARE(answers.seen().back().text, QStringLiteral("Top of Script!"));
        QTRY_COMPARE_WITH_TIMEOUT(orv::test::control<QLineEdit>(&*f.window, "txbDuration_7")->text(), SoundEditor::formatTime(1000), orv::test::kEventDeadlineMs);
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
    }

    // A line chosen elsewhere while the editor page holds an unsaved edit (the script
    // viewer, an alternate): the page asks first; Cancel stays on the page and the line,
    // No leaves both with the take as it was.
    void aLineChosenElsewhereAsksBeforeTheEditorIsLeft()
    {
        PageFixture f(3);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 0);
        f.openEditor(1000);
        edit(f, "cbDeleteSelection", 0, 400, 600);

        orv::test::ModalAnswerer answers;
        answers.queue(QDialogButtonBox::Cancel);
        QString chosen = QStringLiteral("Line_00003");
        // Locate_File goes through the same question as the page's own steps.
        f.window->Locate_File(chosen);
        QCOMPARE(answers.seen().size(), size_t(1));
        QCOMPARE(answers.seen()[0].text, QStringLiteral("Do you want to Save before loading the next file?"));
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QVERIFY(f.page->hasUnsavedEdit());

        answers.queue(QDialogButtonBox::No);
        f.window->Locate_File(chosen);
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbFileName_7")->text(), QStringLiteral("Line_00003"));
        QCOMPARE(readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString())->durationMs(), 1000);
        QCOMPARE(answers.seen().size(), size_t(2));
    }

    void takeThatCannotBeLoaded()
    {
        PageFixture f(2);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 0);
        const QString broken = f.take(QStringLiteral("Line_00002"));
        QFile garbage(broken);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a sound");
        garbage.close();
        orv::test::ModalAnswerer answers;

        // Opening: the recorder page stays as it was, so its next take is still saved.
        f.window->GoBottomScript();
        orv::test::control<QRadioButton>(&*f.window, "opWAVEditor_0")->setChecked(true);
        orv::test::control<QPushButton>(&*f.window, "cbEdit")->click();
        // The reader's reason follows the path.
        const QString cannotLoad = QStringLiteral("Cannot load file ") + broken + QLatin1Char('\n');
        QVERIFY2(answers.seen().back().text.startsWith(cannotLoad), qPrintable(answers.seen().back().text));
        QVERIFY2(answers.seen().back().text.contains(QLatin1String("not a sound file this program can read")),
                 qPrintable(answers.seen().back().text));
        // The failed open leaves the editor page hidden and the session in NoTake.
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Recording Mode - Script: ")));

        // A step onto it: the previous line's sound is never saved as this line's take.
        f.window->GoTopScript();
        f.openEditor(1000);
        // The comments are opened so a note can be typed once the step has failed.
        control(f, "cbEditorComments")->click();
        control(f, "cbEditorNext")->click();
        QVERIFY(answers.seen().back().text.startsWith(cannotLoad));
        QVERIFY(answers.seen().back().text.contains(QLatin1String("not a sound file")));
        orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_7")->setPlainText(QStringLiteral("a note"));
        // The note enables Save, but the save refuses with the reader's reason. The broken file
        // keeps its bytes and no back-up is made.
        QVERIFY(saveEnabled(f));
        control(f, "cbEditorSave")->click();
        QVERIFY(answers.seen().back().text.endsWith(QLatin1String("Nothing was saved.")));
        QVERIFY(answers.seen().back().text.contains(QLatin1String("not a sound file")));
        QVERIFY(garbage.open(QIODevice::ReadOnly));
        QCOMPARE(garbage.readAll(), QByteArray("not a sound"));
        QVERIFY(f.backUps().isEmpty());
    }

    void batchResultReplacesTheSoundAsAnEdit()
    {
        PageFixture f(1);
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 1000, 0);
        f.openEditor(1000);
        int opened = 0;
        // The batch dialog is replaced by a counter, so the click only records that the page asked
        // for it.
        f.page->showBatchProcessor = [&opened](const QString &, std::function<void()>) { ++opened; };
        control(f, "cbApplyBP")->click();
        QCOMPARE(opened, 1);
        QVERIFY(f.page->session().batchResultExpected());

        const QString result = f.files.dir.filePath(QStringLiteral("result.wav"));
        // The result is 700 ms, all of it 0.5.
        writeTwoLevelTake(result, 0, 700);
        SoundEditor batchEditor;
        // loadSoundFromFile returns 0 on success, as expected here.
        QCOMPARE(batchEditor.loadSoundFromFile(result), 0);
        f.page->editor().setLoadMode(SoundEditor::Insert);
        // Even in Insert mode the batch result replaces the 1000 ms sound, so the recorder holds
        // 700 and not 1700, and the session stops expecting a result.
        QCOMPARE(f.page->editor().loadSoundFromEditor(batchEditor), 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.page->recorder().getDuration(), qint64(700), orv::test::kEventDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(saveEnabled(f), orv::test::kEventDeadlineMs);
        QVERIFY(!f.page->session().batchResultExpected());
        QCOMPARE(f.page->editor().getDuration(), qint64(700));
    }

    void outsideEditorGetsTheTakeAfterItsBackUps()
    {
        PageFixture f(1);
        const QString take = f.take(QStringLiteral("Line_00001"));
        const QString tagged = f.files.projectFolder + QStringLiteral("/TAG_Line_00001.wav");
        writeTwoLevelTake(take, 300, 0);
        // The TAG_ copy is a second take of the same line, so back-ups are expected for both.
        writeTwoLevelTake(tagged, 300, 0);

        // A program in a folder with a blank in its name, noting the argument it was given.
        QTemporaryDir tools;
        QVERIFY(QDir().mkpath(tools.filePath(QStringLiteral("my editor"))));
        const QString program = tools.filePath(QStringLiteral("my editor/edit.sh"));
        const QString noted = tools.filePath(QStringLiteral("argument.txt"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script appends its argument count and first argument, separated by "|", so
        // "1|<take>" proves a single argument even though the program's path has a blank in it.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(noted).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

        QString line = f.currentLine();
        f.window->Populate_Cells(line);
        orv::test::control<QRadioButton>(&*f.window, "opWAVEditor_2")->setChecked(true);
        orv::test::control<QLineEdit>(&*f.window, "txbWAVEditor")->setText(program);
        orv::test::control<QCheckBox>(&*f.window, "chBUWAVFile")->setChecked(true);
        // Two clicks start the editor twice and append two lines to the note.
        for (int round = 0; round < 2; ++round)
            orv::test::control<QPushButton>(&*f.window, "cbEdit")->click();

        const QString started = QStringLiteral("1|%1\n").arg(take);
        const auto noteText = [&noted] {
            QFile file(noted);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(noteText(), started + started, orv::test::kEventDeadlineMs);
        QVERIFY(f.page->session().withOutsideEditor());
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frEditor")->isHidden());
        // Two clicks, two takes each: four copies, none replacing another, originals kept.
        QCOMPARE(f.backUps().size(), 4);
        for (const QString &name : f.backUps())
            QVERIFY2(name.startsWith(QLatin1String("Line_00001_BU_")), qPrintable(name));
        QVERIFY(QFile::exists(take));
        QVERIFY(QFile::exists(tagged));

        // The outside edit's length is read again by a click on the line's duration box, once.
        for (int edited : {500, 700}) {
            writeTwoLevelTake(take, edited, 0);
            QTest::mouseClick(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3"), Qt::LeftButton);
        }
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), SoundEditor::formatTime(500));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), SoundEditor::formatTime(500));
        QVERIFY(!f.page->session().withOutsideEditor());
    }

    // An editor that cannot start says so, naming the program and why; the copies made
    // for the edit that never happened are gone again, the takes themselves untouched.
    void outsideEditorThatCannotStartSaysWhy()
    {
        PageFixture f(1);
        const QString take = f.take(QStringLiteral("Line_00001"));
        writeTwoLevelTake(take, 300, 0);
        QTemporaryDir tools;
        const QString notExecutable = tools.filePath(QStringLiteral("editor.txt"));
        QFile plain(notExecutable);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A path that does not exist and a file without execute permission; each case expects the
        // system's error text for that failure.
        const struct { QString program; const char *reason; } cases[] = {
            {tools.filePath(QStringLiteral("missing editor")), "No such file or directory"},
            {notExecutable, "Permission denied"},
        };
        for (const auto &c : cases) {
            QString line = f.currentLine();
            f.window->Populate_Cells(line);
            orv::test::control<QRadioButton>(&*f.window, "opWAVEditor_2")->setChecked(true);
            orv::test::control<QLineEdit>(&*f.window, "txbWAVEditor")->setText(c.program);
            orv::test::control<QCheckBox>(&*f.window, "chBUWAVFile")->setChecked(true);
            orv::test::ModalAnswerer answers;
            orv::test::control<QPushButton>(&*f.window, "cbEdit")->click();
            QCOMPARE(answers.seen().size(), size_t(1));
            const QString text = answers.seen()[0].text;
            QVERIFY2(text.startsWith(QStringLiteral("The editor \"%1\" could not be started: ").arg(c.program)), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String(c.reason)), qPrintable(text));
            // The copies made for the failed start are removed again, and the take itself stays.
            QCOMPARE(f.backUps().size(), 0);
            QVERIFY(QFile::exists(take));
        }
    }

    // A test recording on the setup page opened over a pending edit never becomes the
    // line's take: the editor's Save writes the edit, with the edit's length.
    void setupTestRecordingLeavesThePendingEditAlone()
    {
        PageFixture f(2);
        const QString take = f.take(QStringLiteral("Line_00001"));
        writeTwoLevelTake(take, 1000, 1000);
        f.openEditor(2000);
        edit(f, "cbDeleteSelection", 0, 500, 1500);

        // The setup page opens over the editor page, which still holds the 1500 ms edit.
        f.page->mnuSetup();
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        // A 700 ms test recording on the setup page, then Cancel on the setup data.
        f.record(700);
        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbCancelSetupData")->click();
        control(f, "cbEditorSave")->click();

        auto saved = readSoundFile(take.toStdString());
        QVERIFY(saved.ok());
        // The saved file has the edit's 1500 ms and starts in the 0.25 half, not the test
        // recording.
        QCOMPARE(saved->durationMs(), qint64(1500));
        QCOMPARE(levelAt(*saved, 100), 0.25f);
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), SoundEditor::formatTime(1500));
    }

    // Record pressed while the editor plays: the playback stops first, and its end never
    // hides the Stop of the running recording, which ends and saves into the edit.
    void recordDuringEditorPlaybackKeepsItsStop()
    {
        PageFixture f(2);
        // A 3000 ms take keeps the playback running when Record is clicked.
        writeTwoLevelTake(f.take(QStringLiteral("Line_00001")), 3000, 0);
        f.openEditor(3000);
        control(f, "cbEditorStartPlay")->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.page->players().getPlayerStatus(1), 1, orv::test::kEventDeadlineMs);

        QSignalSpy playbackStopped(&f.page->players(), &PlayerBank::SoundStopped);
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QVERIFY(f.page->recorder().isRecording());
        // The click itself stops player 1, before it returns.
        QCOMPARE(f.page->players().getPlayerStatus(1), 0);
        // The playback's end has come, and whatever the page did on it.
        QTRY_COMPARE_WITH_TIMEOUT(playbackStopped.size(), 1, test::kRecordingDeadlineMs);
        f.waitRecorded(400);
        // After the playback's end and the page's handling of it, the Stop button must still be
        // shown.
        QVERIFY2(!orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->isHidden(), "the recording can be stopped");
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->recorder().isRecording(), orv::test::kEventDeadlineMs);
        // The stopped recording goes into the edit rather than into the line's take.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->session().hasEdit(), orv::test::kEventDeadlineMs);

        // A later recording starts as usual.
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QVERIFY(f.page->recorder().isRecording());
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.page->recorder().isRecording(), orv::test::kEventDeadlineMs);
        // Both recordings went into the edit, so no Duration was stored for the line.
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), QString());
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(EditorPageTest)
#include "tst_editor_page.moc"
