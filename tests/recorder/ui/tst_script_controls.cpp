// The script half's controls that the audio half's button patterns switch (Previous,
// Next, the current-file frame, Open Comments): handed over by the main window and
// flipped by the recorder page as a take starts and stops.

#include "PageFixture.h"
#include "EventDeadline.h"
#include "Controls.h"

#include <QGroupBox>
#include <QPushButton>

using namespace orv::audio;
using orv::audio::test::PageFixture;

class tst_ScriptControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    void aRecordingTakeLocksTheMovesAndTheCurrentLineUntilItStops()
    {
        PageFixture f(3);
        const char *locked[] = {"cbPrevious", "cbNext", "frCurrentFile", "cbOpenComments"};
        const auto enabled = [&](const char *name) { return orv::test::control<QWidget>(&*f.window, name)->isEnabled(); };
        for (const char *name : locked)
            QVERIFY2(enabled(name), name);
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->isHidden(), orv::test::kEventDeadlineMs);
        for (const char *name : locked)
            QVERIFY2(!enabled(name), name);
        QTest::qWait(400);   // the take's length, as the page fixture records one
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.idle(), orv::test::kEventDeadlineMs);
        for (const char *name : locked)
            QVERIFY2(enabled(name), name);
    }
};

QTEST_MAIN(tst_ScriptControls)
#include "tst_script_controls.moc"
