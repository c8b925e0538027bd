/*
 * Converts interleaved float frames to another rate and channel count with libsoxr. FrameConverter
 * works at the smaller channel count: push mixes input down in blocks of 65536 frames and
 * resamples when the rates differ, then deliver spreads the result to the output count before the
 * sink. finish must follow the last push to flush what the resampler holds. streamConverted picks
 * one of three ways for a sound: passing blocks through untouched, resampling a block ahead on a
 * second thread when nothing needs mixing down, or pushing through a FrameConverter.
 */
#include "audio/codec/FrameConverter.h"

#include <soxr.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>

namespace orv::audio {

namespace {

constexpr int64_t kBlockFrames = 1 << 16;

struct SoxrDeleter {
    void operator()(soxr_t r) const { soxr_delete(r); }
};
using SoxrHandle = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;

Result<SoxrHandle> makeResampler(int inRate, int outRate, int channels)
{
    soxr_error_t error = nullptr;
    // Interleaved float in and out, high quality, and one thread for soxr's own work.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_t r = soxr_create(inRate, outRate, unsigned(channels), &error, &io, &quality, &runtime);
    if (error)
        return fail(QStringLiteral("The sample rate converter could not start: ") + QString::fromUtf8(error));
    return SoxrHandle(r);
}

// Blocks converted ahead of the sink are larger: the two threads meet once per block.
constexpr int64_t kAheadBlockFrames = 1 << 20;

// A whole block through the converter (`in` null: what the converter still holds, at
// the end), into `out`.
soxr_error_t convertWhole(soxr_t r, const float *in, size_t count, int channels, double ratio, std::vector<float> &out)
{
    out.clear();
    size_t consumed = 0;
    for (;;) {
        // The room covers the input left at the ratio plus 4096 frames; e.g. 1048576 frames from
        // 48000 to 44100 Hz give 963379 + 4096 = 967475. When flushing it is 4096.
        const size_t room = size_t(double(in ? count - consumed : 0) * ratio) + 4096;
        const size_t had = out.size() / size_t(channels); // frames
        out.resize((had + room) * size_t(channels));
        size_t used = 0, produced = 0;
        if (soxr_error_t e = soxr_process(r, in ? in + consumed * size_t(channels) : nullptr, in ? count - consumed : 0,
                                          &used, out.data() + had * size_t(channels), room, &produced))
            return e;
        out.resize((had + produced) * size_t(channels));
        consumed += used;
        // Done once a pass leaves room unfilled: with input, when all of it is used; when
        // flushing, when a pass produces nothing. Otherwise out grows by another room and soxr
        // runs again.
        if (produced < room && (in ? consumed >= count : produced == 0))
            return nullptr;
    }
}

// A sound at another rate whose channels need no mixing: the converter works a block
// ahead of the sink on a thread of its own, so converting the next block and writing
// this one overlap. One converter, used by one thread at a time (the converters of
// this library share state between instances: two must never run at once), so the
// output is the same as converting in line.
Status streamResampledAhead(const float *data, int64_t frames, int channels, int inRate, int outRate,
                            const std::function<Status(const float *, int64_t)> &deliver)
{
    auto made = makeResampler(inRate, outRate, channels);
    if (!made)
        return made.error();
    const SoxrHandle converter = std::move(made).value();
    const double ratio = double(outRate) / double(inRate);
    struct Block {
        std::vector<float> out;
        soxr_error_t error = nullptr;
    } blocks[2];
    // At or past the end the input pointer is null and n is 0, which flushes the converter.
    auto convert = [&](Block &b, int64_t at, int64_t n) {
        b.error = convertWhole(converter.get(), at < frames ? data + at * channels : nullptr, size_t(n), channels,
                               ratio, b.out);
    };
    auto hand = [&](Block &b) -> Status {
        if (b.error)
            return fail(QStringLiteral("Sample rate conversion failed: ") + QString::fromUtf8(b.error));
        const int64_t n = int64_t(b.out.size()) / channels;
        return n ? deliver(b.out.data(), n) : Status{};
    };
    // Blocks up to the end, then one that empties the converter.
    std::future<void> ahead;
    // current is the block being converted; 1 - current holds the one converted before it, handed
    // to the sink meanwhile. E.g. 2.5 blocks of frames convert at 0, 1M and 2M, then flush at 3M;
    // each turn hands on the block before.
    int current = 0;
    for (int64_t at = 0;; at += kAheadBlockFrames) {
        const int64_t n = std::clamp<int64_t>(frames - at, 0, kAheadBlockFrames);
        // Waiting here before starting the next conversion keeps the one converter in a single
        // thread at a time.
        if (ahead.valid())
            ahead.get(); // the converter is free again
        std::future<void> next = std::async(std::launch::async, convert, std::ref(blocks[current]), at, n);
        if (at > 0)
            if (Status s = hand(blocks[1 - current]); !s)
                return s; // `next` is waited for on the way out
        ahead = std::move(next);
        current = 1 - current;
        if (at >= frames)
            break;
    }
    // Waits for the final, flushing conversion and hands it on.
    ahead.get();
    return hand(blocks[1 - current]);
}

} // namespace

void mixChannels(const float *in, int64_t frames, int inChannels, int outChannels, float *out)
{
    // Equal counts copy; to mono, the channels are averaged; otherwise output channel c takes
    // input channel c % in, so mono to stereo duplicates and 6 to 2 keeps channels 0 and 1.
    if (inChannels == outChannels) {
        std::copy(in, in + frames * inChannels, out);
    } else if (outChannels == 1) {
        const float scale = 1.0f / float(inChannels);
        for (int64_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < inChannels; ++c)
                sum += in[f * inChannels + c];
            out[f] = sum * scale;
        }
    } else {
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < outChannels; ++c)
                out[f * outChannels + c] = in[f * inChannels + c % inChannels];
    }
}

struct FrameConverter::Resampler {
    SoxrHandle handle;
};

FrameConverter::FrameConverter(FrameConverter &&) noexcept = default;
FrameConverter &FrameConverter::operator=(FrameConverter &&) noexcept = default;
FrameConverter::~FrameConverter() = default;

Result<FrameConverter> FrameConverter::make(int inRate, int inChannels, int outRate, int outChannels)
{
    if (inRate <= 0 || inChannels <= 0)
        return fail("The sound has no valid sample rate or channel count.");
    FrameConverter c;
    c.m_inRate = inRate;
    c.m_inChannels = inChannels;
    c.m_outRate = outRate > 0 ? outRate : inRate;
    c.m_outChannels = outChannels > 0 ? outChannels : inChannels;
    // Resample with the smaller channel count: mix down before, duplicate after.
    c.m_workChannels = std::min(c.m_inChannels, c.m_outChannels);
    if (c.m_inRate != c.m_outRate) {
        auto made = makeResampler(c.m_inRate, c.m_outRate, c.m_workChannels);
        if (!made)
            return made.error();
        c.m_resampler = std::make_unique<Resampler>(Resampler{std::move(made).value()});
        const double ratio = double(c.m_outRate) / double(c.m_inRate);
        // m_converted holds one 65536-frame block's output at the ratio plus 1024 frames; e.g.
        // 44100 to 48000 Hz gives 71331 + 1024 frames. When soxr has more, resample loops.
        c.m_converted.resize(size_t((int64_t(double(kBlockFrames) * ratio) + 1024) * c.m_workChannels));
    }
    return c;
}

Status FrameConverter::deliver(const float *frames, int64_t count, const FrameSink &sink)
{
    if (count <= 0)
        return {};
    // With nothing to expand, the sink gets the frames as they are.
    if (m_outChannels == m_workChannels)
        return sink(frames, count);
    // m_expanded only grows and is reused across calls.
    if (int64_t(m_expanded.size()) < count * m_outChannels)
        m_expanded.resize(size_t(count * m_outChannels));
    mixChannels(frames, count, m_workChannels, m_outChannels, m_expanded.data());
    return sink(m_expanded.data(), count);
}

// `frames` null: empties the converter.
Status FrameConverter::resample(const float *frames, int64_t count, const FrameSink &sink)
{
    soxr_t r = m_resampler->handle.get();
    const size_t capacity = m_converted.size() / size_t(m_workChannels);
    size_t consumed = 0;
    do {
        size_t used = 0, produced = 0;
        const float *from = frames ? frames + consumed * size_t(m_workChannels) : nullptr;
        const size_t left = frames ? size_t(count) - consumed : 0;
        // soxr may take part of the input and keep output back, so the loop repeats and delivers
        // each pass until all input is used, or when flushing until a pass produces nothing.
        if (soxr_error_t e = soxr_process(r, from, left, &used, m_converted.data(), capacity, &produced))
            return fail(QStringLiteral("Sample rate conversion failed: ") + QString::fromUtf8(e));
        consumed += used;
        if (Status s = deliver(m_converted.data(), int64_t(produced), sink); !s)
            return s;
        if (!frames && produced == 0)
            break; // flushed
    } while (!frames || consumed < size_t(count));
    return {};
}

Status FrameConverter::push(const float *frames, int64_t count, const FrameSink &sink)
{
    // Blocks of at most 65536 frames keep m_mixed and m_converted big enough.
    for (int64_t at = 0; at < count; at += kBlockFrames) {
        const int64_t n = std::min(kBlockFrames, count - at);
        const float *block = frames + at * m_inChannels;
        if (m_inChannels != m_workChannels) {
            m_mixed.resize(size_t(kBlockFrames * m_workChannels));
            mixChannels(block, n, m_inChannels, m_workChannels, m_mixed.data());
            block = m_mixed.data();
        }
        // Without a resampler, the mixed frames go straight to deliver.
        if (Status s = m_resampler ? resample(block, n, sink) : deliver(block, n, sink); !s)
            return s;
    }
    return {};
}

Status FrameConverter::finish(const FrameSink &sink)
{
    // Only a resampler holds frames between pushes.
    return m_resampler ? resample(nullptr, 0, sink) : Status{};
}

Status streamConverted(const Sound &sound, int sampleRate, int channels, const FrameSink &sink)
{
    auto made = FrameConverter::make(sound.sampleRate, sound.channels, sampleRate, channels);
    if (!made)
        return made.error();
    FrameConverter &converter = *made;
    const int64_t frames = sound.frames();
    const float *data = sound.samples.data();
    // Same rate and channels: the sound's own samples go to the sink in blocks.
    if (sound.sampleRate == converter.outRate() && sound.channels == converter.outChannels()) {
        for (int64_t at = 0; at < frames; at += kBlockFrames)
            if (Status s = sink(data + at * sound.channels, std::min(kBlockFrames, frames - at)); !s)
                return s;
        return {};
    }
    // With no channels to mix down, resampling runs at the sound's channel count and the output is
    // expanded afterwards.
    if (sound.sampleRate != converter.outRate() && sound.channels <= converter.outChannels()) {
        // Nothing to mix down: the converter runs a block ahead of the sink.
        std::vector<float> expanded;
        return streamResampledAhead(data, frames, sound.channels, sound.sampleRate, converter.outRate(),
                                    [&](const float *block, int64_t n) -> Status {
            if (converter.outChannels() == sound.channels)
                return sink(block, n);
            expanded.resize(size_t(n * converter.outChannels()));
            mixChannels(block, n, sound.channels, converter.outChannels(), expanded.data());
            return sink(expanded.data(), n);
        });
    }
    // Mixing down, with or without a change of rate, goes through push and then the finish flush.
    if (Status s = converter.push(data, frames, sink); !s)
        return s;
    return converter.finish(sink);
}

} // namespace orv::audio
