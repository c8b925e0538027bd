// Shows the main window with its audio half on the JACK server, to be looked at:
//   recorder_demo [record | setup | review]
#include "StudioFixture.h"
#include "Controls.h"
#include "audio/codec/SoundFile.h"
#include "recorder/ui/RecorderPage.h"
#include "widgets/Pixels.h"
#include "studio/ui/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace orv;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    studio::test::StudioFixture fixture;
    std::vector<shell::ScriptLine> lines;
    // Twelve lines named with a three-digit, zero-padded number, so i = 7 gives Chapter1_007; each
    // line's text is rich text with the number in bold.
    for (int i = 1; i <= 12; ++i)
        lines.push_back(studio::test::line(i, QStringLiteral("Chapter1_%1").arg(i, 3, 10, QLatin1Char('0')),
                                           QStringLiteral("<p>Line <b>%1</b>: the quick brown fox jumps over the "
                                                          "lazy dog.</p>").arg(i)));
    fixture.setScript(lines);
    // One second of a constant 0.3 level: 48000 mono frames at 48 kHz.
    const audio::Sound tone{48000, 1, std::vector<float>(48000, 0.3f)};
    // Only the first two lines get a take, so the other ten show as not recorded yet.
    for (const char *take : {"Chapter1_001.wav", "Chapter1_002.wav"}) {
        const QString path = fixture.projectFolder + "/" + take;
        const auto written = audio::writeWavFile(path.toStdString(), tone, audio::WavSpec{});
        // A take that cannot be written ends the demo with the writer's reason, instead of showing
        // a window without its takes.
        if (!written.ok())
            qFatal("%s", qPrintable(written.reason()));
    }
    // This Admin row (F1 = 3) gets the project folder, the document name, the current line
    // Chapter1_001 and the batch label before Form_Load runs.
    fixture.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Chapter1.docx', F5 = 'Chapter1_001', "
                               "F6 = 'Batch 1: 12 files (Rows 1-12)' WHERE F1 = 3").arg(fixture.projectFolder));

    orv::session::LineSession current;

    // The same scale factor goes to the page, the window and the pixel sizes below.
    const double s = 1.0;
    audio::RecorderPage page(fixture.db, current, s);
    studio::frmMain window(fixture.db, current, page, s);
    window.Form_Load();
    // Each list takes its first entry that starts with "[ASIO] ". The page's handler for that list
    // then runs, picked by comparing the pointer with the input list. If no entry matches,
    // findText gives -1 and the list is left with no selection.
    for (QComboBox *list : {orv::test::control<QComboBox>(&window, "cbxInputDevices"), orv::test::control<QComboBox>(&window, "cbxOutputDevices")}) {
        list->setCurrentIndex(list->findText(QStringLiteral("[ASIO] "), Qt::MatchStartsWith));
        list == orv::test::control<QComboBox>(&window, "cbxInputDevices") ? page.cbxInputDevices_Click() : page.cbxOutputDevices_Click();
    }
    window.Scale_Main_Controls();
    page.placeControls();
    window.Format_Cells();
    // The window size comes from 13665 by 10200 scaled units at factor s.
    window.resize(widgets::scaledPixels(13665, s, false), widgets::scaledPixels(10200, s, true));
    window.show();
    // The arguments are checked by presence, so several may be given at once, such as "setup
    // record".
    if (args.contains(QStringLiteral("setup")))
        page.mnuSetup();
    if (args.contains(QStringLiteral("review")))
        orv::test::control<QRadioButton>(&window, "opRecordReview_1")->setChecked(true);
    // The Record click is queued for 300 ms later on the window's event loop, so it only runs once
    // app.exec() has started and the window is shown.
    if (args.contains(QStringLiteral("record")))
        QTimer::singleShot(300, &window, [&] { orv::test::control<QPushButton>(&window, "cbStartRecord")->click(); });
    return app.exec();
}
