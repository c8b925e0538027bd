// The batch window's controls, placed as designed (twips, turned into pixels).

#include "batch/ui/frmBatchProcessor.h"

#include "audio/controls/SoundEditor.h"
#include "batch/core/BatchRun.h"
#include "batch/editor/EditedTakeAdapter.h"
#include "batch/editor/SoundEditorAdapter.h"
#include "shell/ui/ClosingRow.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace orv::batch {

using widgets::placedControl;
using widgets::placedOptions;

namespace {

// The same grey that Browse returns to after a folder has been marked red.
const QColor kButtonGrey(192, 192, 192);

// The colour is set on the Button role, the same role markFolderMissing later turns red and
// cbBrowse_Click turns back to grey.
QPushButton *greyButton(QWidget *parent, const QString &name, const QString &text, int left, int top,
                        int width, int height)
{
    auto *button = placedControl<QPushButton>(parent, name, text, left, top, width, height);
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, kButtonGrey);
    button->setPalette(palette);
    return button;
}

// Close and Process share a size of 1455 by 615 twips and the same bold Tahoma font, overriding
// the window's 8-point dialog font.
QPushButton *bigButton(QWidget *parent, const QString &name, const QString &text, const QString &tip,
                       int left, int top)
{
    QPushButton *button = greyButton(parent, name, text, left, top, 1455, 615);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    button->setFont(font);
    button->setToolTip(tip);
    return button;
}

} // namespace

// Runs at every Form_Load, after setFixedSize, so rect() already has the final window size. All
// controls, EDTX and the adapters are children of m_body, so unload removes them together with one
// deleteLater and then clears the pointers. Save_LoadProcessor_Data later overwrites the default
// texts and ticks set here.
void frmBatchProcessor::buildControls()
{
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setGeometry(rect());
    buildDirectories();
    buildSilenceFrame();
    buildNormalizationFrame();
    buildOutputFrame();
    buildStatusFrame();
    cbClose = bigButton(m_body, QStringLiteral("cbClose"), QStringLiteral("Close"),
                        QStringLiteral("Exit Batch Processing"), 10200, 7560);
    // Hidden outside the visible area until the debug view moves it in and shows it.
    txbDebug = placedControl<QPlainTextEdit>(m_body, QStringLiteral("txbDebug"), {}, 14000, 1320, 4335, 3405);
    // The log box only displays text; it cannot be typed into.
    txbDebug->setReadOnly(true);
    txbDebug->hide();
    // The forced-delay box and its caption are built but stay hidden.
    txbDelay = placedControl<QLineEdit>(m_body, QStringLiteral("txbDelay"), QStringLiteral("0"), 8760, 7200, 615, 285);
    txbDelay->hide();
    placedControl<QLabel>(m_body, QString(), QStringLiteral("Forced delay (msec) between steps "), 9480, 7200, 2655, 255)->hide();

    // EDTX lives in the body, so each load builds a fresh control.
    m_edtx = new audio::SoundEditor(m_body);
    m_edtx->setObjectName(QStringLiteral("EDTX"));
    // The chain runs in this order: BatchRun drives the take adapter, and the take adapter uses
    // this EDTX adapter as its `whole` for a handed-over sound.
    m_edtxAdapter = new SoundEditorAdapter(*m_edtx, m_body);
    // Files are edited where they lie; a handed-over sound goes through EDTX.
    m_takeEditor = new EditedTakeAdapter(*m_edtxAdapter, m_body);
    // Bound to the take adapter, so every run goes through it first.
    m_run = new BatchRun(*m_takeEditor, m_body);
    // A child added to a window that is already visible stays hidden until it is shown, so the
    // body is shown explicitly.
    m_body->show();
}

void frmBatchProcessor::buildDirectories()
{
    frDirectories = placedControl<QGroupBox>(m_body, QStringLiteral("frDirectories"), QString(), 240, 120, 12855, 975);
    placedControl<QLabel>(frDirectories, QStringLiteral("lbConcatenationText"),
                          QStringLiteral("All the files located in the Project folder will be moved to the Raw_Files folder, then "
                         "processed and saved in the Project folder."), 240, 195, 9375, 255);
    placedControl<QLabel>(frDirectories, QString(), QStringLiteral("Project Folder"), 240, 480, 1080, 255);
    txbProjectFolder = placedControl<QLineEdit>(frDirectories, QStringLiteral("txbProjectFolder"), QString(), 1320, 480, 8295, 285);
    placedControl<QLabel>(frDirectories, QString(), QStringLiteral("Number of Files"), 9615, 240, 1455, 255);
    txbProjectFiles = placedControl<QLineEdit>(frDirectories, QStringLiteral("txbProjectFiles"), QString(), 9960, 480, 855, 285);
    // Browse sits in the directories frame as a grey button; markFolderMissing and cbBrowse_Click
    // recolour it.
    cbBrowse = greyButton(frDirectories, QStringLiteral("cbBrowse"), QStringLiteral("Browse"), 11280, 480, 1215, 255);
}

void frmBatchProcessor::buildSilenceFrame()
{
    QWidget *f = frSilenceFunction =
        placedControl<QGroupBox>(m_body, QStringLiteral("frSilenceFunction"), QStringLiteral("Silence Specifications"), 240, 1320, 8220, 1935);
    // The defaults of 50 and 300 msec are shown only until the stored settings are loaded.
    chCutEnd = placedControl<QCheckBox>(f, QStringLiteral("chCutEnd"), QStringLiteral("Cut the first"), 240, 405, 1200, 255);
    txbCutStart = placedControl<QLineEdit>(f, QStringLiteral("txbCutStart"), QStringLiteral("50"), 1440, 360, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("msec. and the last"), 2160, 405, 1335, 255);
    txbCutEnd = placedControl<QLineEdit>(f, QStringLiteral("txbCutEnd"), QStringLiteral("300"), 3600, 360, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("msec. of recording before applying filters."), 4320, 405, 3135, 255);
    chSilenceEnds = placedControl<QCheckBox>(f, QStringLiteral("chSilenceEnds"), QStringLiteral("Set silence at START of file to"),
                             240, 885, 2535, 255);
    txbSetSilenceStart = placedControl<QLineEdit>(f, QStringLiteral("txbSetSilenceStart"), QStringLiteral("500"), 2760, 840, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("msec. and at END of file to "), 3480, 885, 1995, 255);
    txbSetSilenceEnd = placedControl<QLineEdit>(f, QStringLiteral("txbSetSilenceEnd"), QStringLiteral("500"), 5500, 840, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("msec."), 6195, 885, 495, 255);
    // Built with "0" and kept hidden; it is never shown to the user.
    txbSilenceThreshold = placedControl<QLineEdit>(f, QStringLiteral("txbSilenceThreshold"), QStringLiteral("0"), 7200, 840, 735, 285);
    txbSilenceThreshold->hide();
    placedControl<QLabel>(f, QString(), QStringLiteral("Threshold:"), 1560, 1380, 1095, 255)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The dB box and the %RMS box beside it are two entries for the same threshold.
    txbSilencedB = placedControl<QLineEdit>(f, QStringLiteral("txbSilencedB"), QStringLiteral("-26"), 2760, 1320, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("dB  or"), 3480, 1365, 495, 255);
    txbSilencePerc = placedControl<QLineEdit>(f, QStringLiteral("txbSilencePerc"), QStringLiteral("5.0"), 4080, 1305, 615, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("%RMS"), 4800, 1365, 495, 255);
    placedControl<QLabel>(f, QString(), QStringLiteral("(Note: Anything under the Threshold is considered Silence.)"), 5520, 1320, 2535, 495)
        ->setWordWrap(true);
}

void frmBatchProcessor::buildNormalizationFrame()
{
    QWidget *f = frNormalizationFunction = placedControl<QGroupBox>(m_body, QStringLiteral("frNormalizationFunction"),
                                                 QStringLiteral("Normalization and Filtering"), 240, 3360, 8220, 1335);
    chNormalize = placedControl<QCheckBox>(f, QStringLiteral("chNormalize"), QStringLiteral("Normalize to a Maximum Value of"), 240,
                           360, 2745, 195);
    txbNormdB = placedControl<QLineEdit>(f, QStringLiteral("txbNormdB"), QStringLiteral("0.0"), 3000, 280, 735, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("dB  or "), 3840, 360, 495, 255);
    txbNormPerc = placedControl<QLineEdit>(f, QStringLiteral("txbNormPerc"), QStringLiteral("100.0"), 4400, 280, 735, 285);
    placedControl<QLabel>(f, QString(), QStringLiteral("%RMS"), 5240, 360, 495, 255);
    chHissFilter = placedControl<QCheckBox>(f, QStringLiteral("chHissFilter"), QStringLiteral("Hiss Filter"), 240, 840, 1335, 195);
    // Disabled when built; its stored tick is still loaded into it.
    chHissFilter->setEnabled(false);
}

void frmBatchProcessor::buildOutputFrame()
{
    QWidget *f = frOutputSpecs = placedControl<QGroupBox>(m_body, QStringLiteral("frOutputSpecs"),
                                       QStringLiteral("Output File Specifications"), 240, 4800, 8220, 4215);
    chConvert = placedControl<QCheckBox>(f, QStringLiteral("chConvert"), QStringLiteral("Resample and/or Convert Files"), 240, 360,
                         2895, 195);
    // Ticked by default. The stored value replaces this, and it decides whether the format and
    // specifications frames are enabled.
    chConvert->setChecked(true);
    frFormat = placedControl<QGroupBox>(f, QStringLiteral("frFormat"), QStringLiteral("Format"), 360, 720, 1095, 3135);
    // The list order is the stored index: Save_LoadProcessor_Data ticks opFormat[s.format]
    // directly. Options are 480 twips apart, so AIFF (index 3) sits at 480 + 1440 = 1920.
    opFormat = placedOptions(frFormat, QStringLiteral("opFormat"), {"WAV", "MP3", "ACM", "AIFF"},
                       [](int i) { return QRect(120, 480 + 480 * i, 735, 255); });
    frResampleSettings = placedControl<QGroupBox>(f, QStringLiteral("frResampleSettings"), QStringLiteral("Specifications"), 1800, 720,
                               5655, 3135);
    // The stored frequency index selects from this order. From index 4 on (44.1 kHz) the option is
    // 975 twips wide, because the captions are longer.
    opFrequency = placedOptions(frResampleSettings, QStringLiteral("opFrequency"),
                          {"8 kHz", "11 kHz", "22 kHz", "32 kHz", "44.1 kHz", "48 kHz", "96 kHz", "192 kHz"},
                          [](int i) { return QRect(240, 240 + 360 * i, i >= 4 ? 975 : 855, 255); });
    // The two inner frames start below the frame's title, as the rate options do.
    frRate = placedControl<QGroupBox>(frResampleSettings, QStringLiteral("frRate"), QString(), 2280, 240, 1695, 1935);
    // The fifth option is wider for its longer caption. It sits at 120 + 4 × 360 = 1560, with its
    // 255-twip height ending at 1815, inside the frame's 1935.
    opRate = placedOptions(frRate, QStringLiteral("opRate"), {"8 bits", "16 bits", "24 bits", "32 bits", "32 bits floating"},
                     [](int i) { return QRect(120, 120 + 360 * i, i == 4 ? 1455 : 855, 255); });
    Frame11 = placedControl<QGroupBox>(frResampleSettings, QStringLiteral("Frame11"), QString(), 4440, 240, 1095, 735);
    opChannel = placedOptions(Frame11, QStringLiteral("opChannel"), {"Mono", "Stereo"},
                        [](int i) { return QRect(120, 120 + 360 * i, 975, 255); });
    // The bit-rate frame is hidden when built.
    frKbps = placedControl<QGroupBox>(frResampleSettings, QStringLiteral("frKbps"), QStringLiteral("Constant Bit Rate (kbps)"), 1560,
                   2520, 2655, 975);
    frKbps->hide();
    // A list to choose from: a typed rate could not be encoded.
    cbxOutputCBR = placedControl<QComboBox>(frKbps, QStringLiteral("cbxOutputCBR"), {}, 720, 360, 1335, 315);
    // The codec frame is hidden when built. It sits at 5880 in the output frame, to the right of
    // the specifications frame, which ends at 1800 + 5655 = 7455.
    frACMCodecs = placedControl<QGroupBox>(f, QStringLiteral("frACMCodecs"), QStringLiteral("ACM Codecs"), 5880, 1560, 4815, 2175);
    frACMCodecs->hide();
    placedControl<QLabel>(frACMCodecs, QString(), QStringLiteral("Audio Encoder  (Codec)"), 420, 480, 3075, 255);
    cbxCodecs = placedControl<QComboBox>(frACMCodecs, QStringLiteral("cbxCodecs"), {}, 360, 720, 3555, 315);
    placedControl<QLabel>(frACMCodecs, QString(), QStringLiteral("Audio Encoder Format"), 360, 1320, 3495, 315);
    cbxCodecFormats = placedControl<QComboBox>(frACMCodecs, QStringLiteral("cbxCodecFormats"), {}, 360, 1620, 3555, 315);
}

void frmBatchProcessor::buildStatusFrame()
{
    QWidget *f = frStatus = placedControl<QGroupBox>(m_body, QStringLiteral("frStatus"), QString(), 8760, 2280, 4335, 4815);
    Label15 = placedControl<QLabel>(f, QStringLiteral("Label15"), QStringLiteral("Selected Steps:"), 600, 360, 2475, 255);
    // The window's eventFilter receives this label's events.
    Label15->installEventFilter(this);
    lbCutEnd = placedControl<QLabel>(f, QStringLiteral("lbCutEnd"), QStringLiteral("Cut Start and/or End of File"), 840, 720, 2475, 255);
    lbSetSilences = placedControl<QLabel>(f, QStringLiteral("lbSetSilences"), QStringLiteral("Set Silences"), 840, 1080, 1995, 255);
    lbNormalize = placedControl<QLabel>(f, QStringLiteral("lbNormalize"), QStringLiteral("Normalize"), 840, 1440, 1995, 255);
    lbHissFilter = placedControl<QLabel>(f, QStringLiteral("lbHissFilter"), QStringLiteral("Hiss Filter"), 840, 1800, 1995, 255);
    lbResample = placedControl<QLabel>(f, QStringLiteral("lbResample"), QStringLiteral("Resample and/or Convert"), 840, 2160, 2235, 255);
    // Each step label starts disabled.
    for (QLabel *step : {lbCutEnd, lbSetSilences, lbNormalize, lbHissFilter, lbResample})
        step->setEnabled(false);
    // Bold green and hidden when built; resetProgress later replaces the text and clears the bold.
    lbConversion = placedControl<QLabel>(f, QStringLiteral("lbConversion"), QStringLiteral("Batch Processing Progress"), 300, 2520, 3735, 255);
    QPalette green = lbConversion->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    lbConversion->setPalette(green);
    QFont bold = lbConversion->font();
    bold.setBold(true);
    lbConversion->setFont(bold);
    lbConversion->hide();
    // Shows the file being processed and cannot be edited.
    txbFileToConvert = placedControl<QLineEdit>(f, QStringLiteral("txbFileToConvert"), QString(), 300, 2820, 3735, 285);
    txbFileToConvert->setReadOnly(true);
    // Hidden when built; resetProgress sets its range for the listed files.
    pbConversion = placedControl<QProgressBar>(f, QStringLiteral("pbConversion"), {}, 300, 3120, 3735, 375);
    pbConversion->hide();
    // Process is placed in the status frame. markFolderMissing and the Raw_Files refusal hide it,
    // and a successful Browse shows it again.
    cbProcess = bigButton(f, QStringLiteral("cbProcess"), QStringLiteral("Process"),
                          QStringLiteral("Process the Files in the Project Folder"), 1320, 3600);
    shell::markMainAction(cbProcess);
}

} // namespace orv::batch
