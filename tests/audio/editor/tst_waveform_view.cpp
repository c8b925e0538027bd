// The waveform view paints the analysed sound and turns a drag into a selection.

#include "audio/controls/SoundEditor.h"
#include "EventDeadline.h"
#include "audio/dsp/Signals.h"
#include "audio/ui/WaveformView.h"

#include <QtTest>

using namespace orv::audio;

// Hands the editor one fixed sound through the SoundSource interface; the test sets `sound` before
// loading.
struct Held : SoundSource {
    SoundPtr sound;
    SoundPtr currentSound() const override { return sound; }
};

class WaveformViewTest : public QObject {
    Q_OBJECT
private slots:
    void paintsWaveSelectionAndLineAndSelectsByDragging()
    {
        SoundEditor editor;
        Held held;
        held.sound = std::make_shared<const Sound>(orv::audio::test::tone(2000, 8000, 2, 0.8f, 50.0));
        QCOMPARE(editor.loadSoundFromEditor(held), 0);
        WaveformModel &model = editor.waveformAnalyzer();
        QSignalSpy analysed(&editor, &SoundEditor::WaveAnalysisDone);
        model.analyze();
        // Polls the event loop until the analysis signal has fired once, so the display range and
        // position line are set on finished analysis.
        QTRY_COMPARE_WITH_TIMEOUT(analysed.count(), 1, orv::test::kEventDeadlineMs);
        model.displayRange(0, -1);
        model.showPositionLine(0, true);
        model.setPositionLine(0, 1000);

        WaveformView view(model);
        view.resize(400, 200);
        QSignalSpy selected(&editor, &SoundEditor::WaveAnalyzerSelectionChange);
        // With the full sound across 400 px, each pixel is 5 ms, so a drag from x 100 to x 200
        // should select 500 to 1000 ms.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(&view, QPoint(200, 50));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 50));
        QTRY_COMPARE_WITH_TIMEOUT(selected.count(), 1, orv::test::kEventDeadlineMs);
        // Arguments 1 and 2 of the selection signal carry the start and end in ms.
        QCOMPARE(selected.first().at(1).toLongLong(), 500);
        QCOMPARE(selected.first().at(2).toLongLong(), 1000);

        const QImage image = view.grab().toImage();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white)); // outside the wave and selection
        // The red position line is found through xAt, so the check holds whatever the ms-to-pixel
        // scale is.
        QCOMPARE(image.pixelColor(view.xAt(1000), 5), QColor(220, 0, 0)); // position line
        // The selection is shaded blue and lets the wave show through: light, not opaque.
        const QColor shade = image.pixelColor(150, 5);
        QVERIFY2(shade != QColor(Qt::white) && shade.blue() > shade.red() && shade.red() > 128,
                 qPrintable(shade.name()));
        int rowsWithWave = 0; // two lanes of 100 px, each swinging to 0.8 of its half height
        for (int y = 0; y < 200; ++y) {
            bool wave = false;
            for (int x = 250; x < 400 && !wave; ++x)
                wave = image.pixelColor(x, y) == QColor(0, 90, 160);
            rowsWithWave += wave;
        }
        // 2 lanes × 0.8 × 100 px gives about 160 rows; the range allows a few rows for line width
        // and rounding.
        QVERIFY2(rowsWithWave >= 156 && rowsWithWave <= 166, qPrintable(QString::number(rowsWithWave)));

        // Zooming in halves the shown span from 2000 ms to 1000 ms, here 500 to 1500.
        model.zoomIn();
        QCOMPARE(model.displayBegin(), 500);
        QCOMPARE(model.displayEnd(), 1500);
        model.zoomToSelection(1);
        // After zooming to the selection, the right edge (x 400) maps to its end, 1000 ms.
        QCOMPARE(view.msAt(400), 1000);
    }
};

QTEST_MAIN(WaveformViewTest)
#include "tst_waveform_view.moc"
