// The run as the window shows it: the checks before it starts, then the run object
// takes the files through their steps on EDTX and the window follows its progress.

#include "batch/ui/frmBatchProcessor.h"

#include "audio/controls/SoundEditor.h"
#include "batch/core/Levels.h"
#include "batch/editor/SoundEditorAdapter.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeLength.h"
#include "take/files/TakePaths.h"
#include "session/core/LineSession.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/MessageBoxes.h"
#include "shell/ui/Twips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>

namespace orv::batch {

namespace {

// Runs a batch from the window. cbProcess_Click checks the listed files, the MP3 encoder, the
// levels, the output plan and, on hand-off, the editor's sound. It then greys the frames and
// starts m_run with a RunSetup built from the boxes. m_run reports back through the signals wired
// in connectRun: file progress, log text for txbDebug, and finishing, halting or handing back. On
// finishing or halting, the window stores the length of each written take as its line's Duration
// and becomes usable again, with m_filesListed cleared.
const QColor kRed(255, 0, 0);

void markBox(QLineEdit *box, bool wrong)
{
    QPalette palette = box->palette();
    // A box marked red earlier goes back to the style's base colour once its check passes.
    palette.setColor(QPalette::Base, wrong ? kRed : box->style()->standardPalette().color(QPalette::Base));
    box->setPalette(palette);
}

// Only Qt::Checked counts, so a partially checked box is not a step the run performs.
bool ticked(const QCheckBox *box) { return box->checkState() == Qt::Checked; }

} // namespace

void frmBatchProcessor::connectRun()
{
    connect(m_run, &BatchRun::fileStarted, this, &frmBatchProcessor::showFileStarted);
    // logRestarted replaces the debug text, and logged appends one line to it.
    connect(m_run, &BatchRun::logRestarted, txbDebug, &QPlainTextEdit::setPlainText);
    connect(m_run, &BatchRun::logged, txbDebug, &QPlainTextEdit::appendPlainText);
    connect(m_run, &BatchRun::finished, this, &frmBatchProcessor::showFinished);
    connect(m_run, &BatchRun::halted, this, &frmBatchProcessor::showHalted);
    connect(m_run, &BatchRun::handedBack, this, &frmBatchProcessor::showHandedBack);
}

// With no run object, the window counts as idle.
bool frmBatchProcessor::isRunning() const { return m_run && m_run->isRunning(); }

void frmBatchProcessor::cbProcess_Click()
{
    // Does nothing until files are listed, and nothing while a run is going.
    if (!m_filesListed || isRunning())
        return;
    // An empty m_mp3Available counts as no encoder.
    if (opFormat[kMp3FormatOption]->isChecked() && !(m_mp3Available && m_mp3Available())) {
        shell::showMessage(this,
                           QStringLiteral("The MP3 encoder (libmp3lame) could not be found. It is required to convert "
                                          "to .mp3. See Manual."),
                           QStringLiteral("MP3 Encoder Not Installed!"), QMessageBox::Critical);
        return;
    }
    // Settings are saved before the checks, so a refused run still keeps what was typed.
    Save_BatchProcessor_Data();
    if (!levelsAccepted())
        return;
    const auto output = planOutput(outputOptions());
    if (!output) {
        shell::showMessage(this, output.reason());
        return;
    }
    // Hand-off needs a main editor whose current sound exists and is not empty.
    if (m_handOff && !(m_mainEditor && m_mainEditor->currentSound() && !m_mainEditor->currentSound()->empty())) {
        shell::showMessage(this, QStringLiteral("There is no sound in the editor to process."));
        return;
    }
    pbConversion->show();
    lbConversion->setText(QStringLiteral("Batch Processing Progress..."));
    QFont font = lbConversion->font();
    font.setBold(true);
    lbConversion->setFont(font);
    lbConversion->show();
    setFramesEnabled(false);
    cbProcess->setEnabled(false);
    // levelsAccepted has already refused a percent that localeValue cannot read, so the value is
    // present here. The threshold is refreshed from it before the run reads it.
    txbSilenceThreshold->setText(QString::number(thresholdFromPercent(*localeValue(txbSilencePerc->text()))));
    // The adapter gets the main editor only for a hand-off, and null otherwise.
    m_edtxAdapter->setHandingEditor(m_handOff ? m_mainEditor : nullptr);
    const Status started = m_run->start(runSetup(*output));
    // A run that does not start gives the window back at once.
    if (!started) {
        shell::showMessage(this, started.reason());
        setFramesEnabled(true);
        cbProcess->setEnabled(true);
    }
}

// The level checks, and that every number a run reads is a number, before any file moves.
bool frmBatchProcessor::levelsAccepted()
{
    const QString silenceTooHigh =
        QStringLiteral("Silence Threshold is too high. Typical values are -26 dB to -40 dB.");
    const QString normalizeTooLow =
        QStringLiteral("Normalization Maximum is too low. Typical values are -1.4 dB to -0.3 dB.");
    // The check fails for a percent above kHighestSilencePercent or for text localeValue cannot
    // read. The red mark goes on the dB box of the pair.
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
    // The first failing check returns, so the normalization mark is updated only once the silence
    // check has passed.
    if (normalizeWrong) {
        shell::showMessage(this, normalizeTooLow);
        return false;
    }
    return true;
}

RunSetup frmBatchProcessor::runSetup(const OutputPlan &output) const
{
    RunSetup setup;
    setup.projectFolder = m_line.projectFolder();
    setup.rawFolder = stgRawFolder;
    // A hand-off runs only the first listed file; value(0) gives an empty name when the list is
    // empty.
    setup.files = m_handOff ? QStringList{stgFiles.value(0)} : stgFiles;
    setup.handOff = m_handOff;
    setup.boxes = tickedBoxes();
    setup.values = stepValues();
    setup.output = output;
    // The delay is held to 0..60000 ms: 75000 becomes 60000 and -5 becomes 0.
    setup.forcedDelayMs = int(std::clamp(leadingNumber(txbDelay->text()), 0.0, 60000.0));
    return setup;
}

StepBoxes frmBatchProcessor::tickedBoxes() const
{
    return {ticked(chCutEnd), ticked(chSilenceEnds), ticked(chHissFilter), ticked(chNormalize)};
}

StepValues frmBatchProcessor::stepValues() const
{
    StepValues values;
    // The cut lengths pass on unrounded, while the silence lengths go through roundHalfEven.
    values.cutStartMs = leadingNumber(txbCutStart->text());
    values.cutEndMs = leadingNumber(txbCutEnd->text());
    values.silenceStartMs = roundHalfEven(leadingNumber(txbSetSilenceStart->text()));
    values.silenceEndMs = roundHalfEven(leadingNumber(txbSetSilenceEnd->text()));
    // The threshold is held to 0..32767, the largest signed 16-bit value; 40000 becomes 32767.
    values.threshold = int(std::clamp<qint64>(roundHalfEven(leadingNumber(txbSilenceThreshold->text())), 0, 32767));
    // An unreadable normalization percent becomes 100.
    values.normalizePercent = float(localeValue(txbNormPerc->text()).value_or(100.0));
    return values;
}

void frmBatchProcessor::showFileStarted(int index, int count, const QString &name)
{
    // The first file changes neither the label nor the bar. For index 2 of 5, the label reads File
    // 3 of 5 and the bar is set to 1.
    if (index > 0) {
        lbConversion->setText(QStringLiteral("Batch Processing File %1 of %2 ...").arg(index + 1).arg(count));
        pbConversion->setValue(index - 1);
    }
    txbFileToConvert->setText(name);
}

void frmBatchProcessor::showHandedBack(bool taken)
{
    // The window unloads whether or not the editor took the sound.
    if (!taken)
        shell::showMessage(this, QStringLiteral("Error loading sound from EDTX in EDT"));
    else
        m_handedOff = true; // the editor page stops waiting once it has the sound
    unload();
}

void frmBatchProcessor::setFramesEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{frNormalizationFunction, frSilenceFunction, frOutputSpecs,
                                                       frDirectories, cbClose})
        w->setEnabled(enabled);
}

namespace {

// The result the run made of a line's take (its plain name first, else its TAG_ name),
// in whatever format the run wrote.
std::optional<QString> resultOf(const std::vector<WrittenFile> &written, const take::TakePaths &paths)
{
    // paths.wav is tried before paths.tag. Only the file name is compared with each written file's
    // source, not its folder.
    for (const QString &take : {paths.wav, paths.tag}) {
        const QString name = QFileInfo(take).fileName();
        for (const WrittenFile &file : written)
            if (file.from == name)
                return file.path;
    }
    return std::nullopt;
}

} // namespace

// Every line whose take the run processed gets the length of the file the run wrote as
// its Duration, so the main window and the exported script show what was delivered.
void frmBatchProcessor::storeProcessedLengths()
{
    const std::vector<WrittenFile> &written = m_run->writtenFiles();
    // When nothing was written, the script is not read at all.
    if (written.empty())
        return;
    const auto lines = m_db.readScript();
    if (!lines) {
        shell::showMessage(this, lines.reason());
        return;
    }
    const QString folder = m_line.projectFolder();
    take::ScriptDurations durations(m_db);
    QStringList failures;
    for (const shell::ScriptLine &line : *lines) {
        const auto paths = take::takePaths(folder, line.fileName);
        // Lines without take paths, or whose take the run did not write, are skipped.
        const auto result = paths ? resultOf(written, *paths) : std::nullopt;
        if (!result)
            continue;
        // Failures are gathered so that one message after the loop lists them all.
        if (const auto stored = take::storeSoundLength(*result, paths->fileName, durations); !stored)
            failures << line.fileName + QStringLiteral(": ") + stored.reason();
    }
    if (!failures.isEmpty())
        shell::showMessage(this, QStringLiteral("The new length of these takes could not be stored:\n") +
                                     failures.join(QLatin1Char('\n')));
}

void frmBatchProcessor::showFinished(int written, const QStringList &failures)
{
    m_filesListed = false; // the files now lie in Raw_Files: Browse prepares the next run
    // Lengths are stored before the frames are enabled again.
    storeProcessedLengths();
    setFramesEnabled(true);
    // Close moves to 8520 twips from the top while Process is hidden.
    cbClose->move(cbClose->x(), shell::Twips_To_Pixels(8520, true));
    cbProcess->hide();
    txbFileToConvert->clear();
    lbConversion->setText(QString::number(written) + QStringLiteral(" Files Have Been Processed!"));
    pbConversion->hide();
    if (!failures.isEmpty())
        shell::showMessage(this, QStringLiteral("These files could not be processed; their originals are in the "
                                                "Raw_Files folder:\n") +
                                     failures.join(QLatin1Char('\n')));
}

// A file that cannot go on stops the run: the window can be used again, and the files
// not yet processed stay in Raw_Files.
void frmBatchProcessor::showHalted(const QString &message)
{
    // Cleared as after a finished run, so Process does nothing until files are listed again.
    m_filesListed = false;
    storeProcessedLengths();
    setFramesEnabled(true);
    cbProcess->hide();
    pbConversion->hide();
    lbConversion->setText(QStringLiteral("Batch Processing Stopped"));
    // An empty message stops the run without showing a message box.
    if (!message.isEmpty())
        shell::showMessage(this, message);
}

void frmBatchProcessor::Label15_Click()
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, QString(), QStringLiteral("Password:"), QLineEdit::Password, QString(), &ok);
    // A cancelled prompt keeps the debug view shut, and so does an empty code, even when the entry
    // is empty too.
    const QString code = shell::batchDebugViewCode();
    if (!ok || code.isEmpty() || typed != code)
        return;
    // The debug box goes to 8760 by 1320 twips and is raised above the other widgets.
    txbDebug->move(shell::Twips_To_Pixels(8760, false), shell::Twips_To_Pixels(1320, true));
    txbDebug->show();
    txbDebug->raise();
}

} // namespace orv::batch
