// The recorder page end to end against the JACK server: a take recorded, saved with
// its back-up, Duration and progress; the automatic and review modes; a move or a
// failure during a recording.
#include "PageFixture.h"
#include "Controls.h"
#include "ModalAnswerer.h"
#include "LoopGaps.h"
#include "QueuedSteps.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QFileInfo>
#include <QRadioButton>
#include <QSignalSpy>
#include <QThreadPool>

using namespace orv::audio;
using orv::audio::test::PageFixture;

class RecorderPageTest : public QObject {
    Q_OBJECT
    // A script of `lines` lines in the settings, its first line current; a fresh start.
    static void atFirstLineOf(orv::studio::test::StudioFixture &files, int lines)
    {
        orv::shell::setLogFolder(files.dir.path());
        files.setScript(orv::studio::test::numberedLines(lines));
        files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 's.docx', F5 = 'Line_00001' WHERE F1 = 3")
                      .arg(files.projectFolder));
    }

private slots:
    void initTestCase() { test::requireJackOrSkip(); }

    void recordStopSave()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        f.record(600);

        auto sound = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
        QVERIFY2(sound.ok(), sound.ok() ? "" : qPrintable(sound.reason()));
        QCOMPARE(sound->sampleRate, 48000);
        QCOMPARE(sound->channels, 1);
        QVERIFY2(sound->durationMs() > 400, "the new take, not the 200 ms one it replaced");
        QCOMPARE(f.backUps().size(), 1);
        QVERIFY(f.backUps()[0].startsWith(QLatin1String("Line_00001_BU_")));
        QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"BU_Takes", "Line_00001.wav"}));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text());
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), Recorder::formatTime(sound->durationMs()));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbRecordProgress")->text(), QStringLiteral("1/3"));
        QCOMPARE(orv::test::control<QProgressBar>(&*f.window, "pbRecordProgress")->value(), 1);
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "txbRecordFlag_3")->isHidden());
        QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
    }

    // A line's first take, once saved, shows its flag and can be tagged and edited at once.
    void aFirstTakeCanBeTaggedAndEditedOnceSaved()
    {
        PageFixture f(3);
        auto *tag = orv::test::control<QPushButton>(&*f.window, "cbTagFile");
        auto *edit = orv::test::control<QPushButton>(&*f.window, "cbEdit");
        QVERIFY(!tag->isEnabled());
        QVERIFY(!edit->isEnabled());
        QVERIFY(!f.line.takeExists());
        f.record(300);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.take(QStringLiteral("Line_00001"))), test::kRecordingDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(tag->isEnabled(), test::kRecordingDeadlineMs);
        QVERIFY(edit->isEnabled());
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "txbRecordFlag_3")->isHidden());
        QVERIFY(f.line.takeExists());
    }

    // The stopped take is written on a worker; a move at once after Stop waits for that
    // save instead of saving the take a second time.
    void aMoveRightAfterStopWaitsForTheSaveOnTheWorker()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::ModalAnswerer answers;
        // Right after the page has started the save on the worker, in the same event.
        bool moved = false;
        connect(&f.page->recorder(), &Recorder::RecordingStopped, this, [&] {
            f.window->GoBottomScript();
            moved = f.page->session().state() == orv::take::TakeState::NoTake;
        });
        QSignalSpy saved(&f.page->session(), &orv::take::TakeSession::saved);
        f.startRecording();
        f.waitRecorded(400);
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        QTRY_VERIFY(moved);
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        // The save the move waited for has ended, and whatever the page queued after it has run.
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(f.backUps().size(), 1);
        auto sound = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
        QVERIFY(sound.ok());
        QVERIFY2(sound->durationMs() > 300, "the new take, not the 200 ms one it replaced");
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), Recorder::formatTime(sound->durationMs()));
        QVERIFY(answers.seen().empty());
    }

    // A tagged line's new take goes where the tag option puts tagged takes.
    void aTaggedLineIsRecordedUnderTheNameItsTagOptionGives()
    {
        for (const bool byRenaming : {false, true}) {
            PageFixture f(2);
            orv::test::control<QRadioButton>(&*f.window, byRenaming ? "opTagWAVFile_1" : "opTagWAVFile_0")
                ->setChecked(true);
            f.writeTake(QStringLiteral("Line_00001"));
            QString line = f.currentLine();
            f.window->Populate_Cells(line);
            orv::test::control<QPushButton>(&*f.window, "cbTagFile")->click();
            QVERIFY(f.line.tagged());
            f.record(600);
            const QString tagged = f.files.projectFolder + QStringLiteral("/TAG_Line_00001.wav");
            const QString saved = byRenaming ? tagged : f.take(QStringLiteral("Line_00001"));
            auto sound = readSoundFile(saved.toStdString());
            QVERIFY2(sound.ok(), qPrintable(saved));
            QVERIFY2(sound->durationMs() > 400, "the new take, not the 200 ms one");
            QCOMPARE(QFileInfo::exists(byRenaming ? f.take(QStringLiteral("Line_00001")) : tagged), false);
        }
    }

    void reRecordingTwiceInOneSecondKeepsBothBackUps()
    {
        PageFixture f(2);
        const QString take = f.take(QStringLiteral("Line_00001"));
        const QDateTime sameTime = QDateTime::currentDateTime();
        for (int round = 0; round < 3; ++round) {
            if (QFile::exists(take)) {
                // Both replaced takes were last written in the same second of the day.
                QFile file(take);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(sameTime, QFileDevice::FileModificationTime));
            }
            f.record(150);
        }
        const QStringList backUps = f.backUps();
        QCOMPARE(backUps.size(), 2);
        QVERIFY(backUps[0] != backUps[1]);
        QVERIFY(QFile::exists(take));
    }

    void automaticModeOverThreeLines()
    {
        PageFixture f(3);
        orv::test::control<QCheckBox>(&*f.window, "chAutoRecord")->setChecked(true);
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Auto Recording Mode - Script: ")));
        const QStringList lines = {"Line_00001", "Line_00002", "Line_00003"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.currentLine(), lines[i]);
            f.record(200);
            if (i < 2)
                QTRY_COMPARE(f.currentLine(), lines[i + 1]);
        }
        for (const QString &line : lines)
            QVERIFY2(QFile::exists(f.take(line)), qPrintable(line));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbRecordProgress")->text(), QStringLiteral("3/3"));
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbPrevious")->isHidden());
        QVERIFY(!orv::test::control<QPushButton>(&*f.window, "cbAutoReRecord")->isHidden());
    }

    // A move during an automatic recording saves the whole take to the line it was
    // recorded for and stays where the move went.
    // In automatic mode a line's take is offered neither to Play nor to Edit; back in
    // manual recording it is offered to both.
    void automaticModeOffersNoPlayOrEditOfATake()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00002"));
        auto *autoRecord = orv::test::control<QCheckBox>(&*f.window, "chAutoRecord");
        auto *play = orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay");
        auto *edit = orv::test::control<QPushButton>(&*f.window, "cbEdit");
        autoRecord->setChecked(true);
        f.window->cbNext_Click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        QVERIFY(play->isHidden());
        QVERIFY(!edit->isEnabled());

        autoRecord->setChecked(false);
        f.window->cbPrevious_Click();
        f.window->cbNext_Click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        QVERIFY(!play->isHidden());
        QVERIFY(edit->isEnabled());
    }

    void moveDuringRecordingSavesTheWholeTakeWithoutAdvancing()
    {
        PageFixture f(3);
        orv::test::control<QCheckBox>(&*f.window, "chAutoRecord")->setChecked(true);
        QSignalSpy saved(&f.page->session(), &orv::take::TakeSession::saved);
        f.startRecording();
        f.waitRecorded(500);
        f.window->GoBottomScript();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        // The advance an automatic recording's own save makes would follow the save's end.
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, test::kRecordingDeadlineMs);
        QTRY_VERIFY(f.idle());
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));

        auto sound = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
        QVERIFY(sound.ok());
        QVERIFY2(sound->durationMs() >= 400, "the take runs to the move");
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), Recorder::formatTime(sound->durationMs()));
        QVERIFY(!QFile::exists(f.take(QStringLiteral("Line_00003"))));
        QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
    }

    // Review chosen during an automatic recording saves the take and keeps the review
    // layout: no advance, no record button.
    void reviewChosenDuringAnAutomaticRecording()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::control<QCheckBox>(&*f.window, "chAutoRecord")->setChecked(true);
        QSignalSpy saved(&f.page->session(), &orv::take::TakeSession::saved);
        f.startRecording();
        f.waitRecorded(400);
        orv::test::control<QRadioButton>(&*f.window, "opRecordReview_1")->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        QCOMPARE(f.backUps().size(), 1);
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->isHidden());
        QVERIFY(!orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden());
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Reviewing Mode - Script: ")));
    }

    void failedRecordingIsNeverSavedOnTheNextMove()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::ModalAnswerer answers;
        f.startRecording();
        f.waitRecorded(200);
        emit f.page->recorder().RecordingStopped(0);
        QTRY_COMPARE(answers.seen().size(), size_t(1));
        QVERIFY(answers.seen()[0].text.startsWith(QLatin1String("Recording session failed due to error ")));
        QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
        QVERIFY2(f.idle(), "the page is ready to record again");

        QSignalSpy finalized(&f.page->recorder(), &Recorder::RecordingFinalizationDone);
        f.page->recorder().stopRecording();
        f.window->GoBottomScript();
        // The recorder's last event of that stop, and whatever the page queued after it.
        QTRY_COMPARE_WITH_TIMEOUT(finalized.size(), 1, test::kRecordingDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QVERIFY(!f.page->session().savePending());
        QVERIFY(f.backUps().isEmpty());
        auto kept = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
        QVERIFY(kept.ok());
        QCOMPARE(kept->durationMs(), qint64(200));
    }

    // A FileName that would leave the project folder is refused before anything is
    // recorded, with a message naming the line; nothing is written anywhere.
    void aHostileFileNameIsNeverRecorded()
    {
        PageFixture f(2);
        f.files.sql(QStringLiteral("UPDATE Script SET FileName = '../../escape' WHERE FileName = 'Line_00001'"));
        QString current = QStringLiteral("../../escape");
        f.window->Populate_Cells(current);
        QCOMPARE(f.currentLine(), QStringLiteral("../../escape"));
        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QCOMPARE(answers.seen().size(), size_t(1));
        QVERIFY(answers.seen()[0].text.contains(QStringLiteral("\"../../escape\"")));
        QVERIFY(!f.page->recorder().isRecording());
        QVERIFY(f.idle());
        f.window->cbNext_Click();
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(!QFileInfo::exists(f.files.projectFolder + "/../../escape.wav"));
        QVERIFY(!QFileInfo::exists(f.files.projectFolder + "/BU_Takes"));
    }

    void reviewModeOverThreeTakes()
    {
        PageFixture f(3);
        for (const char *line : {"Line_00001", "Line_00002", "Line_00003"})
            f.writeTake(QString::fromLatin1(line), 150);
        QString current = f.currentLine();
        f.window->Populate_Cells(current);
        orv::test::control<QSlider>(&*f.window, "sdrAutoDelay")->setValue(0);
        orv::test::control<QSlider>(&*f.window, "sdrPlayTempo")->setValue(50);
        QStringList played;
        connect(&f.page->players(), &PlayerBank::SoundPlaying, this, [&] { played << f.currentLine(); });

        orv::test::control<QRadioButton>(&*f.window, "opRecordReview_1")->setChecked(true);
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Reviewing Mode - Script: ")));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbReviewProgress")->text(), QStringLiteral("1/3"));
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(played.size() == 3 && !orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->isHidden(), 10000);
        QCOMPARE(played, QStringList({"Line_00001", "Line_00002", "Line_00003"}));
        QVERIFY2(orv::test::control<QRadioButton>(&*f.window, "opRecordReview_0")->isChecked(), "the last line ends the review");
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Recording Mode - Script: ")));
    }

    // The delivered settings review the takes at their own speed.
    void reviewPlaysAtTheDeliveredTempo()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"), 150);
        orv::test::control<QRadioButton>(&*f.window, "opRecordReview_1")->setChecked(true);
        QVERIFY(f.window->windowTitle().startsWith(QLatin1String("Reviewing Mode - Script: ")));
        QCOMPARE(orv::test::control<QSlider>(&*f.window, "sdrPlayTempo")->value(), 0);
        auto *tempo = f.window->findChild<QLabel *>(QStringLiteral("lbPlayTempo"));
        QVERIFY(tempo && !tempo->isHidden());
        QCOMPARE(tempo->text(), QStringLiteral("Play Tempo (+0 %)"));
    }

    void playbackOfTheTakeWithPauseResumeAndStop()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"), 3000);
        QString current = f.currentLine();
        f.window->Populate_Cells(current);
        auto *w = f.window.get();
        orv::test::control<QPushButton>(&*w, "cbRecorderStartPlay")->click();
        QVERIFY(!orv::test::control<QFrame>(&*w, "frVUMeterPlayer")->isHidden() && orv::test::control<QFrame>(&*w, "frVUMeterRecorder")->isHidden());
        // The take is read on a worker: it plays once it has arrived.
        QTRY_VERIFY(!orv::test::control<QPushButton>(&*w, "cbRecorderStopPlay")->isHidden() && orv::test::control<QPushButton>(&*w, "cbRecorderStartPlay")->isHidden());
        QVERIFY(!orv::test::control<QPushButton>(&*w, "cbNext")->isEnabled());
        QTRY_VERIFY(orv::test::control<QLineEdit>(&*w, "txbRecPosition")->text() != QLatin1String("00:00.000"));

        orv::test::control<QPushButton>(&*w, "cbRecorderPausePlay")->click();
        QVERIFY(orv::test::control<QPushButton>(&*w, "cbRecorderPausePlay")->isHidden() && !orv::test::control<QPushButton>(&*w, "cbRecorderResumePlay")->isHidden());
        QCOMPARE(f.page->players().getPlayerStatus(0), 2);
        orv::test::control<QPushButton>(&*w, "cbRecorderResumePlay")->click();
        QCOMPARE(f.page->players().getPlayerStatus(0), 1);

        // Holding the mouse on the file name shows its whole text over the meters;
        // letting go brings back the player's meter alone.
        QTest::mousePress(orv::test::control<QLineEdit>(&*w, "txbFileName_3"), Qt::LeftButton);
        QVERIFY(orv::test::control<QFrame>(&*w, "frVUMeterPlayer")->isHidden() && !orv::test::control<QLineEdit>(&*w, "txbFileNameExtended")->isHidden());
        QTest::mouseRelease(orv::test::control<QLineEdit>(&*w, "txbFileName_3"), Qt::LeftButton);
        QVERIFY(!orv::test::control<QFrame>(&*w, "frVUMeterPlayer")->isHidden() && orv::test::control<QFrame>(&*w, "frVUMeterRecorder")->isHidden());

        orv::test::control<QPushButton>(&*w, "cbRecorderStopPlay")->click();
        QTRY_COMPARE(orv::test::control<QLineEdit>(&*w, "txbRecPosition")->text(), QStringLiteral("00:00.000"));
        QVERIFY(!orv::test::control<QPushButton>(&*w, "cbRecorderStartPlay")->isHidden() && orv::test::control<QPushButton>(&*w, "cbRecorderStopPlay")->isHidden());
        QVERIFY(orv::test::control<QPushButton>(&*w, "cbNext")->isEnabled());
    }

    // A take the player cannot read: the message gives the path and the reader's reason.
    void playingATakeThatCannotBeLoaded()
    {
        PageFixture f(2);
        const QString broken = f.take(QStringLiteral("Line_00001"));
        QFile garbage(broken);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a sound");
        garbage.close();
        QString current = f.currentLine();
        f.window->Populate_Cells(current);
        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        QTRY_VERIFY(!answers.seen().empty());
        const QString text = answers.seen().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Cannot load file ") + broken + QLatin1Char('\n')), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("not a sound file this program can read")), qPrintable(text));
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->click();
    }

    // The take is read while the window keeps turning: a move to another line before it
    // has arrived means it is never played, and the new line's buttons stay idle.
    void aTakeStillLoadingIsNotPlayedAfterAMove()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"), 3000);
        QString current = f.currentLine();
        f.window->Populate_Cells(current);
        int started = 0;
        connect(&f.page->players(), &PlayerBank::SoundPlaying, this, [&] { ++started; });
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        orv::test::control<QPushButton>(&*f.window, "cbNext")->click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        // The take has been read on the worker and has arrived.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(test::kRecordingDeadlineMs));
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(started, 0);
        QVERIFY(f.page->players().getPlayerStatus(0) != 1);
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->isHidden());
        QVERIFY(orv::test::control<QPushButton>(&*f.window, "cbNext")->isEnabled());
    }

    void reviewNeedsARecordedLine()
    {
        PageFixture f(2);
        orv::test::ModalAnswerer answers;
        orv::test::control<QRadioButton>(&*f.window, "opRecordReview_1")->setChecked(true);
        QCOMPARE(answers.titles(), QStringList({"Orvane"}));
        QCOMPARE(answers.seen()[0].text, QStringLiteral("Need to start Review at an already recorded file!"));
        QVERIFY(orv::test::control<QRadioButton>(&*f.window, "opRecordReview_0")->isChecked());
    }

    void progressBarShiftClickFindsTheFirstLineWithoutATake()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        QTest::mouseClick(orv::test::control<QProgressBar>(&*f.window, "pbRecordProgress"), Qt::LeftButton);
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
        QTest::mouseClick(orv::test::control<QProgressBar>(&*f.window, "pbRecordProgress"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
    }

    // The program's start-up shows the current line before the sound devices are listed;
    // once they are, the window shows what a load that waited for them shows: the same
    // lists and choices, the audio-setup warning, the caption.
    void aLoadThatListsTheDevicesLaterEndsAsOneThatWaited()
    {
        using Listing = orv::studio::frmMain::DeviceListing;
        orv::studio::test::StudioFixture files;
        atFirstLineOf(files, 3);
        auto seen = [](orv::studio::frmMain &window) {
            QStringList shown;
            for (const char *name : {"cbxInputDevices", "cbxInputChannels", "cbxOutputDevices", "cbxOutputChannels"}) {
                auto *list = orv::test::control<QComboBox>(&window, name);
                QStringList entries;
                for (int i = 0; i < list->count(); ++i)
                    entries << list->itemText(i);
                shown << QString::fromLatin1(name) + ": " + entries.join('|') + " -> " + list->currentText();
            }
            shown << "setup needed: " + QString(orv::test::control<QWidget>(&window, "frAudioSetupNeeded")->isHidden() ? "no" : "yes");
            shown << "matched: " + QString::number(window.devicesMatchedCount());
            shown << "line: " + orv::test::control<QLineEdit>(&window, "txbFileName_3")->text();
            shown << "caption: " + window.windowTitle();
            return shown;
        };
        QStringList waited;
        {
            orv::session::LineSession current;
            RecorderPage page(files.db, current, 1.0);
            orv::studio::frmMain window(files.db, current, page, 1.0);
            window.Form_Load(Listing::Wait);
            waited = seen(window);
            window.Form_Unload();
        }
        QVERIFY2(waited.filter("cbxOutputDevices: [").size() == 1, qPrintable(waited.join('\n')));

        orv::session::LineSession current;
        RecorderPage page(files.db, current, 1.0);
        orv::studio::frmMain window(files.db, current, page, 1.0);
        window.Form_Load(Listing::Later);
        QCOMPARE(orv::test::control<QLineEdit>(&window, "txbFileName_3")->text(), QStringLiteral("Line_00001"));
        QCOMPARE(orv::test::control<QComboBox>(&window, "cbxOutputDevices")->count(), 0);
        QVERIFY(orv::test::control<QWidget>(&window, "frAudioSetupNeeded")->isHidden());
        QTRY_COMPARE(seen(window), waited);
        window.Form_Unload();
    }

    // In the moment after the window shows and before the device listing has ended, the
    // lists are empty and the buttons not yet wired: a press there waits for the listing
    // and then acts. Record records on the stored devices; the device list opens filled.
    void aClickBeforeTheListingEndsActsOnceTheDevicesAreListed_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Record") << "cbStartRecord";
        QTest::newRow("input device list") << "cbxInputDevices";
    }
    void aClickBeforeTheListingEndsActsOnceTheDevicesAreListed()
    {
        QFETCH(QString, control);
        using Listing = orv::studio::frmMain::DeviceListing;
        orv::studio::test::StudioFixture files;
        atFirstLineOf(files, 2);
        // The JACK server's devices and first channels are the stored ones, 48 kHz 16-bit mono.
        QStringList stored;
        {
            orv::session::LineSession current;
            RecorderPage page(files.db, current, 1.0);
            orv::studio::frmMain window(files.db, current, page, 1.0);
            window.Form_Load(Listing::Wait);
            for (const char *name : {"cbxInputDevices", "cbxInputChannels", "cbxOutputDevices", "cbxOutputChannels"}) {
                auto *list = orv::test::control<QComboBox>(&window, name);
                const int jack = list->findText(QStringLiteral("[ASIO] "), Qt::MatchStartsWith);
                stored << list->itemText(QByteArray(name).endsWith("Devices") ? jack : 0);
            }
            window.Form_Unload();
        }
        QVERIFY2(stored[0].startsWith("[ASIO] ") && stored[2].startsWith("[ASIO] "), qPrintable(stored.join('|')));
        files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = '%2', F8 = '%3', F9 = '%4', F5 = '5', F6 = '1', "
                                 "F7 = '0' WHERE F1 = 2")
                      .arg(stored[0], stored[1], stored[2], stored[3]));

        orv::session::LineSession current;
        RecorderPage page(files.db, current, 1.0);
        orv::studio::frmMain window(files.db, current, page, 1.0);
        window.resize(1000, 700);
        window.Form_Load(Listing::Later);
        window.show();
        auto *list = orv::test::control<QComboBox>(&window, "cbxInputDevices");
        QCOMPARE(list->count(), 0); // the listing has not ended yet
        if (control == "cbxInputDevices") {
            page.mnuSetup(); // the device lists are on the set-up page
            QVERIFY(list->isVisible());
            QCOMPARE(list->count(), 0);
        }
        QTest::mouseClick(orv::test::control<QWidget>(&window, qPrintable(control)), Qt::LeftButton);
        if (control == "cbxInputDevices") {
            QVERIFY(list->view()->isVisible());
            QCOMPARE(list->currentText(), stored[0]);
            list->hidePopup();
        } else {
            auto *stop = orv::test::control<QPushButton>(&window, "cbStopRecord");
            QVERIFY2(!stop->isHidden(), "the click on Record started a recording");
            test::waitRecorded(page.recorder(), 300);
            stop->click();
            const QString take = files.projectFolder + QStringLiteral("/Line_00001.wav");
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(take) && stop->isHidden(), test::kRecordingDeadlineMs);
            auto sound = readSoundFile(take.toStdString());
            QVERIFY(sound.ok());
            QVERIFY2(sound->durationMs() > 200, "the take recorded on the stored devices");
        }
        window.Form_Unload();
    }

    // Figures through the whole page, beside bench/audio's figures of the controls: the
    // start latency, stop-to-saved for a 30 s take and the longest gap between ticks of
    // the UI thread while it recorded. Half a minute long, so it runs only when asked.
    // The page's figures through the real window: the UI thread's longest stall at the
    // start, during and at the stop of a 30 s recording and of its playback, beside an
    // idle thread's in the same process (what the machine's scheduler alone costs).
    void thirtySecondTakeFigures()
    {
        if (qEnvironmentVariableIsEmpty("ORV_PAGE_FIGURES"))
            QSKIP("set ORV_PAGE_FIGURES=1 to take the page's figures");
        PageFixture f(1);
        QThread idleThread;
        test::LoopGaps idle(&idleThread);
        test::LoopGaps ui;
        QElapsedTimer clock;
        qint64 savedAt = -1;
        connect(&f.page->session(), &orv::take::TakeSession::saved, this, [&] { savedAt = clock.elapsed(); });
        qint64 stoppedAt = -1;
        connect(&f.page->recorder(), &Recorder::RecordingStopped, this, [&] { stoppedAt = clock.elapsed(); });
        bool playing = false;
        connect(&f.page->players(), &PlayerBank::SoundPlaying, this, [&] { playing = true; });
        QTest::qWait(300);

        clock.start();
        ui.setPhase("record start");
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QTest::qWait(300);
        ui.setPhase("recording");
        f.waitRecorded(30000);
        const qint64 stopClicked = clock.elapsed();
        ui.setPhase("record stop");
        QVERIFY2(ui.longest()["recording"].wallUs < 1000000, "the UI thread kept running during the recording");
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        const qint64 stopReturned = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(savedAt >= 0, test::kRecordingDeadlineMs);
        qInfo("stop call %lld ms, stopped event after %lld ms", stopReturned - stopClicked, stoppedAt - stopClicked);
        qInfo("stop to saved (take on disk, Duration stored): %lld ms", savedAt - stopClicked);

        // Only the program's own work on the UI thread counts for a phase: the test reads
        // the take only once every phase is measured.
        ui.setPhase("play start");
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(playing, test::kRecordingDeadlineMs);
        QTest::qWait(300);
        ui.setPhase("playing");
        QTest::qWait(10000);
        ui.setPhase("play stop");
        orv::test::control<QPushButton>(&*f.window, "cbRecorderStopPlay")->click();
        QTest::qWait(300);
        const std::map<std::string, test::LoopGaps::Gap> gaps = ui.longest();
        ui.setPhase("after");

        for (const auto &[phase, gap] : gaps)
            qInfo("longest gap of the UI thread, %-12s %6.1f ms (its own work %5.1f ms)", phase.c_str(),
                  gap.wallUs / 1000.0, gap.cpuUs / 1000.0);
        const test::LoopGaps::Gap peer = idle.longestOverall();
        qInfo("peer: longest gap of an idle thread in the same process  %6.1f ms (its own work %5.1f ms)",
              peer.wallUs / 1000.0, peer.cpuUs / 1000.0);

        const qint64 readStartedUs = test::LoopGaps::threadCpuUs();
        auto sound = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
        const qint64 readUs = test::LoopGaps::threadCpuUs() - readStartedUs;
        QVERIFY(sound.ok());
        qInfo("record button to first captured sample: about %lld ms (wall time %lld ms, take %lld ms)",
              stopClicked - sound->durationMs(), stopClicked, qint64(sound->durationMs()));
        qInfo("reading the take on one thread: %5.1f ms of its work", readUs / 1000.0);
        // The take is read away from the UI thread: the play start's work there is less
        // than reading it would be.
        QVERIFY2(gaps.at("play start").cpuUs < readUs, "the play start read the take on the UI thread");
    }
};

QTEST_MAIN(RecorderPageTest)
#include "tst_recorder_page.moc"
