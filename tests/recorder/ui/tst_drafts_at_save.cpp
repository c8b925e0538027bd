// The first save into a project folder the start did not look at deals with the drafts
// a cut-off save left there and names what it put in place in the same box as the
// start, after the save's own outcome: through the real recorder page on the JACK
// server, a project folder switched to one that holds a whole newer draft.
#include "PageFixture.h"
#include "EventDeadline.h"
#include "Controls.h"
#include "ModalAnswerer.h"
#include "QueuedSteps.h"
#include "recorder/core/TakeDrafts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray toneBytes(const QString &scratch, int ms)
{
    const QString path = scratch + "/tone.wav";
    Sound sound{48000, 1, std::vector<float>(size_t(48 * ms), 0.5f)};
    if (!writeWavFile(path.toStdString(), sound, WavSpec{}).ok())
        qFatal("cannot write a tone");
    const QByteArray bytes = bytesOf(path);
    QFile::remove(path);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &written)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
           && file.setFileTime(written, QFileDevice::FileModificationTime);
}

// The project folder switches, as an import into another folder does; line 1 shows.
void switchProjectFolder(PageFixture &f, const QString &folder)
{
    f.line.moveProjectFolder(folder);
    f.files.sql(QStringLiteral("UPDATE Admin SET F3 = '%1' WHERE F1 = 3").arg(folder));
    QString first = QStringLiteral("Line_00001");
    f.window->Populate_Cells(first);
}

} // namespace

class DraftsAtSaveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::requireJackOrSkip(); }

    void theFirstSaveIntoAFolderNamesTheTakeItPutInPlace()
    {
        const struct {
            const char *what;
            bool saveRefused; // the line's own take cannot be saved there
            bool moveAtStop;  // a move right after Stop waits for the save on the worker
            QStringList boxes;
        } cases[] = {
            {"the save succeeds", false, false, {"Takes Recovered"}},
            {"the save is refused", true, false, {"Take Not Saved!", "Takes Recovered"}},
            {"a move waits for the save", false, true, {"Takes Recovered"}},
        };
        for (const auto &c : cases) {
            qInfo("case: %s", c.what);
            PageFixture f(2);
            const QString other = f.files.dir.path() + "/other";
            QVERIFY(QDir().mkpath(other));
            const QByteArray earlier = toneBytes(f.files.dir.path(), 200);
            const QByteArray newer = toneBytes(f.files.dir.path(), 1500);
            const QDateTime now = QDateTime::currentDateTime();
            QVERIFY(writeFile(other + "/Line_00002.wav", earlier, now.addDays(-1)));
            QVERIFY(writeFile(other + "/.Line_00002.wav.part-a1B2c3d4", newer, now.addSecs(-60)));
            if (c.saveRefused)
                QVERIFY(QDir().mkpath(other + "/Line_00001.wav")); // no file can be kept or replaced there
            f.files.sql("UPDATE Script SET Duration = '00:00.200'");

            switchProjectFolder(f, other);

            orv::test::ModalAnswerer answers;
            QMetaObject::Connection move;
            if (c.moveAtStop)
                move = connect(&f.page->recorder(), &Recorder::RecordingStopped, this, [&] { f.window->GoBottomScript(); });
            f.record(400);
            disconnect(move);
            QCOMPARE(f.currentLine(), QString(c.moveAtStop ? "Line_00002" : "Line_00001"));
            QTRY_COMPARE_WITH_TIMEOUT(answers.titles(), c.boxes, orv::test::kEventDeadlineMs);
            const orv::take::DraftRecovery placed{{other + "/Line_00002.wav"}, {}, {}};
            QCOMPARE(answers.seen().back().text, placed.message()); // the start's text

            // The newer take in place, the earlier one kept, its Duration stored.
            QCOMPARE(bytesOf(other + "/Line_00002.wav"), newer);
            const QStringList backUps = QDir(other + "/BU_Takes").entryList(QDir::Files);
            QCOMPARE(backUps.size(), 1);
            QVERIFY(backUps[0].startsWith(QLatin1String("Line_00002_BU_")));
            QCOMPARE(bytesOf(other + "/BU_Takes/" + backUps[0]), earlier);
            QCOMPARE(f.storedDuration(QStringLiteral("Line_00002")), QStringLiteral("00:01.500"));

            // The save's own outcome is as without the draft.
            const QString duration = orv::test::control<QLineEdit>(&*f.window, "txbDuration_3")->text();
            if (c.saveRefused) {
                QVERIFY(QFileInfo(other + "/Line_00001.wav").isDir());
                QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), QStringLiteral("00:00.200"));
                QCOMPARE(f.page->session().state(), orv::take::TakeState::Recorded);
                // The waiting recording's own draft, its copy on disk, goes with it.
                QCOMPARE(QDir(other).entryList({".Line_00001.wav.part-*"}, QDir::Files | QDir::Hidden).size(), 1);
                f.page->session().discardRecording();
            } else {
                auto sound = readSoundFile((other + "/Line_00001.wav").toStdString());
                QVERIFY(sound.ok());
                QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), Recorder::formatTime(sound->durationMs()));
                QCOMPARE(f.page->session().state(), orv::take::TakeState::NoTake);
            }
            QCOMPARE(duration, f.storedDuration(f.currentLine()));
            QVERIFY(!QFileInfo::exists(f.files.projectFolder + "/BU_Takes"));
            QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({"BU_Takes", "Line_00001.wav", "Line_00002.wav"}));

            // Once a folder and run: the next save names nothing.
            const size_t boxes = answers.seen().size();
            if (!c.saveRefused && !c.moveAtStop) {
                QSignalSpy saveDone(&f.page->session(), &orv::take::TakeSession::recordingSaveDone);
                f.record(300);
                // A box would be shown as the save's end is handled.
                QTRY_COMPARE_WITH_TIMEOUT(saveDone.size(), 1, test::kRecordingDeadlineMs);
                QVERIFY(orv::test::waitForQueuedSteps());
                QCOMPARE(answers.seen().size(), boxes);
            }
        }
    }

    // The editor's save is a first save into a folder too.
    void theEditorsFirstSaveIntoAFolderNamesTheTakeItPutInPlace()
    {
        PageFixture f(2);
        const QString other = f.files.dir.path() + "/other";
        QVERIFY(QDir().mkpath(other));
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(writeFile(other + "/Line_00001.wav", toneBytes(f.files.dir.path(), 1000), now.addDays(-1)));
        const QByteArray newer = toneBytes(f.files.dir.path(), 1500);
        QVERIFY(writeFile(other + "/.Line_00002.wav.part-a1B2c3d4", newer, now.addSecs(-60)));
        switchProjectFolder(f, other);

        orv::test::control<QRadioButton>(&*f.window, "opWAVEditor_0")->setChecked(true);
        orv::test::control<QPushButton>(&*f.window, "cbEdit")->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.page->editor().getDuration(), 1000, orv::test::kEventDeadlineMs);
        f.page->editor().waveformAnalyzer().setSelection(1, 0, 400);
        orv::test::control<QPushButton>(&*f.window, "cbDeleteSelection")->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.page->recorder().getDuration(), 600, orv::test::kEventDeadlineMs);
        orv::test::ModalAnswerer answers;
        orv::test::control<QPushButton>(&*f.window, "cbEditorSave")->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.titles(), QStringList{"Takes Recovered"}, orv::test::kEventDeadlineMs);
        QCOMPARE(answers.seen().back().text, (orv::take::DraftRecovery{{other + "/Line_00002.wav"}, {}, {}}.message()));
        QCOMPARE(bytesOf(other + "/Line_00002.wav"), newer);
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00002")), QStringLiteral("00:01.500"));
        QCOMPARE(f.storedDuration(QStringLiteral("Line_00001")), QStringLiteral("00:00.600"));
        const QStringList backUps = QDir(other + "/BU_Takes").entryList(QDir::Files);
        QCOMPARE(backUps.size(), 1); // the edited take's: line 2 had none
        QVERIFY(backUps[0].startsWith(QLatin1String("Line_00001_BU_")));
        QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"BU_Takes", "Line_00001.wav", "Line_00002.wav"}));
    }
};

QTEST_MAIN(DraftsAtSaveTest)
#include "tst_drafts_at_save.moc"
