#pragma once
// One batch run: the files move into Raw_Files, then each is loaded on the editor,
// taken through its steps one editor operation at a time and exported into the project
// folder, its original keeping its name in Raw_Files. Each editor event starts the next
// step from a one-shot timer, so every step begins after the handler of the event
// before it has returned. A file that cannot be loaded halts the run; a file that
// cannot be written is reported at the end and the run goes on.

#include "base/Result.h"
#include "batch/core/BatchFiles.h"
#include "batch/core/OutputPlan.h"
#include "batch/core/FilePipeline.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

namespace orv::batch {

class BatchEditor;

// A result the run wrote: the name (in the project folder) of the file it was made
// from, and its path, whatever its format.
struct WrittenFile {
    QString from;
    QString path;
};

struct RunSetup {
    QString projectFolder;
    QString rawFolder;
    QStringList files;      // names in the project folder, in the order they are run
    bool handOff = false;   // one sound handed over by an editor, given back at the end
    StepBoxes boxes;
    StepValues values;
    OutputPlan output;
    int forcedDelayMs = 0;  // a pause before each step after a load, an edit or an export
};

class BatchRun : public QObject {
    Q_OBJECT
public:
    explicit BatchRun(BatchEditor &editor, QObject *parent = nullptr);

    // Moves the files into Raw_Files and loads the first. When a move fails, the files
    // moved so far go back, nothing starts and the reason is returned.
    Status start(RunSetup setup);
    bool isRunning() const { return m_running; }
    // The files of the run with their names in Raw_Files.
    const std::vector<RunFile> &files() const { return m_files; }
    // The results written so far in this run.
    const std::vector<WrittenFile> &writtenFiles() const { return m_written; }

signals:
    // A file is about to load (index from 0 of `count`).
    void fileStarted(int index, int count, const QString &name);
    // The step log starts again with `text` (empty: cleared), then grows by entries.
    void logRestarted(const QString &text);
    void logged(const QString &entry);
    // Every file was tried; `failures` holds "name: reason" of each result not written.
    void finished(int written, const QStringList &failures);
    // The run stopped at the current file; the files not yet run stay in Raw_Files.
    // An empty message means a stop with nothing to say.
    void halted(const QString &message);
    // The handed-over sound went back to its editor (or could not).
    void handedBack(bool taken);

private:
    void loadFile();
    void onLoadingDone(int result);
    void afterLoad();
    void carryOut(const Step &step);
    void exportFile();
    void onAudibleRange(qint64 beginMs, qint64 endMs);
    void onEditDone(int operation);
    void afterEdit();
    void onExportDone(int result);
    void afterExport();
    void nextFile();
    void finish();
    void halt(const QString &message);
    bool restoreRawName();
    void forcedDelay() const;
    QString currentName() const;
    QString rawPath(const QString &name) const;

    BatchEditor &m_editor;
    QTimer m_loadingDoneTimer;
    QTimer m_editDoneTimer;
    QTimer m_exportDoneTimer;

    RunSetup m_setup;
    std::vector<RunFile> m_files;
    bool m_running = false;
    int m_index = 0;
    QString m_tempName;     // the current file's name in Raw_Files while it is processed
    int m_editOp = 0;
    std::optional<FilePipeline> m_pipeline;
    QStringList m_failures;
    std::vector<WrittenFile> m_written;
    QString m_exportPath;   // the result the export under way writes
};

} // namespace orv::batch
