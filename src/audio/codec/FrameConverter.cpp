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
        const size_t room = size_t(double(in ? count - consumed : 0) * ratio) + 4096;
        const size_t had = out.size() / size_t(channels); // frames
        out.resize((had + room) * size_t(channels));
        size_t used = 0, produced = 0;
        if (soxr_error_t e = soxr_process(r, in ? in + consumed * size_t(channels) : nullptr, in ? count - consumed : 0,
                                          &used, out.data() + had * size_t(channels), room, &produced))
            return e;
        out.resize((had + produced) * size_t(channels));
        consumed += used;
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
    int current = 0;
    for (int64_t at = 0;; at += kAheadBlockFrames) {
        const int64_t n = std::clamp<int64_t>(frames - at, 0, kAheadBlockFrames);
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
    ahead.get();
    return hand(blocks[1 - current]);
}

} // namespace

void mixChannels(const float *in, int64_t frames, int inChannels, int outChannels, float *out)
{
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

Status streamConverted(const Sound &sound, int sampleRate, int channels, const FrameSink &sink)
{
    const int inRate = sound.sampleRate;
    const int inChannels = sound.channels;
    const int outRate = sampleRate > 0 ? sampleRate : inRate;
    const int outChannels = channels > 0 ? channels : inChannels;
    if (inRate <= 0 || inChannels <= 0)
        return fail("The sound has no valid sample rate or channel count.");
    const int64_t frames = sound.frames();
    const float *data = sound.samples.data();

    if (inRate == outRate && inChannels == outChannels) {
        for (int64_t at = 0; at < frames; at += kBlockFrames) {
            const int64_t n = std::min(kBlockFrames, frames - at);
            if (Status s = sink(data + at * inChannels, n); !s)
                return s;
        }
        return {};
    }

    // Resample with the smaller channel count: mix down before, duplicate after.
    const int workChannels = std::min(inChannels, outChannels);
    std::vector<float> mixed(size_t(kBlockFrames * workChannels));
    std::vector<float> expanded;
    if (outChannels > workChannels)
        expanded.resize(size_t(kBlockFrames * 2 * outChannels));

    auto deliver = [&](const float *block, int64_t n) -> Status {
        if (n <= 0)
            return {};
        if (outChannels == workChannels)
            return sink(block, n);
        if (int64_t(expanded.size()) < n * outChannels)
            expanded.resize(size_t(n * outChannels));
        mixChannels(block, n, workChannels, outChannels, expanded.data());
        return sink(expanded.data(), n);
    };

    if (inRate == outRate) {
        for (int64_t at = 0; at < frames; at += kBlockFrames) {
            const int64_t n = std::min(kBlockFrames, frames - at);
            mixChannels(data + at * inChannels, n, inChannels, workChannels, mixed.data());
            if (Status s = deliver(mixed.data(), n); !s)
                return s;
        }
        return {};
    }

    if (workChannels == inChannels)
        return streamResampledAhead(data, frames, inChannels, inRate, outRate, deliver);

    auto resampler = makeResampler(inRate, outRate, workChannels);
    if (!resampler)
        return resampler.error();
    soxr_t r = resampler->get();
    const double ratio = double(outRate) / double(inRate);
    const int64_t outCapacity = int64_t(double(kBlockFrames) * ratio) + 1024;
    std::vector<float> converted(size_t(outCapacity * workChannels));

    auto process = [&](const float *in, int64_t n) -> Status {
        size_t consumed = 0;
        do {
            size_t used = 0, produced = 0;
            const float *from = in ? in + consumed * size_t(workChannels) : nullptr;
            const size_t left = in ? size_t(n) - consumed : 0;
            if (soxr_error_t e = soxr_process(r, from, left, &used, converted.data(),
                                              size_t(outCapacity), &produced))
                return fail(QStringLiteral("Sample rate conversion failed: ") + QString::fromUtf8(e));
            consumed += used;
            if (Status s = deliver(converted.data(), int64_t(produced)); !s)
                return s;
            if (!in && produced == 0)
                break; // flushed
        } while (!in || consumed < size_t(n));
        return {};
    };

    for (int64_t at = 0; at < frames; at += kBlockFrames) {
        const int64_t n = std::min(kBlockFrames, frames - at);
        const float *block = data + at * inChannels;
        if (inChannels != workChannels) {
            mixChannels(block, n, inChannels, workChannels, mixed.data());
            block = mixed.data();
        }
        if (Status s = process(block, n); !s)
            return s;
    }
    return process(nullptr, 0);
}

} // namespace orv::audio
