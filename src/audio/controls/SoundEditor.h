#pragma once
// The sound editor control (the editor page's EDT and the batch window's EDTX): holds
// one sound, loads it from a file, the recorder or another editor, edits it with undo,
// copies and pastes through the clipboard, finds its audible range, normalises and
// exports it. Calls return 0 on success, else a code with lastError() giving the
// reason. Every event is a signal delivered on the UI thread after the call that
// caused it has returned; an analysis or an export runs on a worker thread.

#include "audio/base/Sound.h"
#include "audio/codec/ExportFormat.h"
#include "audio/controls/ControlStatus.h"
#include "audio/controls/UndoFiles.h"
#include "audio/controls/WaveformModel.h"
#include "audio/dsp/UndoStack.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <memory>

namespace orv::audio {

class SoundEditor : public QObject, public SoundSource {
    Q_OBJECT
public:
    enum ErrorCode { NoError = 0, NoSound = 1, Unreadable = 2, NoClipboardSound = 3,
                     WriteFailed = 4, BadParameter = 5, NothingToUndo = 6, UndoNotKept = 7 };
    enum LoadMode { Replace = 0, Insert = 3 };
    // Operation codes of SoundEditDone.
    enum EditOperation { DeleteOp = 1, InsertSilenceOp = 2, RemoveSilenceOp = 14, NormalizeOp = 19,
                         CropOp = 3, PasteOp = 4, FlattenOp = 5, UndoOp = 6, LoadInsertOp = 7 };

    explicit SoundEditor(QObject *parent = nullptr);
    ~SoundEditor() override;

    void setStartupFlag(int) {}
    void setStartupValue(int) {}

    // Mode of the next paste or load from the recorder or a file, and where an
    // insert goes (ms).
    void setLoadMode(int mode);
    void setInsertPosition(qint64 ms) { m_insertMs = ms; }

    int loadSoundFromFile(const QString &path);
    int loadSoundFromRecorder(const SoundSource &recorder);
    // Always replaces the sound, whatever the load mode.
    int loadSoundFromEditor(const SoundSource &editor);
    SoundPtr currentSound() const override { return m_sound; }
    void closeSound();

    int getLastError() const { return m_errorCode; }
    QString lastError() const { return m_errorText; }
    qint64 getDuration() const;
    static QString formatTime(qint64 ms);
    QString formatDuration() const { return formatTime(getDuration()); }

    // Ranges in ms; an end of -1 means the end of the sound.
    int copyToClipboard(qint64 beginMs, qint64 endMs);
    int pasteFromClipboard();
    int deleteRange(qint64 beginMs, qint64 endMs);
    int cropToRange(qint64 beginMs, qint64 endMs);
    int insertSilence(qint64 positionMs, qint64 lengthMs);
    int flattenRange(qint64 beginMs, qint64 endMs);
    int normalize(qint64 beginMs, qint64 endMs, double levelPercent);
    // Removes silent stretches (level at or below `threshold`, 0..32767) inside the range.
    int removeSilence(qint64 fromMs, qint64 toMs, int threshold);
    // Reports the audible part through AudibleRangeDetected ((0, 0) when all is silent).
    int detectAudibleRange(int threshold);
    int undo();

    ExportSettings &encodeFormats() { return m_export; }
    int getCbrCount(int sampleRate) const;
    double getCbrValue(int sampleRate, int index) const; // bit/s
    void enumerateCodecs() {}
    int getCodecCount() const;
    QString getCodecName(int codec) const;
    int getCodecFormatCount(int codec) const;
    QString getCodecFormatName(int codec, int format) const;
    // Writes the sound in the set format; SoundExportDone(1 written, 0 failed) follows
    // either way. A failed export leaves any earlier file as it was.
    int exportToFile(int sampleRate, int channels, const QString &path);

    WaveformModel &waveformAnalyzer() { return m_analyzer; }

    // Where undo copies of long edits go (a scratch folder made inside it), from the
    // next sound on; by default beside the take loaded from a file, else the system's
    // temporary folder. Copies from `fromBytes` on go there (16 MB unless set).
    void setUndoFolder(const QString &folder) { m_undoFolder = folder; }
    void setUndoOnDiskFrom(qint64 fromBytes) { m_undoFiles.setKeepsFrom(size_t(std::max<qint64>(fromBytes, 0))); }
    // The scratch folder in use, empty while no copy has needed it.
    QString undoScratchPath() const { return m_undoFiles.scratchPath(); }

signals:
    void SoundLoadingStarted();
    void SoundLoadingPerc(int percent);
    void SoundLoadingDone(int result);
    void WaveAnalysisStart();
    void WaveAnalysisPerc(int percent);
    void WaveAnalysisDone();
    void WaveAnalyzerSelectionChange(int available, qint64 beginMs, qint64 endMs);
    void SoundEditStarted();
    void SoundEditPerc(int operation, int percent);
    void SoundEditDone(int operation, int result);
    void AudibleRangeDetected(qint64 beginMs, qint64 endMs);
    void SoundExportDone(int result);

private:
    using EditorStatus = CodedStatus<ErrorCode>;
    // Records the outcome as the last error (none after a success) and returns its code.
    int report(const EditorStatus &status);
    void queue(std::function<void()> emitter);
    Sound &editable();
    // What the int-returning members above report through getLastError().
    EditorStatus takeSoundFromFile(const QString &path);
    EditorStatus takeOver(const SoundSource &source, bool honourLoadMode);
    bool insertsOnLoad() const;
    void insertAtLoadPosition(Sound clip);
    void letGo();
    void replaceSound(std::shared_ptr<Sound> sound, const QString &path = {});
    void dropUndo(const QString &takePath);
    EditorStatus announceLoaded();
    // Runs `edit` on the sound and reports it as `operation`.
    EditorStatus edit(EditOperation operation, const std::function<EditRecord(Sound &)> &edit);
    EditorStatus undoLastEdit();
    EditorStatus announceAudibleRange(int threshold);
    EditorStatus copyRange(qint64 beginMs, qint64 endMs);
    EditorStatus pasteClip();
    EditorStatus startExport(int sampleRate, int channels, const QString &path);
    void analyze();

    std::shared_ptr<Sound> m_sound;
    QString m_undoFolder;
    UndoFiles m_undoFiles; // before the stack: its copies go first
    UndoStack m_undo;
    WaveformModel m_analyzer;
    ExportSettings m_export;
    QThreadPool m_workers;
    int m_loadMode = Replace;
    qint64 m_insertMs = 0;
    int m_errorCode = NoError;
    QString m_errorText;
    int m_analysisGeneration = 0;
};

} // namespace orv::audio
