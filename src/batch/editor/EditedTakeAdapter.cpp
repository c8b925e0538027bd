/*
 * A BatchEditor that edits a take it opened from a file itself, or forwards calls to the
 * whole-window editor while that editor's sound is handed over. m_handed makes the choice:
 * loadFromFile clears it and loadHandedSound sets it, and the connections re-emit the whole
 * editor's signals only while it is set. Its own operations run at once and then post their
 * completion signal through the event queue, so the caller has the return code before the signal
 * arrives. Errors are kept through report, and export runs on one worker thread.
 */
#include "batch/editor/EditedTakeAdapter.h"

#include "audio/codec/ExportFormat.h"
#include "audio/controls/SoundEditor.h"
#include "audio/dsp/FrameRange.h"
#include "batch/editor/SoundEditorAdapter.h"

namespace orv::batch {

using audio::SoundEditor;

namespace {

// The shortest silent run a silence removal takes, as the sound editor control's.
constexpr qint64 kShortestRemovedSilenceMs = 20;

} // namespace

EditedTakeAdapter::EditedTakeAdapter(BatchEditor &whole, QObject *parent) : BatchEditor(parent), m_whole(whole)
{
    // A single worker thread means exports never overlap.
    m_workers.setMaxThreadCount(1);
    // The whole editor's signals pass through only while its sound is in use, so they never mix
    // with this take's signals.
    connect(&m_whole, &BatchEditor::loadingDone, this, [this](int result) {
        if (m_handed)
            emit loadingDone(result);
    });
    connect(&m_whole, &BatchEditor::editDone, this, [this](int operation, int result) {
        if (m_handed)
            emit editDone(operation, result);
    });
    connect(&m_whole, &BatchEditor::audibleRangeDetected, this, [this](qint64 begin, qint64 end) {
        if (m_handed)
            emit audibleRangeDetected(begin, end);
    });
    connect(&m_whole, &BatchEditor::exportDone, this, [this](int result) {
        if (m_handed)
            emit exportDone(result);
    });
}

// Waiting here keeps a running export from touching m_take after destruction.
EditedTakeAdapter::~EditedTakeAdapter() { m_workers.waitForDone(); }

// Returns the code so that callers can write return report(...).
int EditedTakeAdapter::report(int code, const QString &text)
{
    m_errorCode = code;
    m_errorText = text;
    return code;
}

int EditedTakeAdapter::loadFromFile(const QString &path)
{
    m_handed = false;
    // Reset before opening, so a failed open leaves no take from the previous file.
    m_take.reset();
    auto take = audio::EditedTake::open(path.toStdString());
    if (!take)
        return report(SoundEditor::Unreadable, take.reason());
    m_take.emplace(std::move(take).value());
    // Queued, so loadingDone arrives after this call has returned its code.
    QMetaObject::invokeMethod(this, [this] { emit loadingDone(1); }, Qt::QueuedConnection);
    return report(SoundEditor::NoError);
}

int EditedTakeAdapter::loadHandedSound()
{
    m_handed = true;
    m_take.reset();
    // The own take is released; from now on the whole editor's sound is used.
    return m_whole.loadHandedSound();
}

// Always forwarded, whatever m_handed holds.
int EditedTakeAdapter::handBack() { return m_whole.handBack(); }

qint64 EditedTakeAdapter::durationMs() const
{
    if (m_handed)
        return m_whole.durationMs();
    return m_take ? m_take->durationMs() : 0;
}

int EditedTakeAdapter::edit(int operation, const std::function<Status(audio::EditedTake &)> &change)
{
    // Without a take, change never runs, but editDone is still posted with result 0.
    const Status done = m_take ? change(*m_take) : Status(fail(QStringLiteral("No sound is loaded.")));
    QMetaObject::invokeMethod(this, [this, operation, ok = done.ok()] { emit editDone(operation, ok ? 1 : 0); },
                              Qt::QueuedConnection);
    if (!m_take)
        return report(SoundEditor::NoSound, done.reason());
    // A failed change is reported as Unreadable, with its reason.
    return done ? report(SoundEditor::NoError) : report(SoundEditor::Unreadable, done.reason());
}

int EditedTakeAdapter::deleteRange(qint64 beginMs, qint64 endMs)
{
    if (m_handed)
        return m_whole.deleteRange(beginMs, endMs);
    // Capturing by reference works because edit runs the change before this call returns.
    return edit(SoundEditor::DeleteOp, [&](audio::EditedTake &take) {
        take.remove(audio::rangeFromMs(take.frames(), take.sampleRate(), beginMs, endMs));
        return Status{};
    });
}

int EditedTakeAdapter::insertSilence(qint64 positionMs, qint64 lengthMs)
{
    if (m_handed)
        return m_whole.insertSilence(positionMs, lengthMs);
    return edit(SoundEditor::InsertSilenceOp, [&](audio::EditedTake &take) {
        take.insertSilence(audio::frameAt(take.frames(), take.sampleRate(), positionMs),
                           audio::framesForMs(take.sampleRate(), lengthMs));
        return Status{};
    });
}

int EditedTakeAdapter::removeSilence(qint64 fromMs, qint64 toMs, int threshold)
{
    if (m_handed)
        return m_whole.removeSilence(fromMs, toMs, threshold);
    return edit(SoundEditor::RemoveSilenceOp, [&](audio::EditedTake &take) {
        return take.removeSilence(audio::rangeFromMs(take.frames(), take.sampleRate(), fromMs, toMs), threshold,
                                  audio::framesForMs(take.sampleRate(), kShortestRemovedSilenceMs));
    });
}

int EditedTakeAdapter::normalize(double levelPercent)
{
    if (m_handed)
        return m_whole.normalize(levelPercent);
    return edit(SoundEditor::NormalizeOp, [&](audio::EditedTake &take) { return take.normalize(levelPercent); });
}

int EditedTakeAdapter::detectAudibleRange(int threshold)
{
    if (m_handed)
        return m_whole.detectAudibleRange(threshold);
    // Without a take, the range 0 to 0 is posted and NoError is returned.
    qint64 begin = 0, end = 0;
    int code = report(SoundEditor::NoError);
    if (m_take) {
        if (auto range = m_take->audibleRange(threshold); !range) {
            // The file could not be read again: nothing found, and the reason kept.
            code = report(SoundEditor::Unreadable, range.reason());
        } else {
            begin = audio::msAt(m_take->sampleRate(), range->begin);
            end = audio::msAt(m_take->sampleRate(), range->end);
        }
    }
    QMetaObject::invokeMethod(this, [this, begin, end] { emit audibleRangeDetected(begin, end); },
                              Qt::QueuedConnection);
    return code;
}

int EditedTakeAdapter::exportToFile(const OutputPlan &output, double peakPercent, const QString &path)
{
    if (m_handed)
        return m_whole.exportToFile(output, peakPercent, path);
    // An empty or missing take posts exportDone(0) and drops the take.
    if (!m_take || m_take->frames() == 0) {
        m_take.reset();
        QMetaObject::invokeMethod(this, [this] { emit exportDone(0); }, Qt::QueuedConnection);
        return report(SoundEditor::NoSound, tr("There is no sound to export."));
    }
    const audio::ExportSettings settings = exportSettingsOf(output, peakPercent);
    const std::string target = path.toStdString();
    // Copied so that the worker reads nothing from output after this call returns.
    const int rate = output.sampleRate, channels = output.channels;
    // The run waits for exportDone before its next call: the take is the export's alone.
    m_workers.start([this, settings, target, rate, channels] {
        const Status written = audio::exportTake(target, *m_take, rate, channels, settings);
        const QString reason = written.ok() ? QString() : written.reason();
        // The result is carried back to this object's thread, where report and the reset of m_take
        // run.
        QMetaObject::invokeMethod(this, [this, reason] {
            if (!reason.isEmpty())
                report(SoundEditor::WriteFailed, reason);
            m_take.reset(); // the export ends a file's steps: its file is let go
            emit exportDone(reason.isEmpty() ? 1 : 0);
        }, Qt::QueuedConnection);
    });
    // NoError only means the export has started; its outcome comes with exportDone.
    return report(SoundEditor::NoError);
}

// The error source follows m_handed, just as the operations do.
int EditedTakeAdapter::lastErrorCode() const { return m_handed ? m_whole.lastErrorCode() : m_errorCode; }

QString EditedTakeAdapter::lastErrorText() const { return m_handed ? m_whole.lastErrorText() : m_errorText; }

} // namespace orv::batch
