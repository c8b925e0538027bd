#include "audio/codec/FrameConverter.h"

#include <soxr.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace orv::audio {

namespace {

constexpr int64_t kBlockFrames = 1 << 16;
// Stereo resampled on two threads goes in larger blocks: fewer meetings of the two.
constexpr int64_t kSplitBlockFrames = 1 << 20;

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
    // Stereo goes through one converter per channel, the two on two threads: each
    // channel is filtered on its own either way, so the output is the same.
    const int converters = workChannels == 2 && inRate != outRate ? 2 : 1;
    const int64_t block = converters > 1 ? kSplitBlockFrames : kBlockFrames;
    std::vector<float> mixed(size_t(block * workChannels));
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

    const int perConverter = workChannels / converters;
    std::vector<SoxrHandle> resamplers;
    for (int c = 0; c < converters; ++c) {
        auto made = makeResampler(inRate, outRate, perConverter);
        if (!made)
            return made.error();
        resamplers.push_back(std::move(made).value());
    }
    const double ratio = double(outRate) / double(inRate);
    const int64_t outCapacity = int64_t(double(block) * ratio) + 1024;
    std::vector<float> converted(size_t(outCapacity * workChannels));
    std::vector<std::vector<float>> ins(static_cast<size_t>(converters)), outs(static_cast<size_t>(converters));
    if (converters > 1)
        for (int c = 0; c < converters; ++c) {
            ins[size_t(c)].resize(size_t(block));
            outs[size_t(c)].resize(size_t(outCapacity));
        }

    // One call of every converter on `left` frames from `consumed`; the frames it took
    // and gave (the same for each).
    auto step = [&](const float *in, size_t consumed, size_t left, size_t &used, size_t &produced) -> soxr_error_t {
        if (converters == 1)
            return soxr_process(resamplers[0].get(), in ? in + consumed * size_t(workChannels) : nullptr, left,
                                &used, converted.data(), size_t(outCapacity), &produced);
        size_t usedOther = 0, producedOther = 0;
        soxr_error_t otherError = nullptr;
        std::thread other([&] {
            otherError = soxr_process(resamplers[1].get(), in ? ins[1].data() + consumed : nullptr, left, &usedOther,
                                      outs[1].data(), size_t(outCapacity), &producedOther);
        });
        soxr_error_t error = soxr_process(resamplers[0].get(), in ? ins[0].data() + consumed : nullptr, left, &used,
                                          outs[0].data(), size_t(outCapacity), &produced);
        other.join();
        if (error || otherError)
            return error ? error : otherError;
        if (used != usedOther || produced != producedOther)
            return "the channels went out of step";
        for (size_t f = 0; f < produced; ++f) {
            converted[2 * f] = outs[0][f];
            converted[2 * f + 1] = outs[1][f];
        }
        return nullptr;
    };

    auto process = [&](const float *in, int64_t n) -> Status {
        if (in && converters > 1)
            for (int64_t f = 0; f < n; ++f) {
                ins[0][size_t(f)] = in[2 * f];
                ins[1][size_t(f)] = in[2 * f + 1];
            }
        size_t consumed = 0;
        do {
            size_t used = 0, produced = 0;
            const size_t left = in ? size_t(n) - consumed : 0;
            if (soxr_error_t e = step(in, consumed, left, used, produced))
                return fail(QStringLiteral("Sample rate conversion failed: ") + QString::fromUtf8(e));
            consumed += used;
            if (Status s = deliver(converted.data(), int64_t(produced)); !s)
                return s;
            if (!in && produced == 0)
                break; // flushed
        } while (!in || consumed < size_t(n));
        return {};
    };

    for (int64_t at = 0; at < frames; at += block) {
        const int64_t n = std::min(block, frames - at);
        const float *from = data + at * inChannels;
        if (inChannels != workChannels) {
            mixChannels(from, n, inChannels, workChannels, mixed.data());
            from = mixed.data();
        }
        if (Status s = process(from, n); !s)
            return s;
    }
    return process(nullptr, 0);
}

} // namespace orv::audio
