// The batch window itself: opening and placing it, its settings rows, the folder and
// files of a run, Browse and Close.

#include "batch/ui/frmBatchProcessor.h"

#include "audio/codec/Mp3File.h"
#include "audio/controls/SoundEditor.h"
#include "session/core/LineSession.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/MessageBoxes.h"
#include "shell/ui/OpenFileDialog.h"
#include "shell/ui/Twips.h"
#include "widgets/OptionGroups.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace orv::batch {

namespace {

constexpr int kWidthTwips = 13750;
constexpr int kHeightTwips = 10250;
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);

void setBackground(QWidget *widget, const QColor &colour, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setCheckValue(QCheckBox *box, int value)
{
    // Stored 0 clear, 1 ticked, 2 grey.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int checkValue(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void selectText(QComboBox *box, const std::optional<QString> &text)
{
    if (!text)
        return;
    const int index = box->findText(*text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
}

QString chooseAudioFile(QWidget *parent, const QString &folder)
{
    return shell::chooseExistingFile(parent, QStringLiteral("Select an audio file"), folder, QStringLiteral("*.* (*)"));
}

} // namespace

frmBatchProcessor::frmBatchProcessor(const shell::SettingsDb &db, session::LineSession &line, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_db(db), m_line(line),
      m_chooseFile(chooseAudioFile), m_mp3Available([] { return !audio::mp3CbrRates(44100).empty(); })
{
    setObjectName(QStringLiteral("frmBatchProcessor"));
    setWindowTitle(QStringLiteral("Convert and Resample Recorded WAV Files"));
    // The layout is designed in twips for an 8-point dialog font: captions fit only at that size.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);
}

frmBatchProcessor::~frmBatchProcessor() = default;

void frmBatchProcessor::showWindow()
{
    if (!isLoaded())
        Form_Load();
    show();
    raise();
    activateWindow();
    // A refusal found by the load is told over the window it concerns.
    if (m_refusalPending) {
        m_refusalPending = false;
        showRawFilesRefusal();
    }
}

void frmBatchProcessor::showForEditor(EditorHandOver handOver)
{
    m_handOver = std::move(handOver);
    showWindow();
}

void frmBatchProcessor::Form_Load()
{
    setFixedSize(shell::Twips_To_Pixels(kWidthTwips, false), shell::Twips_To_Pixels(kHeightTwips, true));
    if (m_mainWindow) {
        const QRect main = m_mainWindow->frameGeometry();
        move(main.x() + (main.width() - width()) / 2, main.y() + (main.height() - height()) / 2);
    }
    stgFiles.clear();
    m_filesListed = false;
    m_refusalPending = false;
    stgRawFolder.clear();
    stgFileExtension.clear();
    vlSampleRate = 0;
    m_handOff = m_handedOff = false;
    buildControls();
    connectLevels();
    connectOutput();
    connectRun();
    connect(cbBrowse, &QPushButton::clicked, this, &frmBatchProcessor::cbBrowse_Click);
    connect(cbClose, &QPushButton::clicked, this, &frmBatchProcessor::cbClose_Click);
    connect(cbProcess, &QPushButton::clicked, this, &frmBatchProcessor::cbProcess_Click);
    m_edtx->setStartupValue(100);
    Save_LoadProcessor_Data();
    prepareFolder();
}

void frmBatchProcessor::markFolderMissing()
{
    setBackground(txbProjectFolder, kRed, QPalette::Base);
    setBackground(txbProjectFiles, kRed, QPalette::Base);
    setBackground(cbBrowse, kRed, QPalette::Button);
    cbProcess->hide();
}

void frmBatchProcessor::showFileCount(int count) { txbProjectFiles->setText(QString::number(count)); }

void frmBatchProcessor::resetProgress(int count)
{
    lbConversion->setText(QStringLiteral("Batch Processing Progress..."));
    QFont font = lbConversion->font();
    font.setBold(false);
    lbConversion->setFont(font);
    pbConversion->setRange(0, count == 1 ? 1 : count - 1);
    pbConversion->setValue(0);
}

void frmBatchProcessor::showRawFilesRefusal()
{
    // Nothing is prepared: Process would have no files to run.
    cbProcess->hide();
    if (!isVisible()) {
        m_refusalPending = true;
        return;
    }
    shell::showMessage(this, QStringLiteral("The Project folder cannot contain a 'Raw_Files' folder at the beginning of "
                                            "the Batch Processing. Close the Batch Processing window, rename the "
                                            "'Raw_Files' folder or move it outside of the Project folder before "
                                            "proceeding."));
}

// Raw_Files of the project folder for the coming run: made when missing, an empty one
// (left by an earlier opening) used as it is; one that holds the originals of an
// earlier run is refused. False when refused.
bool frmBatchProcessor::useRawFolder(const QString &label)
{
    const QString raw = rawFolderOf(m_line.projectFolder());
    if (rawFolderHoldsFiles(m_line.projectFolder())) {
        showRawFilesRefusal();
        return false;
    }
    if (!QFileInfo(raw).isDir() && !QDir(m_line.projectFolder()).mkdir(kRawFolderName))
        ORV_FATAL(label, QStringLiteral("The folder \"%1\" cannot be created.").arg(raw));
    stgRawFolder = raw;
    return true;
}

// Finds the files of the project folder and prepares its Raw_Files folder (or, opened
// from the editor page, only shows the folder: the run works on the editor's sound).
void frmBatchProcessor::prepareFolder()
{
    const QString folder = m_line.projectFolder();
    txbProjectFolder->setText(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        markFolderMissing();
        return;
    }
    QStringList names = listAudioFiles(folder, QStringLiteral("wav"));
    showFileCount(int(names.size()));
    m_handOff = m_handOver && m_mainEditor;
    if (m_handOff) {
        stgFiles = {QFileInfo(m_handOver->takePath).fileName()};
        m_filesListed = true;
        resetProgress(1);
        return;
    }
    if (names.isEmpty()) {
        markFolderMissing();
        return;
    }
    if (!useRawFolder(QStringLiteral("frmBatchProcessor.Form_Load: ")))
        return;
    // One listing after the folder exists gives both the count and the files.
    names = listAudioFiles(folder, QStringLiteral("wav"));
    showFileCount(int(names.size()));
    if (names.isEmpty()) {
        setBackground(txbProjectFiles, kRed, QPalette::Base);
        cbProcess->hide();
        return;
    }
    resetProgress(int(names.size()));
    stgFiles = names;
    m_filesListed = true;
}

void frmBatchProcessor::Save_LoadProcessor_Data()
{
    stgSilenceEditMode = QStringLiteral("dB");
    stgNormEditMode = QStringLiteral("dB");
    const auto loaded = loadBatchSettings(m_db);
    if (!loaded)
        ORV_FATAL(QStringLiteral("frmBatchProcessor.Save_LoadProcessor_Data: "), loaded.reason());
    const BatchSettings &s = *loaded;
    setCheckValue(chSilenceEnds, s.silenceEnds);
    setCheckValue(chCutEnd, s.cutEnd);
    setBoxText(txbSetSilenceStart, s.setSilenceStart);
    setBoxText(txbSetSilenceEnd, s.setSilenceEnd);
    setBoxText(txbSilencedB, s.silencedB);
    setBoxText(txbCutEnd, s.cutEndMs);
    setBoxText(txbCutStart, s.cutStartMs);
    setCheckValue(chNormalize, s.normalize);
    setBoxText(txbNormdB, s.normdB);
    setCheckValue(chHissFilter, s.hissFilter);
    setCheckValue(chConvert, s.convert);
    frFormat->setEnabled(s.convert != 0);
    frResampleSettings->setEnabled(s.convert != 0);
    opFormat[s.format]->setChecked(true);
    opFrequency[s.frequency]->setChecked(true);
    opRate[s.sampleFormat]->setChecked(true);
    opChannel[s.channel]->setChecked(true);
    selectText(cbxOutputCBR, s.bitRate);
    if (s.codec) {
        selectText(cbxCodecs, s.codec);
        selectText(cbxCodecFormats, s.codecFormat);
    }
    chCutEnd_Click();
    chSilenceEnds_Click();
    chNormalize_Click();
    chHissFilter_Click();
    chConvert_Click();
}

BatchSettings frmBatchProcessor::settingsFromControls() const
{
    BatchSettings s;
    s.silenceEnds = checkValue(chSilenceEnds);
    s.cutEnd = checkValue(chCutEnd);
    s.setSilenceStart = txbSetSilenceStart->text();
    s.setSilenceEnd = txbSetSilenceEnd->text();
    s.silencedB = txbSilencedB->text();
    s.cutEndMs = txbCutEnd->text();
    s.cutStartMs = txbCutStart->text();
    s.normalize = checkValue(chNormalize);
    s.normdB = txbNormdB->text();
    s.hissFilter = checkValue(chHissFilter);
    s.convert = checkValue(chConvert);
    s.format = widgets::chosenOption(opFormat).value_or(-1);
    s.frequency = widgets::chosenOption(opFrequency).value_or(-1);
    s.sampleFormat = widgets::chosenOption(opRate).value_or(-1);
    s.channel = widgets::chosenOption(opChannel).value_or(-1);
    s.bitRate = cbxOutputCBR->currentText();
    s.codec = cbxCodecs->currentText();
    s.codecFormat = cbxCodecFormats->currentText();
    return s;
}

void frmBatchProcessor::Save_BatchProcessor_Data()
{
    // The run goes on with the values shown: only keeping them for next time failed.
    const Status saved = saveBatchSettings(m_db, settingsFromControls());
    if (!saved)
        shell::showMessage(this,
                           shell::databaseRefusalText(m_db.path(), saved.error(),
                                                      QStringLiteral("The batch runs with the values shown; they are "
                                                                     "not kept for the next time.")),
                           QStringLiteral("Settings Cannot Be Stored!"), QMessageBox::Warning);
}

void frmBatchProcessor::cbBrowse_Click()
{
    const QString chosenPath = m_chooseFile ? m_chooseFile(this, m_line.projectFolder()) : QString();
    if (chosenPath.isEmpty())
        return;
    const QFileInfo file(chosenPath);
    // The extension comes from the file's own name, so a point in a folder name is no extension.
    if (!file.suffix().isEmpty())
        stgFileExtension = file.suffix();
    m_line.moveProjectFolder(file.absolutePath());
    txbProjectFolder->setText(m_line.projectFolder());
    // Until a folder is prepared the old folder's files must not be run in the new one.
    stgFiles.clear();
    m_filesListed = false;
    if (!useRawFolder(QStringLiteral("frmBatchProcessor.cbBrowse_Click: ")))
        return;
    const QStringList names = stgFileExtension.isEmpty() ? QStringList()
                                                          : listAudioFiles(m_line.projectFolder(), stgFileExtension);
    showFileCount(int(names.size()));
    if (names.isEmpty()) {
        markFolderMissing();
        return;
    }
    stgFiles = names;
    m_filesListed = true;
    resetProgress(int(names.size()));
    setBackground(txbProjectFolder, kWhite, QPalette::Base);
    setBackground(txbProjectFiles, kWhite, QPalette::Base);
    setBackground(cbBrowse, kGrey, QPalette::Button);
    cbProcess->show();
}

void frmBatchProcessor::cbClose_Click()
{
    unload();
    if (m_mainWindow)
        m_mainWindow->show();
}

void frmBatchProcessor::closeEvent(QCloseEvent *event)
{
    // A run has no cancel: leaving mid-run would strand the files in Raw_Files.
    if (isRunning()) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

void frmBatchProcessor::unload()
{
    // The editor waits for a result only while the window that takes its sound is open.
    if (m_handOver && !m_handedOff && m_handOver->noResult)
        m_handOver->noResult();
    m_handOver.reset();
    hide();
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = nullptr;
    m_edtx = nullptr;
    m_edtxAdapter = nullptr;
    m_takeEditor = nullptr;
    m_run = nullptr;
    if (m_onClosed)
        m_onClosed();
}

} // namespace orv::batch
