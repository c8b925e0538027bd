#pragma once
// A line's recording written to disk while it is made: its frames go to a growing
// draft beside the take, on a thread of the stream's own, so the thread that collects
// them never waits for the disk. The draft's header tells what it holds at least every
// quarter of a second and the file is flushed every second, so a kill loses only what
// was not collected yet; the next start keeps a draft that never got its Stop beside
// the take (TakeDrafts). The Stop is on disk at once, the draft renamed to a stopped
// draft's name by the caller that tells it, so a kill from then on leaves the line's
// take; then the draft gets its final header, is flushed and takes the name of a
// complete draft, which the save places as the take. A write the disk refuses ends the
// writing, never the recording: what the draft holds is sealed to its whole frames and
// kept, under a name that says the disk refused it, until the stream goes. The draft is locked under each
// of its names for as long as the stream writes or holds it (DraftFile), so no
// recovery, of this program or another, touches it.

#include "audio/base/FrameTap.h"
#include "audio/codec/SoundFile.h"
#include "base/Result.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orv::take {

class TakeStream : public audio::FrameTap {
public:
    // Writes frames of `spec` (the recording's rate and channel count, the take's sample
    // format) beside `target`. What cannot be written fails the stream, never the recording.
    static std::shared_ptr<TakeStream> start(const QString &target, const audio::WavSpec &spec);
    ~TakeStream() override;
    TakeStream(const TakeStream &) = delete;
    TakeStream &operator=(const TakeStream &) = delete;

    void frames(const float *samples, int64_t count) override;
    void stopped() override; // may be told more than once; the first marks the Stop on disk

    // Why the draft is no longer written as frames come (the disk refused it), once
    // that happened; the recording goes on in memory.
    std::optional<QString> refusal() const;

    // Once stopped: waits until every frame is written and the draft is complete. Its
    // path and frame count, or why the stream failed.
    struct Written {
        QString draft;
        int64_t frames;
    };
    Result<Written> finished();
    const audio::WavSpec &spec() const { return m_spec; }
    // The complete draft holds the take's name now: it is no draft of the stream's any more.
    void placed();

private:
    struct Draft;
    TakeStream(QString target, const audio::WavSpec &spec);
    void run();
    // On the stream's thread: writes `batch`, keeps the header and the disk up to date.
    void write(const std::vector<std::vector<float>> &batch);
    void finish();
    // The Stop is marked on the draft's name, unless the draft holds less than the recording.
    void markStopped();
    // On the stream's thread, after the first failure: what the draft holds is kept.
    void keepWritten();

    const QString m_target;
    const audio::WavSpec m_spec;
    std::unique_ptr<Draft> m_draft; // the stream's thread's until done
    Status m_written;               // ok, or the first failure

    mutable std::mutex m_lock;
    std::condition_variable m_wake; // frames, the Stop or the end came
    std::condition_variable m_done; // everything is written
    std::vector<std::vector<float>> m_pending; // the frames of each hand-over, in order
    int64_t m_handed = 0; // the frames the recording handed on
    bool m_stopped = false;
    bool m_framesLost = false; // no memory was left to hand frames over: the draft ends there
    bool m_quitting = false;
    bool m_finished = false;
    std::optional<QString> m_refusal;
    std::thread m_thread; // last: it uses every member above
};

} // namespace orv::take
