// Shows the main window over a small script so that it can be looked at:
//   studio_demo [layout 0-4] [setup] [scale=<percent>]
#include "ListedAudioSide.h"
#include "Controls.h"
#include "StudioFixture.h"
#include "widgets/Pixels.h"

#include <QApplication>

using namespace orv::studio;
using namespace orv::widgets;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    test::StudioFixture fixture;
    std::vector<orv::shell::ScriptLine> lines;
    for (int i = 1; i <= 12; ++i) {
        // Names run from Chapter1_001 to Chapter1_012, the number padded to three digits.
        auto line = test::line(i, QStringLiteral("Chapter1_%1").arg(i, 3, 10, QLatin1Char('0')),
                               QStringLiteral("<p>Line <b>%1</b>: the quick brown fox jumps over the lazy dog, "
                                              "l'été dernier.</p>").arg(i));
        lines.push_back(line);
    }
    // Index 4 is Chapter1_005, the line F5 resumes at and the one given a TAG_ take file below.
    lines[4].comments = QStringLiteral("Say it slowly.");
    fixture.setScript(lines);
    fixture.touchTake(QStringLiteral("Chapter1_003.wav"));
    fixture.touchTake(QStringLiteral("Chapter1_004.wav"));
    fixture.touchTake(QStringLiteral("TAG_Chapter1_005.wav"));
    // The first argument is the layout, 0 when none is given; it is stored in row 1's F7.
    const QString layout = args.size() > 1 ? args[1] : QStringLiteral("0");
    fixture.sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Chapter1.docx', F5 = 'Chapter1_005', "
                               "F6 = 'Batch 1: 12 files (Rows 1-12)' WHERE F1 = 3").arg(fixture.projectFolder));
    fixture.sql(QStringLiteral("UPDATE Admin SET F7 = '%1' WHERE F1 = 1").arg(layout));
    double s = 1.0;
    for (const QString &arg : args)
        if (arg.startsWith(QLatin1String("scale="))) {
            // An argument scale=125 stores 125 in row 7's F9 and sets s to 1.25. When several are
            // given, the last one wins.
            fixture.sql(QStringLiteral("UPDATE Admin SET F9 = '%1' WHERE F1 = 7").arg(arg.mid(6)));
            s = arg.mid(6).toDouble() / 100.0;
        }

    test::ListedAudioSide audio;
    frmMain window(fixture.db, audio.line, audio, s);
    window.Form_Load();
    // The frame scales the window after the load, as at start-up.
    window.Scale_Main_Controls();
    audio.ui.place();
    window.Format_Cells();
    // At 96 dots per inch, 13665 × 10200 twips are 911 × 680 pixels, the size WindowFixture gives
    // its window.
    window.resize(scaledPixels(13665, s, false), scaledPixels(10200, s, true));
    if (args.contains(QStringLiteral("setup"))) {
        // The setup argument hides the recorder page and shows the setup page.
        audio.line.showPage(orv::session::Page::Recorder, false);
        audio.line.showPage(orv::session::Page::Setup, true);
    }
    window.show();
    // Runs the event loop until the window is closed.
    return app.exec();
}
