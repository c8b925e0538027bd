// The run: the checks before it starts, the move into Raw_Files, and each file taken
// through its steps on EDTX, one editor operation at a time, each answered by the
// editor's event and a one-shot timer.

#include "batch/ui/frmBatchProcessor.h"

#include "audio/controls/SoundEditor.h"
#include "batch/core/Levels.h"
#include "shell/core/AppState.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/MessageBoxes.h"
#include "shell/ui/Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <thread>

namespace orv::batch {

namespace {

const QColor kRed(255, 0, 0);

void markBox(QLineEdit *box, bool wrong)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, wrong ? kRed : box->style()->standardPalette().color(QPalette::Base));
    box->setPalette(palette);
}

bool ticked(const QCheckBox *box) { return box->checkState() == Qt::Checked; }

} // namespace

void frmBatchProcessor::connectEditor()
{
    connect(m_edtx, &audio::SoundEditor::SoundLoadingDone, this, &frmBatchProcessor::EDTX_SoundLoadingDone);
    connect(m_edtx, &audio::SoundEditor::SoundEditDone, this, &frmBatchProcessor::EDTX_SoundEditDone);
    connect(m_edtx, &audio::SoundEditor::AudibleRangeDetected, this, &frmBatchProcessor::EDTX_AudibleRangeDetected);
    connect(m_edtx, &audio::SoundEditor::SoundExportDone, this, &frmBatchProcessor::EDTX_SoundExportDone);
    connect(EDTXTimerSoundLoadingDone, &QTimer::timeout, this, &frmBatchProcessor::EDTXTimerSoundLoadingDone_Timer);
    connect(TimerEDTXSoundEditDone, &QTimer::timeout, this, &frmBatchProcessor::TimerEDTXSoundEditDone_Timer);
    connect(EDTXTimerSoundExportDone, &QTimer::timeout, this, &frmBatchProcessor::EDTXTimerSoundExportDone_Timer);
}

void frmBatchProcessor::cbProcess_Click()
{
    if (!m_filesListed || m_running)
        return;
    if (opFormat[kMp3FormatOption]->isChecked() && !(m_mp3Available && m_mp3Available())) {
        shell::showMessage(this,
                           QStringLiteral("The MP3 encoder (libmp3lame) could not be found. It is required to convert "
                                          "to .mp3. See Manual."),
                           QStringLiteral("MP3 Encoder Not Installed!"), QMessageBox::Critical);
        return;
    }
    Save_BatchProcessor_Data();
    if (!levelsAccepted())
        return;
    const auto output = planOutput(outputOptions());
    if (!output) {
        shell::showMessage(this, QString::fromStdString(output.reason()));
        return;
    }
    if (m_handOff && !(m_mainEditor && m_mainEditor->currentSound() && !m_mainEditor->currentSound()->empty())) {
        shell::showMessage(this, QStringLiteral("There is no sound in the editor to process."));
        return;
    }
    m_output = *output;
    m_failures.clear();
    pbConversion->show();
    lbConversion->setText(QStringLiteral("Batch Processing Progress..."));
    QFont font = lbConversion->font();
    font.setBold(true);
    lbConversion->setFont(font);
    lbConversion->show();
    setFramesEnabled(false);
    cbProcess->setEnabled(false);
    if (!startMoves()) {
        setFramesEnabled(true);
        cbProcess->setEnabled(true);
        return;
    }
    txbSilenceThreshold->setText(QString::number(thresholdFromPercent(*localeValue(txbSilencePerc->text()))));
    m_running = true;
    nFileIndex = 0;
    EDTX_Load_File();
}

// The level checks, and that every number a run reads is a number, before any file moves.
bool frmBatchProcessor::levelsAccepted()
{
    const QString silenceTooHigh =
        QStringLiteral("Silence Threshold is too high. Typical values are -26 dB to -40 dB.");
    const QString normalizeTooLow =
        QStringLiteral("Normalization Maximum is too low. Typical values are -1.4 dB to -0.3 dB.");
    const bool silenceWrong = leadingNumber(txbSilencePerc->text()) > kHighestSilencePercent ||
                              !localeValue(txbSilencePerc->text());
    markBox(txbSilencedB, silenceWrong);
    if (silenceWrong) {
        shell::showMessage(this, silenceTooHigh);
        return false;
    }
    const bool normalizeWrong = leadingNumber(txbNormPerc->text()) < kLowestNormalizePercent ||
                                !localeValue(txbNormPerc->text());
    markBox(txbNormdB, normalizeWrong);
    if (normalizeWrong) {
        shell::showMessage(this, normalizeTooLow);
        return false;
    }
    return true;
}

bool frmBatchProcessor::startMoves()
{
    m_runFiles.clear();
    if (m_handOff) {
        m_runFiles.push_back({stgFiles.value(0), QString()});
        return true;
    }
    auto moved = moveIntoRawFolder(shell::appState().stgProjectFolder, stgFiles, stgRawFolder);
    if (!moved) {
        shell::showMessage(this, QString::fromStdString(moved.reason()));
        return false;
    }
    m_runFiles = std::move(moved).value();
    return true;
}

QString frmBatchProcessor::currentName() const
{
    return nFileIndex < int(m_runFiles.size()) ? m_runFiles[size_t(nFileIndex)].name : QString();
}

void frmBatchProcessor::logEntry(const QString &text) { txbDebug->appendPlainText(text); }

void frmBatchProcessor::EDTX_Load_File()
{
    const RunFile &file = m_runFiles[size_t(nFileIndex)];
    txbFileToConvert->setText(file.name);
    txbDebug->clear();
    m_tempName.clear();
    m_edtx->setLoadMode(audio::SoundEditor::Replace);
    if (m_handOff) {
        if (m_edtx->loadSoundFromEditor(*m_mainEditor) != 0)
            haltRun(QStringLiteral("There is no sound in the editor to process."));
        return;
    }
    const QString rawFile = QDir(stgRawFolder).filePath(file.rawName);
    const QString tempName = tempNameFor(stgRawFolder, file.rawName);
    const Status renamed = moveWithoutReplacing(rawFile, QDir(stgRawFolder).filePath(tempName));
    if (!renamed) {
        haltRun(QString::fromStdString(renamed.reason()));
        return;
    }
    m_tempName = tempName;
    if (m_edtx->loadSoundFromFile(QDir(stgRawFolder).filePath(tempName)) != 0)
        haltRun(QStringLiteral("Cannot load file %1 with error %2\n%3")
                    .arg(rawFile)
                    .arg(m_edtx->getLastError())
                    .arg(m_edtx->lastError()));
}

void frmBatchProcessor::EDTX_SoundLoadingDone(int result)
{
    if (!m_running)
        return;
    if (result != 1) {
        haltRun(QStringLiteral("Cannot load file %1 with error %2")
                    .arg(QDir(stgRawFolder).filePath(m_runFiles[size_t(nFileIndex)].rawName))
                    .arg(m_edtx->getLastError()));
        return;
    }
    EDTXTimerSoundLoadingDone->start();
}

StepBoxes frmBatchProcessor::tickedBoxes() const
{
    return {ticked(chCutEnd), ticked(chSilenceEnds), ticked(chHissFilter), ticked(chNormalize)};
}

StepValues frmBatchProcessor::stepValues() const
{
    StepValues values;
    values.cutStartMs = leadingNumber(txbCutStart->text());
    values.cutEndMs = leadingNumber(txbCutEnd->text());
    values.silenceStartMs = roundHalfEven(leadingNumber(txbSetSilenceStart->text()));
    values.silenceEndMs = roundHalfEven(leadingNumber(txbSetSilenceEnd->text()));
    values.threshold = int(std::clamp<qint64>(roundHalfEven(leadingNumber(txbSilenceThreshold->text())), 0, 32767));
    values.normalizePercent = float(localeValue(txbNormPerc->text()).value_or(100.0));
    return values;
}

void frmBatchProcessor::EDTXTimerSoundLoadingDone_Timer()
{
    EDTXTimerSoundLoadingDone->stop();
    Forced_Delay();
    txbDebug->setPlainText(QStringLiteral("File: ") + currentName());
    m_pipeline.emplace(tickedBoxes(), stepValues());
    carryOut(m_pipeline->first(m_edtx->getDuration()));
}

void frmBatchProcessor::carryOut(const Step &step)
{
    for (const QString &entry : step.log)
        logEntry(entry);
    const StepValues &values = m_pipeline->values();
    int result = 0;
    switch (step.action) {
    case Step::DeleteRange:
        result = m_edtx->deleteRange(step.begin, step.end);
        break;
    case Step::InsertSilence:
        result = m_edtx->insertSilence(step.begin, step.end);
        break;
    case Step::RemoveSilence:
        result = m_edtx->removeSilence(step.begin, step.end, values.threshold);
        break;
    case Step::DetectAudibleRange:
        result = m_edtx->detectAudibleRange(values.threshold);
        break;
    case Step::Normalize:
        result = m_edtx->normalize(0, -1, values.normalizePercent);
        break;
    case Step::Export:
        EDTX_Export_File();
        return;
    case Step::ContinueAsEdit:
        nEditOp = step.editCode;
        TimerEDTXSoundEditDone->start();
        return;
    case Step::Halt:
        haltRun(step.message);
        return;
    case Step::Wait:
        haltRun(QString());
        return;
    }
    if (!step.resultLabel.isEmpty())
        logEntry(step.resultLabel + QString::number(result));
}

void frmBatchProcessor::EDTX_AudibleRangeDetected(qint64 beginMs, qint64 endMs)
{
    if (!m_running || !m_pipeline)
        return;
    carryOut(m_pipeline->afterAudibleRange(beginMs, endMs, m_edtx->getDuration()));
}

void frmBatchProcessor::EDTX_SoundEditDone(int operation, int)
{
    if (!m_running)
        return;
    nEditOp = operation;
    TimerEDTXSoundEditDone->start();
}

void frmBatchProcessor::TimerEDTXSoundEditDone_Timer()
{
    TimerEDTXSoundEditDone->stop();
    Forced_Delay();
    carryOut(m_pipeline->afterEdit(nEditOp, m_edtx->getDuration()));
}

void frmBatchProcessor::EDTX_SoundExportDone(int result)
{
    if (!m_running)
        return;
    if (result != 1)
        m_failures << currentName() + QStringLiteral(": ") + m_edtx->lastError();
    EDTXTimerSoundExportDone->start();
}

void frmBatchProcessor::EDTXTimerSoundExportDone_Timer()
{
    EDTXTimerSoundExportDone->stop();
    Forced_Delay();
    if (m_handOff) {
        handOffToEditor();
        return;
    }
    if (nFileIndex + 1 < int(m_runFiles.size()))
        nextFile();
    else
        finishRun();
}

void frmBatchProcessor::handOffToEditor()
{
    m_running = false;
    if (m_mainEditor->loadSoundFromEditor(*m_edtx) != 0)
        shell::showMessage(this, QStringLiteral("Error loading sound from EDTX in EDT"));
    else
        m_handedOff = true; // the editor page clears the flag once it has the sound
    unload();
}

// Gives the current raw file its name back.
bool frmBatchProcessor::restoreRawName()
{
    if (m_tempName.isEmpty())
        return true;
    const QDir raw(stgRawFolder);
    RunFile &file = m_runFiles[size_t(nFileIndex)];
    const QString back = freeName(stgRawFolder, file.rawName);
    const Status renamed = moveWithoutReplacing(raw.filePath(m_tempName), raw.filePath(back));
    if (!renamed) {
        m_failures << file.name + QStringLiteral(": ") + QString::fromStdString(renamed.reason());
        return false;
    }
    file.rawName = back;
    m_tempName.clear();
    return true;
}

void frmBatchProcessor::nextFile()
{
    lbConversion->setText(QStringLiteral("Batch Processing File %1 of %2 ...")
                              .arg(nFileIndex + 2)
                              .arg(m_runFiles.size()));
    pbConversion->setValue(nFileIndex);
    restoreRawName();
    ++nFileIndex;
    EDTX_Load_File();
}

void frmBatchProcessor::setFramesEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{frNormalizationFunction, frSilenceFunction, frOutputSpecs,
                                                       frDirectories, cbClose})
        w->setEnabled(enabled);
}

void frmBatchProcessor::finishRun()
{
    restoreRawName();
    m_running = false;
    m_filesListed = false; // the files now lie in Raw_Files: Browse prepares the next run
    setFramesEnabled(true);
    cbClose->move(cbClose->x(), shell::Twips_To_Pixels(8520, true));
    cbProcess->hide();
    txbFileToConvert->clear();
    const int written = int(m_runFiles.size()) - int(m_failures.size());
    lbConversion->setText(QString::number(written) + QStringLiteral(" Files Have Been Processed!"));
    pbConversion->hide();
    if (!m_failures.isEmpty())
        shell::showMessage(this, QStringLiteral("These files could not be processed; their originals are in the "
                                                "Raw_Files folder:\n") +
                                     m_failures.join(QLatin1Char('\n')));
}

// A file that cannot go on stops the run: the current file gets its name back, the
// window can be used again, and the files not yet processed stay in Raw_Files.
void frmBatchProcessor::haltRun(const QString &message)
{
    EDTXTimerSoundLoadingDone->stop();
    TimerEDTXSoundEditDone->stop();
    EDTXTimerSoundExportDone->stop();
    m_running = false;
    m_filesListed = false;
    if (!m_handOff)
        restoreRawName();
    setFramesEnabled(true);
    cbProcess->hide();
    pbConversion->hide();
    lbConversion->setText(QStringLiteral("Batch Processing Stopped"));
    if (!message.isEmpty())
        shell::showMessage(this, message);
}

void frmBatchProcessor::Forced_Delay()
{
    const double seconds = leadingNumber(txbDelay->text()) / 1000.0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void frmBatchProcessor::Label15_Click()
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, QString(), QStringLiteral("Password:"), QLineEdit::Password, QString(), &ok);
    const QString code = shell::batchDebugViewCode();
    if (!ok || code.isEmpty() || typed != code)
        return;
    txbDebug->move(shell::Twips_To_Pixels(8760, false), shell::Twips_To_Pixels(1320, true));
    txbDebug->show();
    txbDebug->raise();
}

} // namespace orv::batch
