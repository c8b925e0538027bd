#pragma once
// The batch window: takes every audio file of the project folder through the chosen
// steps on its own sound editor (EDTX) and writes each result into the project folder,
// the unprocessed files kept in "Raw_Files". Opened from the editor page, it works on
// the editor's sound instead and hands the result back to that editor.

#include "batch/core/BatchFiles.h"
#include "batch/core/BatchRun.h"
#include "batch/core/BatchSettings.h"
#include "batch/core/OutputPlan.h"
#include "batch/core/FilePipeline.h"
#include "shell/core/SettingsDb.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orv::audio { class SoundEditor; }
namespace orv::session { class LineSession; }

namespace orv::batch {

class BatchRun;
class SoundEditorAdapter;
class EditedTakeAdapter;

class frmBatchProcessor : public QWidget {
    Q_OBJECT
public:
    // `line` holds the current script, whose folder the window works in; Browse moves it.
    frmBatchProcessor(const shell::SettingsDb &db, session::LineSession &line, QWidget *parent = nullptr);
    ~frmBatchProcessor() override;

    // Shows the window, loading it when it is not loaded; a loaded window comes to the front.
    void showWindow();
    // The editor page's take handed over: opened on it (when not loaded), the window
    // processes the main editor's sound and hands the result back to that editor.
    // `noResult` runs when the window unloads without having handed one back.
    struct EditorHandOver {
        QString takePath;
        std::function<void()> noResult;
    };
    void showForEditor(EditorHandOver handOver);
    bool isLoaded() const { return m_body != nullptr; }
    bool isRunning() const;

    // The main window: the batch window centres itself on it and shows it again on Close.
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }
    // The editor page's editor: the sound it holds is processed and handed back to it
    // when the window was opened on the editor's take.
    void setMainEditor(audio::SoundEditor *editor) { m_mainEditor = editor; }
    // Runs whenever the window closes: a run may have moved the project's takes.
    void setOnClosed(std::function<void()> closed) { m_onClosed = std::move(closed); }
    // The open-file dialog of Browse, opening in `folder` (tests answer it themselves);
    // empty means Cancel.
    using FileChooser = std::function<QString(QWidget *parent, const QString &folder)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Whether MP3 files can be written (the encoder is linked in; tests can say no).
    void setMp3Available(std::function<bool()> available) { m_mp3Available = std::move(available); }

    audio::SoundEditor *EDTX() const { return m_edtx; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Window, settings, Browse and Close (frmBatchProcessor.cpp)
    void Form_Load();
    void Save_LoadProcessor_Data();
    void Save_BatchProcessor_Data();
    BatchSettings settingsFromControls() const;
    void prepareFolder();
    void markFolderMissing();
    void showFileCount(int count);
    void resetProgress(int count);
    void cbBrowse_Click();
    void cbClose_Click();
    void unload();
    void showRawFilesRefusal();
    bool useRawFolder(const QString &label);

    // Layout (frmBatchProcessorLayout.cpp)
    void buildControls();
    void buildDirectories();
    void buildSilenceFrame();
    void buildNormalizationFrame();
    void buildOutputFrame();
    void buildStatusFrame();

    // Levels and step boxes (frmBatchProcessorLevels.cpp)
    void connectLevels();
    void txbSilencedB_Change();
    void txbSilencePerc_Change();
    void txbNormdB_Change();
    void txbNormPerc_Change();
    void txbSilencePerc_LostFocus();
    void txbNormPerc_LostFocus();
    void txbNormdB_LostFocus();
    void updateSilenceThreshold();
    void chCutEnd_Click();
    void chSilenceEnds_Click();
    void chNormalize_Click();
    void chHissFilter_Click();
    void chConvert_Click();
    void setBoxText(QLineEdit *box, const QString &text);

    // Output options and export (frmBatchProcessorOutput.cpp)
    void connectOutput();
    void opFormat_Click(int index);
    void MP3_CBR_Enumerate();
    void ACM_Codecs();
    void UpdateCodecFormatsCombo(int codec);
    void cbxCodecs_Click();
    OutputOptions outputOptions() const;

    // The run (frmBatchProcessorRun.cpp): the window starts it and shows its progress.
    void connectRun();
    void cbProcess_Click();
    bool levelsAccepted();
    RunSetup runSetup(const OutputPlan &output) const;
    void showFileStarted(int index, int count, const QString &name);
    void showFinished(int written, const QStringList &failures);
    void showHalted(const QString &message);
    void storeProcessedLengths();
    void showHandedBack(bool taken);
    void setFramesEnabled(bool enabled);
    void Label15_Click();
    StepBoxes tickedBoxes() const;
    StepValues stepValues() const;

    shell::SettingsDb m_db;
    session::LineSession &m_line;
    QWidget *m_mainWindow = nullptr;
    audio::SoundEditor *m_mainEditor = nullptr;
    std::function<void()> m_onClosed;
    FileChooser m_chooseFile;
    std::function<bool()> m_mp3Available;

    // Controls, rebuilt at every load.
    QWidget *m_body = nullptr;
    audio::SoundEditor *m_edtx = nullptr;
    QGroupBox *frDirectories = nullptr, *frSilenceFunction = nullptr, *frNormalizationFunction = nullptr,
              *frOutputSpecs = nullptr, *frStatus = nullptr, *frFormat = nullptr,
              *frResampleSettings = nullptr, *frRate = nullptr, *Frame11 = nullptr, *frKbps = nullptr,
              *frACMCodecs = nullptr;
    QLineEdit *txbProjectFolder = nullptr, *txbProjectFiles = nullptr, *txbCutStart = nullptr,
              *txbCutEnd = nullptr, *txbSetSilenceStart = nullptr, *txbSetSilenceEnd = nullptr,
              *txbSilenceThreshold = nullptr, *txbSilencedB = nullptr, *txbSilencePerc = nullptr,
              *txbNormdB = nullptr, *txbNormPerc = nullptr, *txbFileToConvert = nullptr, *txbDelay = nullptr;
    QPushButton *cbBrowse = nullptr, *cbProcess = nullptr, *cbClose = nullptr;
    QCheckBox *chCutEnd = nullptr, *chSilenceEnds = nullptr, *chNormalize = nullptr, *chHissFilter = nullptr,
              *chConvert = nullptr;
    QLabel *lbConversion = nullptr, *lbCutEnd = nullptr, *lbSetSilences = nullptr, *lbNormalize = nullptr,
           *lbHissFilter = nullptr, *lbResample = nullptr, *Label15 = nullptr;
    QProgressBar *pbConversion = nullptr;
    QPlainTextEdit *txbDebug = nullptr;
    QComboBox *cbxOutputCBR = nullptr, *cbxCodecs = nullptr, *cbxCodecFormats = nullptr;
    QList<QRadioButton *> opFormat, opFrequency, opRate, opChannel;
    SoundEditorAdapter *m_edtxAdapter = nullptr;
    EditedTakeAdapter *m_takeEditor = nullptr;
    BatchRun *m_run = nullptr;

    // Window state, reset at every load.
    QStringList stgFiles;
    bool m_filesListed = false;     // stgFiles sized for the folder now shown
    bool m_refusalPending = false;  // the load refused Raw_Files before the window showed
    QString stgRawFolder;
    QString stgFileExtension;
    QString stgSilenceEditMode = QStringLiteral("dB");
    QString stgNormEditMode = QStringLiteral("dB");
    int vlSampleRate = 0;

    // Run state.
    std::optional<EditorHandOver> m_handOver;   // the editor's take, until the window unloads
    bool m_handOff = false;         // working on the editor page's sound
    bool m_handedOff = false;
};

} // namespace orv::batch
