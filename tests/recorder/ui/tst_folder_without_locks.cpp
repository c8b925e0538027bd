// A project folder on a file system without file locks (preloaded: every flock fails
// as on a network mount whose lock manager is missing), through the real recorder page
// on the JACK server: each Record and Stop saves its take whole, the earlier take kept,
// no hidden draft is left, and one box a run names the folder and what it lacks.
#include "PageFixture.h"
#include "Controls.h"
#include "EventDeadline.h"
#include "ModalAnswerer.h"
#include "base/SystemFailure.h"

#include <QDir>

#include <cerrno>
#include <dlfcn.h>

using namespace orv::audio;
using orv::audio::test::PageFixture;

class FolderWithoutLocksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(::dlsym(RTLD_DEFAULT, "orv_flock_fails_with"), "the test runs with the flock that fails preloaded");
        test::requireJackOrSkip();
    }

    void eachTakeIsSavedWholeAndTheFolderIsNamedOnce()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"));
        orv::test::ModalAnswerer answers;
        for (int take = 1; take <= 2; ++take) {
            f.record(400 * take);
            const qint64 recorded = f.page->recorder().getDuration();
            QTRY_COMPARE_WITH_TIMEOUT(f.storedDuration(QStringLiteral("Line_00001")), Recorder::formatTime(recorded),
                                      orv::test::kEventDeadlineMs);
            auto sound = readSoundFile(f.take(QStringLiteral("Line_00001")).toStdString());
            QVERIFY(sound.ok());
            QCOMPARE(sound->durationMs(), recorded);
            QCOMPARE(f.backUps().size(), take);
            QCOMPARE(QDir(f.files.projectFolder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList{"Line_00001.wav"});
        }
        QCOMPARE(answers.titles(), QStringList{"No File Locks"});
        const QString told = answers.seen().front().text;
        QVERIFY2(told.contains(f.files.projectFolder) && told.contains(orv::files::systemReason(ENOLCK))
                     && told.contains("one program at a time"),
                 qPrintable(told));
    }
};

QTEST_MAIN(FolderWithoutLocksTest)
#include "tst_folder_without_locks.moc"
