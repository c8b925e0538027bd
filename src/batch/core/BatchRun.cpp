/*
 * Drives one run as a chain of editor events: start moves the files in (or takes the handed
 * sound), loadFile renames the current raw file to a temporary name and loads it, and each editor
 * signal either halts or starts a zero-interval timer whose slot asks the FilePipeline for the
 * next Step and carries it out. m_running and m_pipeline guard the handlers, so events after a
 * halt or finish are dropped. After an export the raw name comes back, then the next file loads or
 * the run finishes; halt stops the timers and restores only the current file's name.
 */
#include "batch/core/BatchRun.h"

#include "batch/core/BatchEditor.h"

#include <QDir>

#include <chrono>
#include <thread>

namespace orv::batch {

namespace {

// The timers only let the event's handler return first: they fire on the next turn of
// the event loop, as the editor has finished its work before it reports.
void oneShot(QTimer &timer, QObject *owner, const char *name)
{
    timer.setObjectName(QString::fromLatin1(name));
    timer.setSingleShot(true);
    timer.setInterval(0);
    timer.setParent(owner);
}

} // namespace

BatchRun::BatchRun(BatchEditor &editor, QObject *parent) : QObject(parent), m_editor(editor)
{
    oneShot(m_loadingDoneTimer, this, "EDTXTimerSoundLoadingDone");
    oneShot(m_editDoneTimer, this, "TimerEDTXSoundEditDone");
    oneShot(m_exportDoneTimer, this, "EDTXTimerSoundExportDone");
    connect(&m_loadingDoneTimer, &QTimer::timeout, this, &BatchRun::afterLoad);
    connect(&m_editDoneTimer, &QTimer::timeout, this, &BatchRun::afterEdit);
    connect(&m_exportDoneTimer, &QTimer::timeout, this, &BatchRun::afterExport);
    connect(&m_editor, &BatchEditor::loadingDone, this, &BatchRun::onLoadingDone);
    // Only the operation is kept; the editor's result code is dropped, and afterEdit gives the
    // pipeline the sound's duration as it then is.
    connect(&m_editor, &BatchEditor::editDone, this, [this](int operation, int) { onEditDone(operation); });
    connect(&m_editor, &BatchEditor::audibleRangeDetected, this, &BatchRun::onAudibleRange);
    connect(&m_editor, &BatchEditor::exportDone, this, &BatchRun::onExportDone);
}

Status BatchRun::start(RunSetup setup)
{
    // A second start is refused before any state is touched, so the run under way keeps its files
    // and results.
    if (m_running)
        return fail("A run is already going on.");
    if (setup.files.isEmpty())
        return fail("There is no file to process.");
    m_setup = std::move(setup);
    m_files.clear();
    m_failures.clear();
    m_written.clear();
    m_exportPath.clear();
    m_pipeline.reset();
    if (m_setup.handOff) {
        // A handed-over sound uses only the first name, with an empty raw name, and nothing is
        // moved.
        m_files.push_back({m_setup.files.front(), QString()});
    } else {
        auto moved = moveIntoRawFolder(m_setup.projectFolder, m_setup.files, m_setup.rawFolder);
        if (!moved)
            return moved.error();
        // m_files is replaced only after every move succeeded, and m_running is set only then.
        m_files = std::move(moved).value();
    }
    m_running = true;
    m_index = 0;
    loadFile();
    return {};
}

QString BatchRun::currentName() const
{
    // Past the last file, or with no files, the name is empty.
    return m_index < int(m_files.size()) ? m_files[size_t(m_index)].name : QString();
}

QString BatchRun::rawPath(const QString &name) const { return QDir(m_setup.rawFolder).filePath(name); }

void BatchRun::loadFile()
{
    const RunFile &file = m_files[size_t(m_index)];
    emit fileStarted(m_index, int(m_files.size()), file.name);
    emit logRestarted(QString());
    // Cleared before the rename, so a halt before it succeeds renames nothing back: restoreRawName
    // does nothing with an empty temporary name.
    m_tempName.clear();
    m_pipeline.reset();
    if (m_setup.handOff) {
        if (m_editor.loadHandedSound() != 0)
            halt(QStringLiteral("There is no sound in the editor to process."));
        return;
    }
    // A free name in Raw_Files, for example "ZZ_TEMP_take.wav", or "ZZ_TEMP_take_2.wav" when that
    // is taken.
    const QString tempName = tempNameFor(m_setup.rawFolder, file.rawName);
    const Status renamed = moveWithoutReplacing(rawPath(file.rawName), rawPath(tempName));
    if (!renamed) {
        halt(renamed.reason());
        return;
    }
    // Recorded only after the rename succeeded, so a later halt renames back just what was
    // renamed, including after the failed load below.
    m_tempName = tempName;
    if (m_editor.loadFromFile(rawPath(tempName)) != 0)
        halt(QStringLiteral("Cannot load file %1 with error %2\n%3")
                 .arg(rawPath(file.rawName))
                 .arg(m_editor.lastErrorCode())
                 .arg(m_editor.lastErrorText()));
}

void BatchRun::onLoadingDone(int result)
{
    if (!m_running)
        return;
    // Only 1 counts as loaded; 0 means the load failed late and halts the run.
    if (result != 1) {
        halt(QStringLiteral("Cannot load file %1 with error %2")
                 .arg(rawPath(m_files[size_t(m_index)].rawName))
                 .arg(m_editor.lastErrorCode()));
        return;
    }
    m_loadingDoneTimer.start();
}

void BatchRun::afterLoad()
{
    if (!m_running)
        return;
    // The pause sleeps on the thread running the event loop, so no event is handled during it.
    forcedDelay();
    emit logRestarted(QStringLiteral("File: ") + currentName());
    // A new pipeline for each file, built from the run's boxes and values; its first step is
    // chosen from the loaded sound's duration.
    m_pipeline.emplace(m_setup.boxes, m_setup.values);
    carryOut(m_pipeline->first(m_editor.durationMs()));
}

void BatchRun::carryOut(const Step &step)
{
    for (const QString &entry : step.log)
        emit logged(entry);
    const StepValues &values = m_pipeline->values();
    int result = 0;
    // The editor calls only start an operation whose end comes later as a signal; the cases that
    // return early call no editor operation of their own.
    switch (step.action) {
    case Step::DeleteRange:
        result = m_editor.deleteRange(step.begin, step.end);
        break;
    case Step::InsertSilence:
        result = m_editor.insertSilence(step.begin, step.end);
        break;
    case Step::RemoveSilence:
        result = m_editor.removeSilence(step.begin, step.end, values.threshold);
        break;
    case Step::DetectAudibleRange:
        result = m_editor.detectAudibleRange(values.threshold);
        break;
    case Step::Normalize:
        result = m_editor.normalize(values.normalizePercent);
        break;
    case Step::Export:
        exportFile();
        return;
    case Step::ContinueAsEdit:
        // No editor call: the step's code goes through afterEdit on the next turn, as though the
        // editor had finished that edit.
        m_editOp = step.editCode;
        m_editDoneTimer.start();
        return;
    case Step::Halt:
        halt(step.message);
        return;
    case Step::Wait:
        // An empty message is the halt with nothing to say.
        halt(QString());
        return;
    }
    if (!step.resultLabel.isEmpty())
        emit logged(step.resultLabel + QString::number(result));
}

void BatchRun::onAudibleRange(qint64 beginMs, qint64 endMs)
{
    if (!m_running || !m_pipeline)
        return;
    // No timer here: the next step is carried out inside this handler.
    carryOut(m_pipeline->afterAudibleRange(beginMs, endMs, m_editor.durationMs()));
}

void BatchRun::onEditDone(int operation)
{
    if (!m_running || !m_pipeline)
        return;
    m_editOp = operation;
    // Starting the active timer again restarts it, so two editDone events before it fires lead to
    // one afterEdit, with the later operation.
    m_editDoneTimer.start();
}

void BatchRun::afterEdit()
{
    if (!m_running || !m_pipeline)
        return;
    forcedDelay();
    carryOut(m_pipeline->afterEdit(m_editOp, m_editor.durationMs()));
}

void BatchRun::exportFile()
{
    emit logged(QStringLiteral("Enter Export"));
    if (m_setup.handOff) {
        // The result goes back to the editor, not into a file.
        m_exportDoneTimer.start();
        emit logged(QStringLiteral("Exit Export"));
        return;
    }
    const QString name = currentName();
    const auto path = outputPathFor(m_setup.projectFolder, name, m_setup.output.extension);
    if (!path) {
        // A file with no output name is counted as a failure and the run goes on through the
        // export timer.
        m_failures << name + QStringLiteral(": ") + path.reason();
        m_exportDoneTimer.start();
        emit logged(QStringLiteral("Exit Export"));
        return;
    }
    // The peak is set once more after any change of rate or channels, which moves it.
    const double peak = m_setup.boxes.normalize ? m_setup.values.normalizePercent : 0.0;
    m_exportPath = *path;
    (void)m_editor.exportToFile(m_setup.output, peak, *path);
    emit logged(QStringLiteral("Exit Export"));
}

void BatchRun::onExportDone(int result)
{
    if (!m_running)
        return;
    if (result != 1)
        m_failures << currentName() + QStringLiteral(": ") + m_editor.lastErrorText();
    else if (!m_exportPath.isEmpty())
        m_written.push_back({currentName(), m_exportPath});
    // Cleared so that a later exportDone cannot record the same result again.
    m_exportPath.clear();
    m_exportDoneTimer.start();
}

void BatchRun::afterExport()
{
    if (!m_running)
        return;
    forcedDelay();
    if (m_setup.handOff) {
        // The run is marked as stopped before handBack, so events from then on are ignored; 0 from
        // handBack means the editor took the sound.
        m_running = false;
        emit handedBack(m_editor.handBack() == 0);
        return;
    }
    if (m_index + 1 < int(m_files.size()))
        nextFile();
    else
        finish();
}

// Gives the current raw file its name back.
bool BatchRun::restoreRawName()
{
    if (m_tempName.isEmpty())
        return true;
    RunFile &file = m_files[size_t(m_index)];
    // The original name may have been taken meanwhile, so the file may come back numbered; rawName
    // is updated so that files() tells where it is.
    const QString back = freeName(m_setup.rawFolder, file.rawName);
    const Status renamed = moveWithoutReplacing(rawPath(m_tempName), rawPath(back));
    if (!renamed) {
        // The file stays under its temporary name and the reason joins the failures.
        m_failures << file.name + QStringLiteral(": ") + renamed.reason();
        return false;
    }
    file.rawName = back;
    m_tempName.clear();
    return true;
}

void BatchRun::nextFile()
{
    // A failed restore is already recorded in m_failures, so the run goes on.
    restoreRawName();
    ++m_index;
    loadFile();
}

void BatchRun::finish()
{
    restoreRawName();
    m_running = false;
    m_pipeline.reset();
    // The written count is the file count less the failure count: 5 files with 1 failure report 4.
    emit finished(int(m_files.size()) - int(m_failures.size()), m_failures);
}

// The current file gets its name back; the files not yet processed stay in Raw_Files.
void BatchRun::halt(const QString &message)
{
    // Stopping the timers drops any step already waiting for the next turn of the loop.
    m_loadingDoneTimer.stop();
    m_editDoneTimer.stop();
    m_exportDoneTimer.stop();
    m_running = false;
    m_pipeline.reset();
    if (!m_setup.handOff)
        restoreRawName();
    emit halted(message);
}

void BatchRun::forcedDelay() const
{
    // Only a positive delay sleeps; 0 or less goes on at once.
    if (m_setup.forcedDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_setup.forcedDelayMs));
}

} // namespace orv::batch
