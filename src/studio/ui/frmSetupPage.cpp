// The setup page's controls, with the captions, lists and design states of the window.
#include "studio/ui/frmMain.h"

#include "shell/core/Scaling.h"
#include "studio/core/GridLayout.h"
#include "studio/core/SetupRows.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::studio {

using namespace widgets;

// Builds the setup page inside one frame, with every control placed in twips. The ticks and
// choices made here are defaults that stand until stored values are applied. The frame starts
// hidden.
void frmMain::buildSetupPage()
{
    frSetup = makeControl<QFrame>(this, QStringLiteral("frSetup"));
    QFont pageFont = frSetup->font();
    pageFont.setPointSizeF(8.25);   // the page's captions were sized for this
    frSetup->setFont(pageFont);

    auto *scaling = twipsGroup(frSetup, "frScaling", "Window Scaling", 240, 120, 4200, 800);
    slScaling = makeControl<QSlider>(scaling, QStringLiteral("slScaling"));
    slScaling->setOrientation(Qt::Horizontal);
    // The range comes from the shared scale limits, and both step sizes are 1 so the keys move one
    // percent at a time.
    slScaling->setRange(shell::kMinScalePercent, shell::kMaxScalePercent);
    slScaling->setSingleStep(1);
    slScaling->setPageStep(1);
    placeTwips(slScaling, 120, 330, 2400, 300);
    // Starts as "100%" regardless of the slider's value. Nothing here ties the two together.
    txbScaling = makeControl<QLineEdit>(scaling, QStringLiteral("txbScaling"), QStringLiteral("100%"));
    placeTwips(txbScaling, 2640, 330, 800, 315);

    auto *editor = twipsGroup(frSetup, "frEditorSelection", "Audio Editor Selection", 240, 1020, 4200, 1800);
    // The third option has no caption. It is moved to the row of the path box and Browse button,
    // which act as its label and input.
    twipsOptions<3>(opWAVEditor, editor, "opWAVEditor",
                   {"Built-in Orvane Editor", "Program Associated with .wav Files in Windows", ""}, 120, 300, 4000, 300);
    placeTwips(opWAVEditor[2], 120, 930, 300, 255);
    // The program associated with .wav files is the default editor.
    opWAVEditor[1]->setChecked(true);
    // Opens showing the prompt text rather than a path.
    txbWAVEditor = makeControl<QLineEdit>(editor, QStringLiteral("txbWAVEditor"), kWavEditorPrompt);
    placeTwips(txbWAVEditor, 420, 900, 2900, 315);
    cbBrowse = makeControl<QPushButton>(editor, QStringLiteral("cbBrowse"), QStringLiteral("Browse"));
    placeTwips(cbBrowse, 3380, 900, 720, 315);
    chBUWAVFile = makeControl<QCheckBox>(editor, QStringLiteral("chBUWAVFile"),
                                         QStringLiteral("Back-up Audio File Before Opening Custom Editor"));
    placeTwips(chBUWAVFile, 120, 1380, 4000, 255);
    chBUWAVFile->setChecked(true);

    auto *comments = twipsGroup(frSetup, "frCommentsCell", "Comments Cell", 240, 2920, 4200, 900);
    chComments = makeControl<QCheckBox>(comments, QStringLiteral("chComments"),
                                        QStringLiteral("Open Comments Cell Automatically if not Empty"));
    placeTwips(chComments, 120, 300, 4000, 255);
    chComments->setChecked(true);
    chTagFile = makeControl<QCheckBox>(comments, QStringLiteral("chTagFile"), QStringLiteral("Open Comments Cell Upon Tagging File"));
    placeTwips(chTagFile, 120, 580, 4000, 255);
    chTagFile->setChecked(true);

    auto *tag = twipsGroup(frSetup, "frTag", "Tag WAV File Names", 240, 3920, 4200, 640);
    twipsOptions<2>(opTagWAVFile, tag, "opTagWAVFile", {"No", "Yes (TAG_x.wav)"}, 120, 300, 1900, 0, 1);
    // Tagging defaults to No. options() reads button 1 as renaming, and setupValues stores 0 only
    // when button 0 is checked.
    opTagWAVFile[0]->setChecked(true);

    auto *untag = twipsGroup(frSetup, "frUntag", "Untag All File Names", 240, 4660, 4200, 960);
    chUntag[0] = makeControl<QCheckBox>(untag, indexed("chUntag", 0), QStringLiteral("WAV File Names"));
    placeTwips(chUntag[0], 120, 300, 2000, 255);
    chUntag[1] = makeControl<QCheckBox>(untag, indexed("chUntag", 1), QStringLiteral("Script"));
    placeTwips(chUntag[1], 2200, 300, 1400, 255);
    cbUntagAllFiles = makeControl<QPushButton>(untag, QStringLiteral("cbUntagAllFiles"), QStringLiteral("Untag All Files"));
    placeTwips(cbUntagAllFiles, 120, 580, 3960, 315);

    // The box can hold three states, which setupValues stores as 0 (cleared), 1 (ticked) and 2
    // (greyed).
    auto *password = twipsGroup(frSetup, "frPassword", "Setup Access Password", 240, 6460, 4200, 640);
    chPassword = makeControl<QCheckBox>(password, QStringLiteral("chPassword"), QStringLiteral("Required"));
    placeTwips(chPassword, 120, 300, 1400, 255);

    auto *cells = twipsGroup(frSetup, "frScriptDisplay", "Number of Cells", 4560, 120, 4300, 3200);
    twipsOptions<5>(optNumberCells, cells, "optNumberCells",
                   {"7 - Active, 3 Above, 3 Below", "6 - Active, 2 Above, 3 Below", "3 - Active, 1 Above, 1 Below",
                    "2 - Active, 1 Below", "1 - Active Only"},
                   120, 300, 4000, 290);
    // The three-cell layout is checked by default.
    optNumberCells[2]->setChecked(true);
    twipsLabel(cells, "Cell Width as a % of Full Width:", 120, 1840, 2800);
    // Width entries are read back through leadingNumber, so an entry of "75" is stored as 75.
    cbxCellWidth = twipsComboBox(cells, "cbxCellWidth", true, {"100", "75", "50", "25"}, 2960, 1800, 1200);
    twipsLabel(cells, "Cell Alignment within Window:", 120, 2260, 2800);
    cbxCellAlignment = twipsComboBox(cells, "cbxCellAlignment", true, {"Left", "Right", "Center"}, 2960, 2220, 1200);
    twipsLabel(cells, "Text Alignment within Cells:", 120, 2680, 2800);
    cbxTextAlignment = twipsComboBox(cells, "cbxTextAlignment", true, {"Left", "Right", "Center"}, 2960, 2640, 1200);

    // The test record and play buttons and the recorder's meter come to this strip at
    // the panel's right edge when the page opens.
    twipsGroup(frSetup, "frTestAudio", "Test", 12420, 120, 1020, 5600);

    pctLogo = makeControl<QLabel>(frSetup, QStringLiteral("pctLogo"), QStringLiteral("Orvane"));
    pctLogo->setAlignment(Qt::AlignCenter);
    pctLogo->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #404080;"));
    placeTwips(pctLogo, 8880, 5000, 3460, 1200);
    // Stays hidden until showPageFrame shows it, which also reformats the cells.
    frSetup->hide();
}

} // namespace orv::studio
