// The audio work of the benchmarks as a command, one piece of work per process, so a
// script can time it whole (process start included) beside sox doing the same:
//
//   audio_work peaks FILE          load the take and build its waveform peaks; prints
//                                  the peak level of each channel
//   audio_work chain FILE OUT      cut the silence at both ends (1 % of full scale),
//                                  normalise to -0.5 dB, write OUT as 16-bit WAV at 44.1 kHz,
//                                  streamed from file to file (writeTakeChain)
//   audio_work chain-in-memory FILE OUT   the same on the whole take loaded in memory
//   audio_work mp3 FILE OUT        write OUT as 128 kbps constant-bit-rate MP3
//   audio_work reload FILE COUNT   load the take COUNT times in one process, as an
//                                  editor loads take after take; prints the page
//                                  faults and kernel time of each load

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/TakeChain.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Levels.h"
#include "audio/dsp/Silence.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

using namespace orv::audio;

namespace {

// 1 % of full scale, as the sox chain's silence threshold.
constexpr int kThreshold = 328;
constexpr int64_t kPeakBlock = 256;
// -0.5 dB.
const double kLevelPercent = 100.0 * std::pow(10.0, -0.5 / 20.0);

int usageText()
{
    std::fprintf(stderr, "usage: audio_work peaks FILE | chain FILE OUT | chain-in-memory FILE OUT | mp3 FILE OUT | reload FILE COUNT\n");
    return 2;
}

orv::Result<Sound> load(const char *path)
{
    auto sound = readSoundFile(path);
    if (!sound)
        std::fprintf(stderr, "audio_work: %s\n", qPrintable(sound.reason()));
    return sound;
}

int peaks(const char *path)
{
    auto sound = load(path);
    if (!sound)
        return 1;
    const auto levels = peakLevels(buildPeakCache(*sound, kPeakBlock));
    for (size_t c = 0; c < levels.size(); ++c)
        std::printf("channel %zu peak %d\n", c + 1, levels[c]);
    return 0;
}

int chain(const char *path, const char *out)
{
    const orv::Status written = writeTakeChain(path, out, {kThreshold, kLevelPercent, {44100, 0, SampleFormat::Pcm16}});
    if (!written)
        std::fprintf(stderr, "audio_work: %s\n", qPrintable(written.reason()));
    return written ? 0 : 1;
}

// The same work on the whole take in memory, as the editor does it step by step.
int chainInMemory(const char *path, const char *out)
{
    auto sound = load(path);
    if (!sound)
        return 1;
    cropToFrames(*sound, audibleRange(*sound, kThreshold));
    normalizeFrames(*sound, {0, sound->frames()}, kLevelPercent);
    const orv::Status written = writeWavFile(out, *sound, {44100, 0, SampleFormat::Pcm16});
    if (!written)
        std::fprintf(stderr, "audio_work: %s\n", qPrintable(written.reason()));
    return written ? 0 : 1;
}

int mp3(const char *path, const char *out)
{
    auto sound = load(path);
    if (!sound)
        return 1;
    const orv::Status written = writeMp3File(out, *sound, {0, 0, 128});
    if (!written)
        std::fprintf(stderr, "audio_work: %s\n", qPrintable(written.reason()));
    return written ? 0 : 1;
}

struct Usage {
    long faults;
    double systemMs;
};

Usage usage()
{
    rusage now{};
    getrusage(RUSAGE_SELF, &now);
    return {now.ru_minflt, double(now.ru_stime.tv_sec) * 1e3 + double(now.ru_stime.tv_usec) / 1e3};
}

int reload(const char *path, int count)
{
    for (int i = 1; i <= count; ++i) {
        const Usage before = usage();
        const auto start = std::chrono::steady_clock::now();
        {
            auto sound = load(path);
            if (!sound)
                return 1;
            recycleSamples(std::move(sound->samples));
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const Usage after = usage();
        std::printf("load %d: %.1f ms, %ld page faults, %.1f ms in the kernel\n", i, ms,
                    after.faults - before.faults, after.systemMs - before.systemMs);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && !std::strcmp(argv[1], "peaks"))
        return peaks(argv[2]);
    if (argc == 4 && !std::strcmp(argv[1], "chain"))
        return chain(argv[2], argv[3]);
    if (argc == 4 && !std::strcmp(argv[1], "chain-in-memory"))
        return chainInMemory(argv[2], argv[3]);
    if (argc == 4 && !std::strcmp(argv[1], "mp3"))
        return mp3(argv[2], argv[3]);
    if (argc == 4 && !std::strcmp(argv[1], "reload"))
        return reload(argv[2], std::atoi(argv[3]));
    return usageText();
}
