// The level meter and the clip lamp.

#include "audio/ui/PeakLamp.h"
#include "audio/ui/VuMeter.h"

#include <QSignalSpy>
#include <QtTest>

using namespace orv::audio;

// The sizes below are traced for a meter 200 pixels high, where the bar is the value's share of
// the 32767 maximum.
class MeterWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void theBarFollowsTheLevelWithinTheRange()
    {
        VuMeter meter;
        meter.resize(20, 200);
        QCOMPARE(meter.meterColour(), QColor("#D8BFD8"));
        QCOMPARE(meter.maximum(), 32767);
        meter.setMeterValue(32767);
        QCOMPARE(meter.barHeight(), 200);
        // 16384 of 32767 on 200 pixels gives 100, half the meter.
        meter.setMeterValue(16384);
        QCOMPARE(meter.barHeight(), 100);
        meter.setMeterValue(99999); // past the range: shown full
        QCOMPARE(meter.value(), 32767);
        meter.setMeterValue(0);
        QCOMPARE(meter.barHeight(), 0);
        meter.setMeterRange(10, 5); // an empty range is refused
        QCOMPARE(meter.maximum(), 32767);
        // Painting with a refused range and a zero value still yields an image.
        const QImage shot = meter.grab().toImage();
        QVERIFY(!shot.isNull());
    }

    void theLampLightsAboveTheThresholdAndOnlyAResetTurnsItOff()
    {
        PeakLamp lamp;
        // 32760 leaves the lamp dark and 32761 lights it, so the threshold lies between the two.
        lamp.showLevel(32760);
        QVERIFY(!lamp.isLit());
        lamp.showLevel(32761);
        QVERIFY(lamp.isLit());
        QCOMPARE(lamp.currentColour(), QColor(Qt::red));
        // A level back at 0 keeps the lamp lit; only reset() darkens it, back to the window colour
        // of its palette.
        lamp.showLevel(0);
        QVERIFY(lamp.isLit());
        lamp.reset();
        QVERIFY(!lamp.isLit());
        QCOMPARE(lamp.currentColour(), lamp.palette().color(QPalette::Window));

        QSignalSpy clicked(&lamp, &PeakLamp::clicked);
        lamp.resize(20, 10);
        QTest::mouseClick(&lamp, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

// QTEST_MAIN builds a QApplication, which grabbing and clicking the widgets need.
QTEST_MAIN(MeterWidgetsTest)
#include "tst_meter_widgets.moc"
