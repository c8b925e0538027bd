#include "recorder/core/TakeStream.h"

#include "audio/codec/WavStream.h"
#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "base/SafeFiles.h"
#include "recorder/core/CutOffRecording.h"

#include <QFileInfo>

#include <chrono>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::take {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHeaderEvery = std::chrono::milliseconds(250);
constexpr auto kFlushEvery = std::chrono::seconds(1);

// Seals the draft the stream holds to its whole frames (CutOffRecording). The draft is
// opened once more, for reading too, by its name, which must still hold the very file
// the stream wrote; the stream's own opening keeps the lock, so this one does not try it.
// A draft left under its stopped name is given the `recorded` frames of the recording
// (0 for any other), and says in its header when it holds fewer: the next start would
// otherwise place it as the take.
void sealOwnDraft(const files::DraftFile &file, int64_t recorded)
{
    auto opened = files::RegularFile::open(file.path(), files::RegularFile::Access::ReadWrite);
    struct stat own {};
    if (!opened || file.fd() < 0 || ::fstat(file.fd(), &own) != 0 || own.st_dev != opened->info().st_dev
        || own.st_ino != opened->info().st_ino)
        return; // left as written: the next start seals what it holds
    const auto sealed = sealCutOffWav(*opened);
    if (sealed && recorded > *sealed)
        (void)markCutShort(*opened, recorded);
}

} // namespace

struct TakeStream::Draft {
    std::optional<files::DraftFile> file;
    std::optional<audio::WavStream> wav;
    QString path; // while it is the stream's (the file keeps it locked under every name: DraftFile)
    Clock::time_point headerWritten = Clock::now();
    Clock::time_point flushed = Clock::now();
    // The name changes on the thread that tells the Stop as well as on the stream's own.
    std::mutex names;
    bool holdsAll = true; // until a write is refused: then it is a recording cut off

    void forget() { path.clear(); }

    // A step of the file that may rename it. The lock is on the file's opening, so it
    // goes with the file to each new name: a recovery never sees it unheld. Called with
    // `names` locked.
    Status rename(Status (files::DraftFile::*step)())
    {
        Status done = (*file.*step)();
        path = file->path();
        return done;
    }
};

std::shared_ptr<TakeStream> TakeStream::start(const QString &target, const audio::WavSpec &spec)
{
    return std::shared_ptr<TakeStream>(new TakeStream(target, spec));
}

TakeStream::TakeStream(QString target, const audio::WavSpec &spec)
    : m_target(std::move(target)), m_spec(spec), m_draft(std::make_unique<Draft>()), m_thread([this] { run(); })
{
}

TakeStream::~TakeStream()
{
    {
        std::lock_guard lock(m_lock);
        m_quitting = true;
    }
    m_wake.notify_one();
    m_thread.join();
    m_draft->wav.reset();
    m_draft->forget();
    m_draft->file.reset(); // a draft that was not placed goes with the stream
}

void TakeStream::frames(const float *samples, int64_t count)
{
    if (count <= 0)
        return;
    {
        // Each hand-over is a piece of its own: however far the writing lags, handing
        // frames over costs the collecting thread their copy and no more.
        std::vector<float> piece;
        try {
            piece.assign(samples, samples + count * m_spec.channels);
        } catch (const std::bad_alloc &) {
        }
        std::lock_guard lock(m_lock);
        if (m_stopped || m_framesLost)
            return;
        // Without memory for the frames, the draft holds less than the recording from here on.
        try {
            if (piece.empty()) {
                m_framesLost = true;
            } else {
                m_pending.push_back(std::move(piece));
                m_handed += count;
            }
        } catch (const std::bad_alloc &) {
            m_framesLost = true;
        }
    }
    m_wake.notify_one();
}

void TakeStream::stopped()
{
    markStopped(); // first: from here on a kill leaves the take, not a recording cut off
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_wake.notify_one();
}

void TakeStream::markStopped()
{
    Draft &draft = *m_draft;
    std::lock_guard names(draft.names);
    // Refused (a folder that takes no new name), the draft stays a recording cut off.
    if (draft.holdsAll && draft.file && draft.file->stoppedName() != draft.path)
        (void)draft.rename(&files::DraftFile::markStopped);
}

std::optional<QString> TakeStream::refusal() const
{
    std::lock_guard lock(m_lock);
    return m_refusal;
}

void TakeStream::run()
{
    Draft &draft = *m_draft;
    QString path;
    {
        std::lock_guard names(draft.names);
        auto file = files::DraftFile::growingBeside(m_target);
        if (file) {
            draft.file.emplace(std::move(*file));
            path = draft.path = draft.file->path();
        } else {
            m_written = file.error();
        }
    }
    if (draft.file) {
        auto wav = audio::WavStream::open(draft.file->fd(), m_target.toStdString(), m_spec);
        if (wav)
            draft.wav.emplace(std::move(*wav));
        else
            m_written = wav.error();
        // The draft's name outlives a power cut from its first frame on.
        if (m_written)
            m_written = files::syncFolder(QFileInfo(path).absolutePath());
    }
    if (!m_written)
        keepWritten();
    std::vector<std::vector<float>> batch;
    for (;;) {
        bool stop = false;
        bool lost = false;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait_for(lock, kHeaderEvery, [this] { return !m_pending.empty() || m_stopped || m_quitting; });
            if (m_quitting)
                return;
            batch.swap(m_pending);
            stop = m_stopped; // every frame came before the Stop: the batch holds the rest
            lost = m_framesLost;
        }
        write(batch);
        batch.clear();
        if (lost && m_written) {
            m_written = fail(QStringLiteral("The computer ran out of memory: the recording of %1 could not be written "
                                            "on as it came.").arg(m_target));
            keepWritten();
        }
        if (stop)
            break;
    }
    finish();
}

void TakeStream::write(const std::vector<std::vector<float>> &batch)
{
    Draft &draft = *m_draft;
    if (!m_written || !draft.wav)
        return;
    Status done;
    for (const std::vector<float> &piece : batch)
        if (done)
            done = draft.wav->write(piece.data(), int64_t(piece.size()) / m_spec.channels);
    const auto now = Clock::now();
    if (done && now - draft.headerWritten >= kHeaderEvery) {
        done = draft.wav->updateHeader();
        draft.headerWritten = now;
    }
    if (done && now - draft.flushed >= kFlushEvery) {
        if (::fdatasync(draft.file->fd()) != 0)
            done = fail(files::systemFailure("Writing", m_target, errno));
        draft.flushed = now;
    }
    if (!done) {
        m_written = done;
        keepWritten();
    }
}

void TakeStream::keepWritten()
{
    Draft &draft = *m_draft;
    draft.wav.reset(); // its own header of the file no longer tells what the file holds
    bool stoppedNameStayed = false;
    {
        std::lock_guard names(draft.names);
        draft.holdsAll = false;
        if (draft.file) {
            // Less than the recording: a kill keeps it beside the take, never over it.
            // Where the folder refuses the name, its header says as much (sealOwnDraft).
            (void)draft.rename(&files::DraftFile::markRefused);
            stoppedNameStayed = draft.path == draft.file->stoppedName();
        }
    }
    int64_t recorded = 0;
    if (stoppedNameStayed) {
        std::lock_guard lock(m_lock);
        recorded = m_handed;
    }
    if (draft.file)
        sealOwnDraft(*draft.file, recorded);
    std::lock_guard lock(m_lock);
    m_refusal = m_written.reason();
}

void TakeStream::finish()
{
    Draft &draft = *m_draft;
    markStopped(); // where the Stop came before the draft was made
    if (m_written && draft.wav) {
        m_written = draft.wav->close();
        if (!m_written)
            keepWritten();
    }
    if (m_written && draft.file) {
        std::lock_guard names(draft.names);
        m_written = draft.rename(&files::DraftFile::finishGrowing);
    }
    {
        std::lock_guard lock(m_lock);
        m_finished = true;
    }
    m_done.notify_all();
}

Result<TakeStream::Written> TakeStream::finished()
{
    std::unique_lock lock(m_lock);
    m_done.wait(lock, [this] { return m_finished; });
    if (!m_written)
        return m_written.error();
    std::lock_guard names(m_draft->names);
    if (m_draft->path.isEmpty())
        return fail(QStringLiteral("The recording's draft of %1 was placed or removed already.").arg(m_target));
    return Written{m_draft->path, m_draft->wav ? m_draft->wav->frames() : 0};
}

void TakeStream::placed()
{
    std::lock_guard lock(m_lock);
    std::lock_guard names(m_draft->names);
    if (!m_finished || !m_draft->file)
        return;
    m_draft->file->release();
    m_draft->forget();
}

} // namespace orv::take
