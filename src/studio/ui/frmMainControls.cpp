// The recorder page's controls, the grid cells and the hidden holders of frmMain.
#include "studio/ui/frmMain.h"

#include "studio/core/GridLayout.h"
#include "studio/ui/AudioSide.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::studio {

using namespace widgets;

namespace {

// The light yellow of the current line: its file name box and the larger file name box use it, and
// the current content cell gets the same shade through its own style sheet.
const char *kLightYellow = "background-color: #FFFFC0;";
// The record flag's green; each flag is built hidden and shown only once a take exists for that
// cell's line.
const char *kFlagGreen = "background-color: #00C000;";

// Grid frame inside the recorder page; its place there is ours to choose.
constexpr int kGridFrameLeft = 120;
// In twips before scaling, like every placeTwips value in Scale_Main_Controls.
constexpr int kGridFrameTop = 120;

// Made through makeControl with an object name, so other windows and tests can find it by name; it
// only holds text and is never shown.
QLineEdit *hiddenHolder(QWidget *parent, const QString &name)
{
    auto *holder = makeControl<QLineEdit>(parent, name);
    holder->hide();
    return holder;
}

} // namespace

// The script frame must exist before buildGridCells, which parents the cells to it; all geometry
// comes later from Scale_Main_Controls.
void frmMain::buildRecorderPage()
{
    frRecorder = makeControl<QFrame>(this, QStringLiteral("frRecorder"));
    frScript = makeControl<QFrame>(frRecorder, QStringLiteral("frScript"));
    buildGridCells();

    // The group around the current line: its file name and the buttons that act on that line.
    frCurrentFile = makeControl<QGroupBox>(frRecorder, QStringLiteral("frCurrentFile"), QStringLiteral("File Ready to Record"));
    txbFileName[kCurrentCell] = makeControl<QLineEdit>(frCurrentFile, indexed("txbFileName", kCurrentCell));
    txbFileName[kCurrentCell]->setStyleSheet(QString::fromLatin1(kLightYellow));
    // The file name keys the line's row: typing over it would send the write-back nowhere.
    txbFileName[kCurrentCell]->setReadOnly(true);
    // restoreHeldLayout puts this same caption back when the single-cell view ends.
    cbSingleCell = makeControl<QPushButton>(frCurrentFile, QStringLiteral("cbSingleCell"), kSingleCellDisplay);
    cbTagFile = makeControl<QPushButton>(frCurrentFile, QStringLiteral("cbTagFile"), QStringLiteral("Tag File"));
    cbInsertAlternate = makeControl<QPushButton>(frCurrentFile, QStringLiteral("cbInsertAlternate"), QStringLiteral("Insert Alternate"));

    // Up and down arrows; wireHandlers connects them to cbPrevious_Click and cbNext_Click, which
    // step the cursor.
    cbPrevious = makeControl<QPushButton>(frRecorder, QStringLiteral("cbPrevious"), QStringLiteral("\u25B2"));
    cbNext = makeControl<QPushButton>(frRecorder, QStringLiteral("cbNext"), QStringLiteral("\u25BC"));
    cbOpenComments = makeControl<QPushButton>(frRecorder, QStringLiteral("cbOpenComments"), QStringLiteral("Open Comments"));
    // The format summary label is set to 8 points so it fits its short strip at the foot of the
    // page.
    lbFormat = makeControl<QLabel>(frRecorder, QStringLiteral("lbFormat"));
    QFont small = lbFormat->font();
    small.setPointSizeF(8);
    lbFormat->setFont(small);
    // Hidden until eventFilter shows it while the mouse is held on the current file name; there it
    // shows the line session's file name over the meters.
    txbFileNameExtended = makeControl<QLineEdit>(frRecorder, QStringLiteral("txbFileNameExtended"));
    txbFileNameExtended->setStyleSheet(QString::fromLatin1(kLightYellow));
    txbFileNameExtended->setReadOnly(true);
    txbFileNameExtended->hide();
}

// Every cell gets a flag and a content cell in the script frame; only the current cell's comments
// cell is built here, while the other comments cells are hidden holders made in
// buildHiddenHolders.
void frmMain::buildGridCells()
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        // Green but hidden; showRecordFlags, and showLine for the current cell, decide when it
        // shows.
        txbRecordFlag[cell] = makeControl<QFrame>(frScript, indexed("txbRecordFlag", cell));
        txbRecordFlag[cell]->setStyleSheet(QString::fromLatin1(kFlagGreen));
        txbRecordFlag[cell]->hide();
        txbContent[cell] = makeControl<RichCell>(frScript, indexed("txbContent", cell));
        // Only the current line is written back, so only it can be edited.
        txbContent[cell]->setReadOnly(cell != kCurrentCell);
    }
    // showLine swaps this for the alternate colour when the current file name is an alternate.
    txbContent[kCurrentCell]->setStyleSheet(QStringLiteral("QTextEdit { background-color: #FFFFC0; }"));
    txbComments[kCurrentCell] = makeControl<RichCell>(frScript, indexed("txbComments", kCurrentCell));
    txbComments[kCurrentCell]->hide();
    // Holds the comments as plain text; Comments opens the comments cell only when this is not
    // empty.
    txbCommentsPlain = hiddenHolder(frScript, QStringLiteral("txbCommentsPlain"));

    // A warning that lies over the cells; showDeviceState moves and shows it when fewer than
    // kAllDevicesMatched devices were matched.
    frAudioSetupNeeded = makeControl<QGroupBox>(frScript, QStringLiteral("frAudioSetupNeeded"),
                                                QStringLiteral("Audio Not Set Up Properly!"));
    const char *lines[] = {
        "Before proceeding, you must setup the audio device(s) for audio input and output.",
        "To do this, select 'Set-up' from the View menu above, then select the appropriate devices in the orange "
        "drop-down boxes. ",
        "At the same time, check that the specifications (kHz, bits, and mono/stereo) for the WAV files which will "
        "be created are correct and supported by your audio device(s).",
    };
    // Labels stack 44 pixels apart, each 40 high: the third (i = 2) starts at 24 + 88 = 112.
    for (int i = 0; i < 3; ++i) {
        auto *label = makeControl<QLabel>(frAudioSetupNeeded, indexed("lbAudioSetupNeeded", i), QString::fromLatin1(lines[i]));
        label->setWordWrap(true);
        label->setGeometry(12, 24 + i * 44, 640, 40);
    }
    // It lies over the cells, so it hides them rather than mixing with their text.
    frAudioSetupNeeded->setAutoFillBackground(true);
    frAudioSetupNeeded->setStyleSheet(QStringLiteral("QGroupBox#frAudioSetupNeeded { background-color: #F0F0F0; "
                                                     "border: 1px solid #808080; margin-top: 8px; padding-top: 8px; }"));
    frAudioSetupNeeded->hide();
}

// Per-cell holders parented to the window itself, not to the script frame, so they never show in
// the grid.
void frmMain::buildHiddenHolders()
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        txbSort[cell] = hiddenHolder(this, indexed("txbSort", cell));
        txbTagFile[cell] = hiddenHolder(this, indexed("txbTagFile", cell));
        txbImportError[cell] = hiddenHolder(this, indexed("txbImportError", cell));
        // The current cell's file name and comments cell are visible controls built on the
        // recorder page, so they are not made again.
        if (cell == kCurrentCell)
            continue;
        txbFileName[cell] = hiddenHolder(this, indexed("txbFileName", cell));
        txbComments[cell] = makeControl<RichCell>(this, indexed("txbComments", cell));
        txbComments[cell]->hide();
    }
    // Empty while the grid shows its chosen layout; during the single-cell view it holds the
    // layout number to return to.
    txbNumberCellsHold = hiddenHolder(this, QStringLiteral("txbNumberCellsHold"));
    rtfbContent = makeControl<RichCell>(this, QStringLiteral("rtfbContent"));
    rtfbContent->hide();
    rtfbComments = makeControl<RichCell>(this, QStringLiteral("rtfbComments"));
    rtfbComments->hide();
}

// An empty frame, hidden until showPageFrame shows the editor page.
void frmMain::buildEditorPage()
{
    frEditor = makeControl<QFrame>(this, QStringLiteral("frEditor"));
    frEditor->hide();
}

// Twips are turned into pixels by the window scale; the setup and editor pages take the recorder
// page's rectangle, so they must already be built.
void frmMain::Scale_Main_Controls()
{
    const double s = m_scaleFactor;
    frRecorder->setGeometry(0, 0, scaledPixels(13695, s, false), scaledPixels(9975, s, true));
    frSetup->setGeometry(frRecorder->geometry());
    frEditor->setGeometry(frRecorder->geometry());
    placeTwips(frScript, kGridFrameLeft, kGridFrameTop, kGridFrameWidth, kGridFrameHeight, s);
    placeTwips(cbPrevious, 10920, 3720, 612, 972, s);
    placeTwips(cbNext, 10920, 4920, 612, 972, s);
    placeTwips(frCurrentFile, 11160, 960, 2175, 2195, s);
    placeTwips(txbFileName[kCurrentCell], 120, 240, 1935, 375, s);
    placeTwips(cbSingleCell, 120, 720, 1935, 420, s);
    placeTwips(cbTagFile, 120, 1200, 1935, 420, s);
    placeTwips(cbInsertAlternate, 120, 1680, 1935, 420, s);
    placeTwips(txbFileNameExtended, 7440, 1200, 5775, 375, s);
    placeTwips(cbOpenComments, 11160, 7200, 2055, 370, s);
    placeTwips(lbFormat, 10800, 9480, 2715, 255, s);

    // Only each flag's left and width are set here; its top and height come from placeCell in
    // Format_Cells.
    for (int cell = 0; cell < kCellCount; ++cell)
        txbRecordFlag[cell]->setGeometry(Twips_To_Pixels(kFlagLeft, false), txbRecordFlag[cell]->y(),
                                         Twips_To_Pixels(kFlagWidth, false), txbRecordFlag[cell]->height());
    // showDeviceState moves the warning to this same top again before it shows it.
    frAudioSetupNeeded->setGeometry(Twips_To_Pixels(kCellLeft, false), Twips_To_Pixels(2160, true),
                                    scaledPixels(kFullCellWidth, s, false), Twips_To_Pixels(2400, true));
}

} // namespace orv::studio
