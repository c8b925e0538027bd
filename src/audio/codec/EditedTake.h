#pragma once
// A take edited without being loaded: the file stays where it is and the edits are kept
// as a list of its pieces (parts of the file, stretches of silence, the gains of
// normalising), so cutting and padding cost nothing and reading the result goes block
// by block. Opening reads the file once, checking it as a load does and noting the
// peak of every few thousand frames, so finding the audible part or the peak later
// reads only the blocks that matter. Each edit gives what the same edit of the whole
// take in memory gives (Edits.h, Silence.h), sample for sample. Formats without exact
// seeking are decoded into memory at opening.

#include "audio/base/Sound.h"
#include "audio/codec/FrameConverter.h"
#include "audio/codec/SoundReader.h"
#include "audio/dsp/FrameRange.h"
#include "base/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::audio {

class EditedTake {
public:
    static Result<EditedTake> open(const std::string &path);

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int64_t frames() const { return m_frames; }
    int64_t durationMs() const { return m_sampleRate > 0 ? m_frames * 1000 / m_sampleRate : 0; }

    void remove(FrameRange range);
    void crop(FrameRange keep);
    void insertSilence(int64_t at, int64_t frames);
    // As normalizeFrames over the whole take.
    Status normalize(double levelPercent);
    // As audibleRange.
    Result<FrameRange> audibleRange(int threshold);
    // As removeSilence.
    Status removeSilence(FrameRange range, int threshold, int64_t minFrames);

    // Frames [at, at + count) of the edited take into `into`.
    Status read(int64_t at, int64_t count, float *into);
    // Every frame in blocks.
    Status feed(const FrameSink &sink);
    // The edited take held in memory.
    Result<Sound> toSound();

private:
    struct Piece {
        int64_t source = -1; // first frame in the file; -1: silence
        int64_t frames = 0;
        std::vector<float> gains; // applied in turn, each clipped to full scale
    };
    EditedTake() = default;
    Status readSource(int64_t from, int64_t count, float *into);
    Status readPiece(const Piece &piece, int64_t offset, int64_t count, float *into);
    size_t splitAt(int64_t frame);
    // Runs `look(done, begin, count)` over the piece in parts that never cross a peak
    // block, from the front or the back; stops when it returns true.
    template <class Look>
    bool parts(const Piece &piece, bool backwards, const Look &look) const;

    std::optional<SoundReader> m_reader; // the file, for formats with exact seeking
    Sound m_decoded;                     // the file's sound, for the others
    int64_t m_readerAt = -1;
    int m_sampleRate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    int64_t m_sourceFrames = 0;
    std::vector<Piece> m_pieces;
    std::vector<float> m_blockPeaks; // of the file, per kPeakBlock frames
    std::vector<float> m_buffer;
};

} // namespace orv::audio
