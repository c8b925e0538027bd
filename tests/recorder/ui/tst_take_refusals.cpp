// A take whose save is refused, through the recorder page against the JACK server:
// by a full disk (the line keeps its take and its Duration, also across a move) and by
// a read-only settings database (a message names the file and the cause, the typed text
// and the recording stay, and the program goes on until the database takes them), and
// a recording whose draft reaches the most a WAV file holds.
#include "PageFixture.h"
#include "EventDeadline.h"
#include "Controls.h"
#include "ModalAnswerer.h"
#include "FileSizeLimit.h"
#include "PermissionChecks.h"
#include "widgets/RichCell.h"
#include "audio/codec/WavLimit.h"
#include "recorder/core/TakeDrafts.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

qint64 takeLengthMs(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

} // namespace

class TakeRefusalsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    // The recording's progress writes its length into the Duration box; a refused save
    // shows the stored Duration again, and the move that follows stores nothing of it.
    void aFullDiskKeepsTheLinesDuration()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"), 1000);
        QVERIFY(f.files.db.updateDuration(QStringLiteral("Line_00001"), QStringLiteral("00:01.000")).ok());
        QString current = f.currentLine();
        f.window->Populate_Cells(current);
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), QStringLiteral("00:01.000"));
        orv::test::ModalAnswerer answers;
        {
            orv::test::FileSizeLimit fullDisk(4096);
            f.record(1500); // the save runs and is refused
        }
        // The disk refused the recording as it came in: said at once, while it ran on.
        QCOMPARE(answers.titles(), QStringList({"Recording Not Written!", "Take Not Saved!"}));
        QVERIFY2(answers.seen()[0].text.contains("\"Line_00001\"") && answers.seen()[0].text.contains("goes on in memory"),
                 qPrintable(answers.seen()[0].text));
        // What the disk took is kept, a whole WAV, while the recording waits.
        const QStringList kept = QDir(f.files.projectFolder).entryList({".Line_00001.wav.refused-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), qsizetype(1));
        QVERIFY(orv::take::isWholeWav(f.files.projectFolder + "/" + kept.front()));
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), QStringLiteral("00:01.000"));
        QVERIFY(f.page->session().savePending());

        // Whatever length the box shows meanwhile is no take on disk.
        emit f.page->recorder().RecordingDuration(11648);
        QCOMPARE(orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text(), QStringLiteral("00:11.648"));
        f.window->cbNext_Click();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00002"));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), QStringLiteral("00:01.000"));
        QCOMPARE(takeLengthMs(f.take(QStringLiteral("Line_00001"))), qint64(1000));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00002")), QString());
    }

    // As a user without write access to the database: the take is saved all the same,
    // with its length marked on disk, and a box says its Duration waits; every move is
    // refused with a message naming the database and why, and nothing ends the program.
    // No recording waits in memory, so leaving loses nothing; once the database is
    // writable again the next move stores the typed text and the Duration.
    void aReadOnlyDatabaseLosesNothing()
    {
        PageFixture f(3);
        f.writeTake(QStringLiteral("Line_00001"));
        QVERIFY(f.files.db.updateDuration(QStringLiteral("Line_00001"), QStringLiteral("00:00.200")).ok());
        const QByteArray database = QFile::encodeName(f.files.db.path());
        orv::test::ModalAnswerer answers;
        qint64 saved = 0;
        {
            QCOMPARE(::chmod(database.constData(), 0444), 0);
            orv::test::WithoutPermissionOverride asAUser;
            f.record(600);
            QTRY_COMPARE_WITH_TIMEOUT(answers.titles(), QStringList({"Duration Not Stored"}), orv::test::kEventDeadlineMs);
            const QString waits = answers.seen()[0].text;
            QVERIFY2(waits.contains(f.files.db.path()) && waits.contains("read-only") && waits.contains("waits"),
                     qPrintable(waits));
            QVERIFY(!f.page->session().savePending());
            QVERIFY(!f.page->waitingRecording());
            saved = takeLengthMs(f.take(QStringLiteral("Line_00001")));
            QCOMPARE(saved, f.page->recorder().getDuration()); // the new recording is the take on disk
            QCOMPARE(f.backUps().size(), 1);
            QCOMPARE(QDir(f.files.projectFolder).entryList({".Line_00001.wav.length.part-*"}, QDir::Files | QDir::Hidden).size(), 1);
            QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), QStringLiteral("00:00.200"));

            orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_3")->setPlainText(QStringLiteral("typed while read-only"));
            f.window->cbNext_Click();
            f.window->GoBottomScript();
            QCOMPARE(answers.seen().size(), size_t(3));
            for (size_t i = 1; i < 3; ++i) {
                const QString text = answers.seen()[i].text;
                QVERIFY2(text.contains(f.files.db.path()) && text.contains("is read-only"), qPrintable(text));
            }
            QCOMPARE(f.currentLine(), QStringLiteral("Line_00001"));
            QVERIFY(orv::test::control<orv::widgets::RichCell>(&*f.window, "txbComments_3")->toPlainText().contains("typed while read-only"));
        }
        QCOMPARE(::chmod(database.constData(), 0644), 0);
        f.window->GoBottomScript();
        QCOMPARE(f.currentLine(), QStringLiteral("Line_00003"));
        const auto line = f.files.db.findLine(QStringLiteral("Line_00001"));
        QVERIFY((*line)->comments.contains("typed while read-only"));
        QCOMPARE(takeLengthMs(f.take(QStringLiteral("Line_00001"))), saved);
        QCOMPARE((*line)->duration, Recorder::formatTime(saved));
        QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
                 QStringList());
        QCOMPARE(f.backUps().size(), 1);
        QCOMPARE(answers.seen().size(), size_t(3));
    }

    // A draft that reaches 4 GiB, the most a WAV file's sizes tell, is no longer written:
    // said at once in the program's words, while the recording goes on in memory, and its
    // Stop saves the take whole from there, the earlier take backed up and no draft left.
    // The draft is made to hold that much at once (the rest of its room a hole), as the
    // stream sees a draft's length: hours of recording in a moment.
    void aDraftAtTheWavLimitIsSaidAndTheTakeSavedWhole()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::ModalAnswerer answers;
        Recorder &recorder = f.page->recorder();
        f.startRecording();
        f.waitRecorded(500);
        const QStringList drafts = QDir(f.files.projectFolder).entryList({".Line_00001.wav.rec-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(drafts.size(), qsizetype(1));
        const QByteArray draft = QFile::encodeName(f.files.projectFolder + "/" + drafts.front());
        QCOMPARE(::truncate(draft.constData(), off_t(kMostRiffBytes + 8 - 1)), 0);
        QTRY_VERIFY_WITH_TIMEOUT(answers.titles().contains("Recording Not Written!"), orv::test::kEventDeadlineMs);
        QVERIFY(recorder.isRecording()); // it goes on in memory
        const QString told = answers.seen().back().text;
        QVERIFY2(told.contains("\"Line_00001\"") && told.contains("4 GiB") && told.contains("goes on in memory"), qPrintable(told));
        QVERIFY2(!told.contains("fix what") && !told.contains("free") && !told.contains("permission"), qPrintable(told));

        f.waitRecorded(recorder.getDuration() + 500);
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.idle(), orv::test::kEventDeadlineMs);
        QCOMPARE(answers.titles(), QStringList{"Recording Not Written!"});
        QCOMPARE(takeLengthMs(f.take(QStringLiteral("Line_00001"))), recorder.getDuration());
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), Recorder::formatTime(recorder.getDuration()));
        QCOMPARE(f.backUps().size(), 1);
        QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
                 QStringList());
    }

    // The setup page's save refused by a read-only database: a message naming it, the
    // page stays with what was chosen, and the program goes on.
    void aReadOnlyDatabaseRefusesTheSetupSave()
    {
        PageFixture f(2);
        f.page->mnuSetup();
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        orv::test::control<QComboBox>(&*f.window, "cbxCellWidth")->setCurrentText(QStringLiteral("80 %"));
        const QByteArray database = QFile::encodeName(f.files.db.path());
        orv::test::ModalAnswerer answers;
        {
            QCOMPARE(::chmod(database.constData(), 0444), 0);
            orv::test::WithoutPermissionOverride asAUser;
            orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        }
        QCOMPARE(::chmod(database.constData(), 0644), 0);
        QCOMPARE(answers.seen().size(), size_t(1));
        const QString text = answers.seen()[0].text;
        QVERIFY2(text.contains(f.files.db.path()) && text.contains("is read-only"), qPrintable(text));
        QVERIFY(!orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
        QCOMPARE(orv::test::control<QComboBox>(&*f.window, "cbxCellWidth")->currentText(), QStringLiteral("80 %"));
        orv::test::control<QPushButton>(&*f.window, "cbSaveSetupData")->click();
        QVERIFY(orv::test::control<QFrame>(&*f.window, "frSetup")->isHidden());
    }
};

QTEST_MAIN(TakeRefusalsTest)
#include "tst_take_refusals.moc"
