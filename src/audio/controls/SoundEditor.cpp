/*
 * Carries out the editor control's calls on one shared sound: each public call hands off to a
 * private step that returns a coded status, and report stores that code and reason as the last
 * error before returning the code. Edits go through edit, which copies the sound first when others
 * share it, pushes the edit's record on the undo stack and queues the started and done signals so
 * they arrive after the call returns. A load either replaces the sound, clearing undo history and
 * making any running analysis stale, or inserts into it as an undoable edit. Exports and waveform
 * analyses take their own reference to the sound, run on the pool of two threads and post their
 * results back to the editor's thread.
 */
#include "audio/controls/SoundEditor.h"

#include "audio/base/TimeText.h"
#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundBytes.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/WavCodecs.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Silence.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace orv::audio {

namespace {

// Copy sets the data under both names and paste falls back to the second when the first is absent,
// so a reader that looks for either name finds the sound.
const char *const kWavMime = "audio/wav";
const char *const kWavMimeOld = "audio/x-wav";
// Passed to removeSilence as a length in frames at the sound's rate: at 44100 Hz, 20 ms gives 882
// frames.
constexpr qint64 kShortestRemovedSilenceMs = 20;

// Null when the application is not a QGuiApplication, which has no clipboard; copy then fails with
// BadParameter and paste finds no sound.
QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                          : nullptr;
}

// `clip` in the rate and channels of `like`, so it can join that sound.
Sound matching(Sound clip, const Sound &like)
{
    // An empty target imposes no format, so the clip keeps its own; a clip already in the target's
    // rate and channels skips conversion.
    if (like.empty() || (clip.sampleRate == like.sampleRate && clip.channels == like.channels))
        return clip;
    return convertSound(clip, like.sampleRate, like.channels);
}

} // namespace

// The waveform model gets a way to read the current sound and a callback that starts analyze; its
// selection changes are forwarded as this control's own signal, queued so they too arrive after
// the call that caused them.
SoundEditor::SoundEditor(QObject *parent)
    : QObject(parent),
      m_undo(32, size_t(256) << 20),
      m_analyzer([this] { return currentSound(); }, [this] { analyze(); })
{
    // At most two tasks run at once, so an export and an analysis can overlap while any further
    // task waits in the pool's queue.
    m_workers.setMaxThreadCount(2);
    connect(&m_analyzer, &WaveformModel::selectionChanged, this,
            &SoundEditor::WaveAnalyzerSelectionChange, Qt::QueuedConnection);
}

// Every export and analysis task captures this, so all of them must finish before the editor goes.
SoundEditor::~SoundEditor() { m_workers.waitForDone(); }

// A success carries NoError and an empty reason, so each successful call clears the previous
// error.
int SoundEditor::report(const EditorStatus &status)
{
    m_errorCode = status.code();
    m_errorText = status.reason();
    return m_errorCode;
}

// Posted through the event loop, so the signals fire after the public call has returned, on this
// object's thread, even when the caller is already on that thread.
void SoundEditor::queue(std::function<void()> emitter)
{
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

// Copy-on-write: with no sound a fresh empty one is made, and a sound shared with a player,
// recorder, export or analysis is swapped for a private copy, so those holders never see the edit.
// A sole owner is edited in place.
Sound &SoundEditor::editable()
{
    // Others may hold the current sound (a player, the recorder): edit a copy then.
    if (!m_sound)
        m_sound = std::make_shared<Sound>();
    else if (m_sound.use_count() > 1)
        m_sound = std::make_shared<Sound>(*m_sound);
    return *m_sound;
}

// Every code except Insert selects Replace, so 1 and 7 both mean Replace.
void SoundEditor::setLoadMode(int mode) { m_loadMode = mode == Insert ? Insert : Replace; }

// No sound counts as 0 ms, so clampToDuration and formatDuration work before anything is loaded.
qint64 SoundEditor::getDuration() const { return m_sound ? m_sound->durationMs() : 0; }

QString SoundEditor::formatTime(qint64 ms) { return QString::fromStdString(audio::formatTime(ms)); }

// ---- loading

bool SoundEditor::insertsOnLoad() const { return m_loadMode == Insert && m_sound && !m_sound->empty(); }

// Needs a non-null m_sound, which insertsOnLoad has checked. The clip is matched to the current
// format before editable may swap m_sound for a copy, and the insert is pushed on the undo stack
// so an insert load can be undone.
void SoundEditor::insertAtLoadPosition(Sound clip)
{
    const Sound matched = matching(std::move(clip), *m_sound);
    Sound &target = editable();
    m_undo.push(insertSound(target, frameAt(target, m_insertMs), matched));
}

// Undo history belongs to one sound, so it is cleared; the scratch folder is the chosen undo
// folder, else the folder of the file just loaded, else empty, which leaves UndoFiles the
// temporary folder.
void SoundEditor::dropUndo(const QString &takePath)
{
    m_undo.clear();
    const QString folder = !m_undoFolder.isEmpty() ? m_undoFolder
                           : !takePath.isEmpty()   ? QFileInfo(takePath).absolutePath()
                                                   : QString();
    m_undoFiles.reset(folder);
}

// The sample buffer goes to recycleSamples only when no one else holds the sound; a shared sound
// is just released here and stays whole for its other holders.
void SoundEditor::letGo()
{
    // Nobody else holds it (no player, no analysis): its buffer serves the next load.
    if (m_sound && m_sound.use_count() == 1)
        recycleSamples(std::move(m_sound->samples));
    m_sound.reset();
}

// Raising the generation makes any analysis still running drop its peaks when it ends, since its
// generation no longer matches; the waveform is cleared at once.
void SoundEditor::replaceSound(std::shared_ptr<Sound> sound, const QString &path)
{
    letGo();
    m_sound = std::move(sound);
    dropUndo(path);
    ++m_analysisGeneration;
    m_analyzer.clear();
}

// Loading finishes within the call, so all three loading signals are queued together, with 100
// percent and result 1.
SoundEditor::EditorStatus SoundEditor::announceLoaded()
{
    queue([this] {
        emit SoundLoadingStarted();
        emit SoundLoadingPerc(100);
        emit SoundLoadingDone(1);
    });
    return {};
}

int SoundEditor::loadSoundFromFile(const QString &path) { return report(takeSoundFromFile(path)); }

int SoundEditor::loadSoundFromRecorder(const SoundSource &recorder) { return report(takeOver(recorder, true)); }

int SoundEditor::loadSoundFromEditor(const SoundSource &editor) { return report(takeOver(editor, false)); }

// In insert mode the file joins the current sound as an undoable insert and the undo history
// stays; otherwise the file's sound replaces it and its path chooses the undo folder.
SoundEditor::EditorStatus SoundEditor::takeSoundFromFile(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    if (!sound)
        return failWith(Unreadable, sound.reason());
    if (insertsOnLoad())
        insertAtLoadPosition(std::move(sound).value());
    else
        replaceSound(std::make_shared<Sound>(std::move(sound).value()), path);
    return announceLoaded();
}

// An absent or empty source sound fails with NoSound and leaves the current sound as it is. Only
// loads from the recorder honour the insert mode; an editor's sound always replaces this one.
SoundEditor::EditorStatus SoundEditor::takeOver(const SoundSource &source, bool honourLoadMode)
{
    const SoundPtr sound = source.currentSound();
    if (!sound || sound->empty())
        return failWith(NoSound, tr("There is no sound to take over."));
    if (honourLoadMode && insertsOnLoad())
        insertAtLoadPosition(*sound);
    else // shared, not copied: the first edit copies it while the source still holds it
        replaceSound(std::const_pointer_cast<Sound>(sound));
    return announceLoaded();
}

// Unlike replaceSound this leaves m_sound null, so getDuration is 0 and edits fail with NoSound
// until the next load.
void SoundEditor::closeSound()
{
    letGo();
    dropUndo({});
    ++m_analysisGeneration;
    m_analyzer.clear();
}

// ---- edits

SoundEditor::EditorStatus SoundEditor::edit(EditOperation operation, const std::function<EditRecord(Sound &)> &change)
{
    // Every outcome queues SoundEditStarted then SoundEditDone, with result 0 on failure, so a
    // listener always sees the pair.
    if (!m_sound) {
        queue([this, operation] {
            emit SoundEditStarted();
            emit SoundEditDone(operation, 0);
        });
        return failWith(NoSound, tr("No sound is loaded."));
    }
    // The change runs on the private copy from editable, so only this editor's sound is altered.
    EditRecord record = change(editable());
    // A refused record means the edit's undo copy could not be kept; the reason reported is the
    // last one UndoFiles recorded.
    if (record.refused) {
        queue([this, operation] {
            emit SoundEditStarted();
            emit SoundEditDone(operation, 0);
        });
        return failWith(UndoNotKept, tr("The edit was not made: its undo copy could not be kept (%1).")
                                         .arg(m_undoFiles.reason()));
    }
    // A record with no splices is not pushed, so undo still reverts the last edit that recorded
    // some.
    if (!record.splices.empty())
        m_undo.push(std::move(record));
    // Keeps the waveform selection inside the sound after an edit that shortens it, such as a
    // delete or a crop.
    m_analyzer.clampToDuration(getDuration());
    queue([this, operation] {
        emit SoundEditStarted();
        emit SoundEditDone(operation, 1);
    });
    return {};
}

// The lambdas capture by reference; edit runs them before returning, so the ms arguments are still
// alive.
int SoundEditor::deleteRange(qint64 beginMs, qint64 endMs)
{
    return report(edit(DeleteOp, [&](Sound &s) { return deleteFrames(s, rangeFromMs(s, beginMs, endMs), &m_undoFiles); }));
}

int SoundEditor::cropToRange(qint64 beginMs, qint64 endMs)
{
    return report(edit(CropOp, [&](Sound &s) { return cropToFrames(s, rangeFromMs(s, beginMs, endMs), &m_undoFiles); }));
}

// Position and length become frames at the sound's own rate: 500 ms at 48000 Hz inserts 24000
// frames.
int SoundEditor::insertSilence(qint64 positionMs, qint64 lengthMs)
{
    return report(edit(InsertSilenceOp, [&](Sound &s) {
        return audio::insertSilence(s, frameAt(s, positionMs), framesForMs(s, lengthMs));
    }));
}

int SoundEditor::flattenRange(qint64 beginMs, qint64 endMs)
{
    return report(edit(FlattenOp, [&](Sound &s) { return flattenFrames(s, rangeFromMs(s, beginMs, endMs), &m_undoFiles); }));
}

int SoundEditor::normalize(qint64 beginMs, qint64 endMs, double levelPercent)
{
    return report(edit(NormalizeOp, [&](Sound &s) {
        return normalizeFrames(s, rangeFromMs(s, beginMs, endMs), levelPercent, &m_undoFiles);
    }));
}

// The threshold and the 20 ms minimum go through as given; the range bounds where silence is
// looked for.
int SoundEditor::removeSilence(qint64 fromMs, qint64 toMs, int threshold)
{
    return report(edit(RemoveSilenceOp, [&](Sound &s) {
        return audio::removeSilence(s, rangeFromMs(s, fromMs, toMs), threshold,
                                    framesForMs(s, kShortestRemovedSilenceMs), &m_undoFiles);
    }));
}

int SoundEditor::undo() { return report(undoLastEdit()); }

SoundEditor::EditorStatus SoundEditor::undoLastEdit()
{
    // No sound or an empty stack fails with NothingToUndo, still queuing the started and done
    // pair.
    if (!m_sound || !m_undo.canUndo()) {
        queue([this] {
            emit SoundEditStarted();
            emit SoundEditDone(UndoOp, 0);
        });
        return failWith(NothingToUndo, tr("There is no edit to undo."));
    }
    // The undo restores into the private copy; when a piece cannot be read back, the done signal
    // carries 0 and the reason comes from UndoFiles.
    const bool restored = m_undo.undo(editable());
    // Clamped whether or not the undo worked, since an undo can lengthen or shorten the sound.
    m_analyzer.clampToDuration(getDuration());
    queue([this, restored] {
        emit SoundEditStarted();
        emit SoundEditDone(UndoOp, restored ? 1 : 0);
    });
    if (!restored)
        return failWith(UndoNotKept, tr("The edit could not be undone: its undo copy could not be read back (%1).")
                                         .arg(m_undoFiles.reason()));
    return {};
}

int SoundEditor::detectAudibleRange(int threshold) { return report(announceAudibleRange(threshold)); }

// With no sound both times are reported as 0; otherwise the frame bounds become ms at the sound's
// rate. The call always succeeds.
SoundEditor::EditorStatus SoundEditor::announceAudibleRange(int threshold)
{
    FrameRange range;
    if (m_sound)
        range = audibleRange(*m_sound, threshold);
    const qint64 begin = m_sound ? msAt(*m_sound, range.begin) : 0;
    const qint64 end = m_sound ? msAt(*m_sound, range.end) : 0;
    queue([this, begin, end] { emit AudibleRangeDetected(begin, end); });
    return {};
}

// ---- clipboard

int SoundEditor::copyToClipboard(qint64 beginMs, qint64 endMs) { return report(copyRange(beginMs, endMs)); }

int SoundEditor::pasteFromClipboard() { return report(pasteClip()); }

SoundEditor::EditorStatus SoundEditor::copyRange(qint64 beginMs, qint64 endMs)
{
    QClipboard *board = clipboard();
    if (!board)
        return failWith(BadParameter, tr("No clipboard is available."));
    if (!m_sound || m_sound->empty())
        return failWith(NoSound, tr("No sound is loaded."));
    // The chosen frames become WAV bytes; the clipboard takes ownership of the QMimeData, so it is
    // not deleted here.
    const std::string bytes = wavBytes(copyFrames(*m_sound, rangeFromMs(*m_sound, beginMs, endMs)));
    const QByteArray data(bytes.data(), qsizetype(bytes.size()));
    auto *mime = new QMimeData;
    mime->setData(kWavMime, data);
    mime->setData(kWavMimeOld, data);
    board->setMimeData(mime);
    return {};
}

SoundEditor::EditorStatus SoundEditor::pasteClip()
{
    QClipboard *board = clipboard();
    const QMimeData *mime = board ? board->mimeData() : nullptr;
    QByteArray data;
    if (mime)
        data = mime->hasFormat(kWavMime) ? mime->data(kWavMime) : mime->data(kWavMimeOld);
    // No clipboard, no data and bytes that do not decode all end in the same NoClipboardSound
    // failure.
    auto clip = soundFromBytes(data.toStdString());
    if (!clip)
        return failWith(NoClipboardSound, tr("The clipboard holds no sound."));
    // With nothing loaded an empty sound is installed first, so matching keeps the clip's format
    // and the paste replaces it as an ordinary undoable edit.
    if (!m_sound || m_sound->empty()) {
        replaceSound(std::make_shared<Sound>());
    }
    const Sound matched = matching(std::move(clip).value(), *m_sound);
    // An insert at the load position needs a sound with content; otherwise the clip replaces the
    // whole sound.
    const bool insert = m_loadMode == Insert && !m_sound->empty();
    return edit(PasteOp, [&](Sound &s) {
        return insert ? insertSound(s, frameAt(s, m_insertMs), matched)
                      : audio::replaceSound(s, matched, &m_undoFiles);
    });
}

// ---- export

int SoundEditor::getCbrCount(int sampleRate) const { return int(mp3CbrRates(sampleRate).size()); }

// Rates are listed in kbit/s and returned in bit/s, so 128 becomes 128000.0; an index outside the
// list gives 0.
double SoundEditor::getCbrValue(int sampleRate, int index) const
{
    const auto rates = mp3CbrRates(sampleRate);
    return index >= 0 && index < int(rates.size()) ? rates[size_t(index)] * 1000.0 : 0.0;
}

int SoundEditor::getCodecCount() const { return int(wavCodecs().size()); }

QString SoundEditor::getCodecName(int codec) const
{
    const auto &codecs = wavCodecs();
    return codec >= 0 && codec < int(codecs.size()) ? QString::fromStdString(codecs[size_t(codec)].name)
                                                     : QString();
}

int SoundEditor::getCodecFormatCount(int codec) const
{
    const auto &codecs = wavCodecs();
    return codec >= 0 && codec < int(codecs.size()) ? int(codecs[size_t(codec)].formats.size()) : 0;
}

QString SoundEditor::getCodecFormatName(int codec, int format) const
{
    // getCodecFormatCount gives 0 for an unknown codec too, so this one check guards both indices.
    if (format < 0 || format >= getCodecFormatCount(codec))
        return {};
    return QString::fromStdString(wavCodecs()[size_t(codec)].formats[size_t(format)].name);
}

int SoundEditor::exportToFile(int sampleRate, int channels, const QString &path)
{
    return report(startExport(sampleRate, channels, path));
}

SoundEditor::EditorStatus SoundEditor::startExport(int sampleRate, int channels, const QString &path)
{
    if (!m_sound || m_sound->empty()) {
        queue([this] { emit SoundExportDone(0); });
        return failWith(NoSound, tr("There is no sound to export."));
    }
    // The task holds its own reference to the sound and copies of the settings and path, so a
    // later edit, setting change or load leaves the file being written untouched.
    SoundPtr snapshot = m_sound;
    const ExportSettings settings = m_export;
    const std::string target = path.toStdString();
    m_workers.start([this, snapshot, settings, target, sampleRate, channels]() mutable {
        const Status written = exportSound(target, *snapshot, sampleRate, channels, settings);
        snapshot.reset(); // before the event: an edit after it need not copy the sound
        const QString reason = written.ok() ? QString() : written.reason();
        // Posted back to the editor's thread, where report sets the last error for a failure found
        // after exportToFile already returned 0.
        QMetaObject::invokeMethod(this, [this, reason] {
            if (!reason.isEmpty())
                report(failWith(WriteFailed, reason));
            emit SoundExportDone(reason.isEmpty() ? 1 : 0);
        }, Qt::QueuedConnection);
    });
    return {};
}

// ---- analysis

void SoundEditor::analyze()
{
    // Each analysis takes a new generation; only the latest stores its peaks, while older ones
    // still emit their progress and done signals.
    const int generation = ++m_analysisGeneration;
    SoundPtr sound = m_sound;
    // Read on this thread before the task starts, so the worker never touches the model.
    const int64_t block = m_analyzer.blockFrames();
    queue([this] { emit WaveAnalysisStart(); });
    m_workers.start([this, sound, block, generation]() mutable {
        int reported = 0;
        auto peaks = std::make_shared<PeakCache>();
        if (sound)
            *peaks = buildPeakCache(*sound, block, [&](int percent) {
                // Progress is posted only in steps of at least 10 percent: reports of 3, 12, 19
                // and 25 post 12 and 25.
                if (percent >= reported + 10) {
                    reported = percent;
                    QMetaObject::invokeMethod(this, [this, percent] { emit WaveAnalysisPerc(percent); },
                                              Qt::QueuedConnection);
                }
                // Returning true lets the build go on; nothing here cancels it.
                return true;
            });
        const int rate = sound ? sound->sampleRate : 0;
        sound.reset(); // before the event: an edit after it need not copy the sound
        // The peaks travel in a shared pointer and are moved into the model only when this is
        // still the latest generation.
        QMetaObject::invokeMethod(this, [this, peaks, rate, generation] {
            if (generation == m_analysisGeneration)
                m_analyzer.setPeaks(std::move(*peaks), rate);
            emit WaveAnalysisPerc(100);
            emit WaveAnalysisDone();
        }, Qt::QueuedConnection);
    });
}

} // namespace orv::audio
