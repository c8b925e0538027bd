// The start-up's splash: shown and painted before the windows are built, gone once the
// frame shows or the start-up ends for want of a database.

#include "shell/core/ProgramSettings.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/frmSplash.h"
#include "shell/ui/Startup.h"

#include "ModalAnswerer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv::shell;

namespace {

// Does nothing with the exit code it receives; init sets it as the program terminator.
void recordExit(int) {}

// Returns the visible top-level widget named frmSplash, or nullptr when none shows.
QWidget *shownSplash()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmSplash") && window->isVisible())
            return window;
    return nullptr;
}

// Counts the paints the splash received.
class SplashPaints : public QObject {
public:
    int count = 0;

protected:
    // Installed on the application, the filter sees events for every object. Returning false lets
    // each paint go on to its widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("frmSplash"))
            ++count;
        return false;
    }
};

} // namespace

class tst_Splash : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test slot, so each test starts with recordExit as the
    // terminator.
    void init() { setProgramTerminator(recordExit); }

    void showsPaintedWhileTheMainWindowIsBuilt()
    {
        QTemporaryDir dir;
        QCOMPARE(orv::test::makeSettingsDb(dir.filePath("Orvane.mdb")), QString());
        SplashPaints paints;
        qApp->installEventFilter(&paints);
        bool shownAtCreate = false;
        int paintsAtCreate = 0;
        FrameLinks links;
        // startProgram calls this when it builds the main window, letting the test record the
        // splash's state at that moment. The plain QWidget it returns becomes the main window.
        links.main.create = [&](const ProgramPlace &, double) {
            shownAtCreate = shownSplash() != nullptr;
            paintsAtCreate = paints.count;
            return new QWidget;
        };
        frmFrame *frame = startProgram(links, dir.path());
        // The filter is removed before the checks, so a failing QVERIFY, which returns early,
        // cannot leave it installed.
        qApp->removeEventFilter(&paints);
        QVERIFY(frame);
        QVERIFY2(shownAtCreate, "the splash shows before the main window is built");
        QVERIFY2(paintsAtCreate > 0, "and it has painted by then");
        // Once startProgram has returned, the splash must be gone and the frame shown.
        QVERIFY(!shownSplash());
        QVERIFY(frame->isVisible());
        delete frame;
    }

    // The title is part of the picture: white letters in the middle of the dark gradient.
    void showsItsTitleInTheMiddle()
    {
        showStartupSplash();
        QWidget *splash = shownSplash();
        QVERIFY(splash);
        const QImage shot = splash->grab().toImage();
        closeStartupSplash();
        auto whites = [&shot](const QRect &area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += qGray(shot.pixel(x, y)) > 200;
            return count;
        };
        // The box is a quarter of the width and an eighth of the height, centred. For a 400 × 300
        // shot it is 100 × 37 and needs more than 370 white pixels.
        QRect middle(0, 0, shot.width() / 4, shot.height() / 8);
        middle.moveCenter(shot.rect().center());
        QVERIFY2(whites(middle) > middle.width() * middle.height() / 10, "the title's letters");
        // The top quarter of the picture must hold no white pixel at all.
        QCOMPARE(whites(QRect(0, 0, shot.width(), shot.height() / 4)), 0);
    }

    void goesWhenTheDatabaseIsMissing()
    {
        QTemporaryDir dir;
        orv::test::ModalAnswerer answerer;
        // The temporary folder holds no Orvane.mdb, so startProgram gives no frame and must close
        // the splash it showed.
        QVERIFY(startProgram(FrameLinks{}, dir.path()) == nullptr);
        QVERIFY(!shownSplash());
    }
};

// QTEST_MAIN makes the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(tst_Splash)
#include "tst_splash.moc"
