// Every window, page and layout shows each control whole: no two shown controls cover
// each other and none sticks out of its frame, on a large screen and on a small one at
// 150 % (ORV_TOUR_SCREEN and QT_SCALE_FACTOR, set per run by the test list).
// ORV_TOUR_PICTURES=<folder> saves a picture of every view there.

#include "ControlOverlap.h"


#include "OffscreenScreen.h"
#include "WindowTour.h"

#include <QApplication>
#include <QtTest>

using namespace orv;

class tst_Layout : public QObject {
    Q_OBJECT

    QStringList m_faults;

    void check(const QWidget *window, const QString &view)
    {
        for (const QString &line : test::overlappingControls(window))
            m_faults << view + ": " + line;
        // A picture of each view for a person to look at, when asked for.
        if (const QString folder = qEnvironmentVariable("ORV_TOUR_PICTURES"); !folder.isEmpty())
            const_cast<QWidget *>(window)->grab().save(folder + "/" + QString(view).replace(' ', '_') + ".png");
    }

private slots:
    void noControlCoversAnotherOrLeavesItsFrame()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
        QCOMPARE(test::tourTheProgram([this](const QWidget *window, const QString &view) { check(window, view); }),
                 QString());

        for (const QString &line : std::as_const(m_faults))
            qWarning().noquote() << line;
        QVERIFY2(m_faults.isEmpty(), qPrintable(QString("%1 controls overlap or stick out").arg(m_faults.size())));
    }
};

// The screen is set before the application starts: "WIDTHxHEIGHT", 1920x1080 unless given.
int main(int argc, char **argv)
{
    const auto screen = test::useTourScreen();
    QApplication app(argc, argv);
    tst_Layout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layout.moc"
