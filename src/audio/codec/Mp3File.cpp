/*
 * Encodes a sound to a constant-bit-rate MP3 with libmp3lame. writeMp3File resolves the rate and
 * channel count, checks them against the table mp3CbrRates gives, and sets the encoder to the same
 * rate for input and output. streamConverted does the conversion and hands over blocks, which are
 * cut into slices, encoded and written to the draft's descriptor. After the last block the encoder
 * is flushed, and its tag frame is written over the frame reserved at the file's start.
 */
#include "audio/codec/Mp3File.h"

#include "audio/codec/FrameConverter.h"
#include "base/SaveFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <unistd.h>

namespace orv::audio {

namespace {

// Lets a unique_ptr close the encoder on every return path, including the early failures after
// lame_init.
struct LameDeleter {
    void operator()(lame_global_flags *g) const { lame_close(g); }
};

// Loops because write may take only part of the buffer: the pointer and the remaining size move by
// what was written, and a call interrupted by a signal is retried rather than reported.
Status writeAll(int fd, const unsigned char *data, size_t size, const QString &target)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(files::systemFailure("Writing", target, errno));
        }
        data += n;
        size -= size_t(n);
    }
    return {};
}

} // namespace

std::vector<int> mp3CbrRates(int sampleRate)
{
    switch (sampleRate) {
    case 32000: case 44100: case 48000:
        return {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    case 16000: case 22050: case 24000:
        return {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    case 8000: case 11025: case 12000:
        return {8, 16, 24, 32, 40, 48, 56, 64};
    default:
        return {};
    }
}

Status writeMp3File(const std::string &path, const Sound &sound, const Mp3Spec &spec)
{
    const int rate = spec.sampleRate > 0 ? spec.sampleRate : sound.sampleRate;
    // A channel count of 0 takes the sound's own but at most 2, so a 6-channel take becomes
    // stereo; an explicit count above 2 is refused below.
    const int channels = spec.channels > 0 ? spec.channels : std::min(sound.channels, 2);
    const auto rates = mp3CbrRates(rate);
    if (rates.empty())
        return fail(QStringLiteral("MP3 cannot be written at %1 Hz.").arg(rate));
    // The bit rate must be one of the table's exact values: at 22050 Hz, 320 kbps is refused
    // because that list ends at 160.
    if (std::find(rates.begin(), rates.end(), spec.bitrateKbps) == rates.end())
        return fail(QStringLiteral("%1 kbps is not a constant MP3 bit rate at %2 Hz.").arg(spec.bitrateKbps).arg(rate));
    if (channels < 1 || channels > 2)
        return fail(QStringLiteral("MP3 holds 1 or 2 channels, not %1.").arg(channels));

    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame)
        return fail("The MP3 encoder could not start.");
    // Input and output rates are equal, so the frames reach the encoder already at `rate`.
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), channels);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), spec.bitrateKbps);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0)
        return fail(QStringLiteral("The MP3 encoder refused %1 kbps at %2 Hz.").arg(spec.bitrateKbps).arg(rate));

    const QString target = QString::fromStdString(path);
    return files::saveReplacing(target, [&](const files::Draft &draft) -> Status {
        const int fd = draft.fd;
        std::vector<unsigned char> mp3;
        // Small slices keep the encoder's input buffers in cache.
        constexpr int64_t kSlice = 1152 * 4;
        // Output room for one slice: with kSlice at 4608 frames this is 4608 + 1152 + 7200 = 12960
        // bytes, and each encode call is given this size.
        mp3.resize(size_t(kSlice + kSlice / 4 + 7200));
        auto encode = [&](const float *frames, int64_t count) -> Status {
            // Stereo input is interleaved; mono goes through the non-interleaved call with the
            // same buffer passed as both left and right.
            const int bytes = channels == 2
                ? lame_encode_buffer_interleaved_ieee_float(lame.get(), frames, int(count),
                                                            mp3.data(), int(mp3.size()))
                : lame_encode_buffer_ieee_float(lame.get(), frames, frames, int(count), mp3.data(),
                                                int(mp3.size()));
            if (bytes < 0)
                return fail(QStringLiteral("The MP3 encoder failed (code %1).").arg(bytes));
            return writeAll(fd, mp3.data(), size_t(bytes), target);
        };
        Status encoded = streamConverted(sound, rate, channels,
                                         [&](const float *frames, int64_t count) -> Status {
            // Walks the block kSlice frames at a time; the pointer steps by frames times channels
            // because the samples are interleaved, and the last slice takes the remainder.
            for (int64_t at = 0; at < count; at += kSlice)
                if (Status s = encode(frames + at * channels, std::min(kSlice, count - at)); !s)
                    return s;
            return {};
        });
        if (!encoded)
            return encoded;
        mp3.resize(7200);
        const int tail = lame_encode_flush(lame.get(), mp3.data(), int(mp3.size()));
        if (tail < 0)
            return fail("The MP3 encoder failed while finishing the file.");
        if (Status s = writeAll(fd, mp3.data(), size_t(tail), target); !s)
            return s;
        // The first frame was reserved for the stream's length and gapless details.
        std::vector<unsigned char> tag(2880);
        // pwrite at offset 0 leaves the descriptor's position alone and overwrites the reserved
        // first frame; a tag of size 0, or one larger than the 2880-byte buffer, is not written.
        const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
        if (tagSize > 0 && tagSize <= tag.size() &&
            ::pwrite(fd, tag.data(), tagSize, 0) != ssize_t(tagSize))
            return fail(files::systemFailure("Writing", target, errno));
        return {};
    });
}

} // namespace orv::audio
