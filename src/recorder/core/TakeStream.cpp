#include "recorder/core/TakeStream.h"

#include "audio/codec/WavStream.h"
#include "base/DraftFile.h"
#include "base/SafeFiles.h"

#include <QFileInfo>

#include <chrono>
#include <optional>
#include <unistd.h>

namespace orv::take {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHeaderEvery = std::chrono::milliseconds(250);
constexpr auto kFlushEvery = std::chrono::seconds(1);

} // namespace

struct TakeStream::Draft {
    std::optional<files::DraftFile> file;
    std::optional<audio::WavStream> wav;
    QString path; // while it is the stream's (the file keeps it locked: DraftFile)
    Clock::time_point headerWritten = Clock::now();
    Clock::time_point flushed = Clock::now();

    void forget() { path.clear(); }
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
        std::lock_guard lock(m_lock);
        if (m_stopped)
            return;
        m_pending.insert(m_pending.end(), samples, samples + count * m_spec.channels);
    }
    m_wake.notify_one();
}

void TakeStream::stopped()
{
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_wake.notify_one();
}

void TakeStream::run()
{
    Draft &draft = *m_draft;
    auto file = files::DraftFile::growingBeside(m_target);
    if (file) {
        draft.file.emplace(std::move(*file));
        draft.path = draft.file->path();
        auto wav = audio::WavStream::open(draft.file->fd(), m_target.toStdString(), m_spec);
        if (wav)
            draft.wav.emplace(std::move(*wav));
        else
            m_written = wav.error();
        // The draft's name outlives a power cut from its first frame on.
        if (m_written)
            m_written = files::syncFolder(QFileInfo(draft.path).absolutePath());
    } else {
        m_written = file.error();
    }
    std::vector<float> batch;
    for (;;) {
        bool stop = false;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait_for(lock, kHeaderEvery, [this] { return !m_pending.empty() || m_stopped || m_quitting; });
            if (m_quitting)
                return;
            batch.swap(m_pending);
            stop = m_stopped; // every frame came before the Stop: the batch holds the rest
        }
        write(batch);
        batch.clear();
        if (stop)
            break;
    }
    finish();
}

void TakeStream::write(const std::vector<float> &batch)
{
    Draft &draft = *m_draft;
    if (!m_written || !draft.wav)
        return;
    if (!batch.empty())
        m_written = draft.wav->write(batch.data(), int64_t(batch.size()) / m_spec.channels);
    const auto now = Clock::now();
    if (m_written && now - draft.headerWritten >= kHeaderEvery) {
        m_written = draft.wav->updateHeader();
        draft.headerWritten = now;
    }
    if (m_written && now - draft.flushed >= kFlushEvery) {
        if (::fdatasync(draft.file->fd()) != 0)
            m_written = fail(files::systemFailure("Writing", draft.path, errno));
        draft.flushed = now;
    }
}

void TakeStream::finish()
{
    Draft &draft = *m_draft;
    if (m_written && draft.wav)
        m_written = draft.wav->close();
    if (m_written && draft.file) {
        // The file's lock goes with it to its complete name: a recovery never sees it unheld.
        m_written = draft.file->finishGrowing();
        draft.path = draft.file->path();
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
    if (m_draft->path.isEmpty())
        return fail(QStringLiteral("The recording's draft of %1 was placed or removed already.").arg(m_target));
    return Written{m_draft->path, m_draft->wav ? m_draft->wav->frames() : 0};
}

void TakeStream::placed()
{
    std::lock_guard lock(m_lock);
    if (!m_finished || !m_draft->file)
        return;
    m_draft->file->release();
    m_draft->forget();
}

void TakeStream::drop()
{
    std::lock_guard lock(m_lock);
    if (!m_finished)
        return;
    m_draft->wav.reset();
    m_draft->forget();
    m_draft->file.reset();
}

} // namespace orv::take
