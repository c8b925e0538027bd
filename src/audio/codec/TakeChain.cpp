#include "audio/codec/TakeChain.h"

#include "audio/codec/FrameConverter.h"
#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundReader.h"
#include "audio/dsp/Levels.h"
#include "audio/dsp/Silence.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace orv::audio {

namespace {

constexpr int64_t kBlockFrames = 1 << 16;

// Where the sound begins and ends and its peak.
struct TakeScan {
    int64_t frames = 0;
    int64_t first = -1; // first audible frame, -1: none
    int64_t last = -1;  // last audible frame
    float peak = 0.0f;
};

Result<TakeScan> scanTake(SoundReader &reader, float limit, std::vector<float> &block)
{
    const int ch = reader.channels();
    TakeScan scan;
    for (;;) {
        const int64_t n = reader.read(block.data(), kBlockFrames);
        if (n <= 0)
            break;
        const float peak = peakOf({block.data(), size_t(n * ch)});
        scan.peak = peak > scan.peak ? peak : scan.peak;
        // Audible somewhere in the block exactly when its peak is above the limit.
        if (peak > limit) {
            if (scan.first < 0)
                scan.first = scan.frames + firstAudibleFrame(block.data(), n, ch, limit);
            scan.last = scan.frames + lastAudibleFrame(block.data(), n, ch, limit);
        }
        scan.frames += n;
    }
    if (Status loaded = reader.checkLoaded(scan.frames, reader.error()); !loaded)
        return loaded.error();
    return scan;
}

// The gain normalising gives a sound of this peak; 1 when it leaves the sound alone.
float gainFor(float peak, double levelPercent)
{
    const double target = std::clamp(levelPercent, 0.0, 100.0) / 100.0;
    if (peak <= 0.0f || target <= 0.0)
        return 1.0f;
    return float(target / double(peak));
}

} // namespace

Status writeTakeChain(const std::string &from, const std::string &to, const TakeChain &chain)
{
    const int subtype = wavSubtypeOf(chain.output.format);
    if (!subtype)
        return fail("Unknown WAV sample format.");
    auto opened = SoundReader::open(from);
    if (!opened)
        return opened.error();
    SoundReader &reader = *opened;
    const int ch = reader.channels();
    std::vector<float> block(size_t(kBlockFrames * ch));

    auto scanned = scanTake(reader, amplitudeOf(chain.threshold), block);
    if (!scanned)
        return scanned.error();
    const TakeScan scan = *scanned;
    // Outside the audible range every sample is at or below the limit, inside one is
    // above it: the peak of the whole take is the peak of what is kept.
    const float gain = gainFor(scan.peak, chain.levelPercent);
    if (scan.first >= 0 && !reader.seek(scan.first))
        return fail(QStringLiteral("The file %1 could not be read a second time.").arg(QString::fromStdString(from)));

    auto made = FrameConverter::make(reader.sampleRate(), ch, chain.output.sampleRate, chain.output.channels);
    if (!made)
        return made.error();
    FrameConverter &converter = *made;
    return writeSndFrames(to, SF_FORMAT_WAV | subtype, converter.outRate(), converter.outChannels(),
                          chain.output.channels > 0, [&](const FrameSink &sink) -> Status {
        for (int64_t left = scan.first >= 0 ? scan.last + 1 - scan.first : 0; left > 0;) {
            const int64_t n = reader.read(block.data(), std::min(kBlockFrames, left));
            if (n <= 0)
                return fail(QStringLiteral("The file %1 could not be read a second time.")
                                .arg(QString::fromStdString(from)));
            if (gain != 1.0f)
                scaleClipped({block.data(), size_t(n * ch)}, gain);
            if (Status s = converter.push(block.data(), n, sink); !s)
                return s;
            left -= n;
        }
        return converter.finish(sink);
    });
}

} // namespace orv::audio
