#pragma once
// The layout of a WAV draft as its header tells it: RIFF, or RF64 with its 64-bit sizes
// in a ds64 chunk, so a draft past 4 GiB keeps its true length. Judging a draft costs a
// bounded number of reads whatever its size and its holes: the chunk walk stops at a
// chunk that cannot be one (a size of 0 before the data, a size past the file) and
// after a fixed number of chunks.

#include "base/RegularFile.h"

#include <cstdint>
#include <optional>

namespace orv::take {

// The most chunks read in one file, and so the most reads: a header of the program's
// own has at most five, one of another writer a handful more.
constexpr int kMostChunks = 32;

// The most bytes a RIFF header's 32-bit sizes can tell.
constexpr int64_t kMostRiffBytes = 0xFFFFFFFFLL;

struct WavLayout {
    bool rf64 = false;
    int64_t riffSize = 0; // as the header tells it (RF64: its ds64 chunk)
    int64_t ds64At = -1;  // where the ds64 chunk's sizes are (RF64 only)
    int frameBytes = 0;   // the format's block align
    int sampleRate = 0;
    int64_t factAt = -1;  // where the fact chunk's frame count is, if it has one
    int64_t dataAt = -1;  // where the data chunk's size is
    int64_t dataSize = 0; // as the header tells it
    bool chunksEndAtFileEnd = false; // every chunk, the data's too, ends within the file and the last at its end

    int64_t dataStart() const { return dataAt + 4; }
    bool hasFormatAndData() const { return frameBytes > 0 && sampleRate > 0 && dataAt >= 0; }
};

enum class LayoutFault {
    NotWav,   // no RIFF/RF64 WAVE header: nothing of a WAV in it
    CutShort, // the file ends, or a chunk cannot be one, before the data
    TooMany,  // more chunks than any draft has
    Unreadable, // the system refused a read
};

struct LayoutRead {
    std::optional<WavLayout> layout;
    LayoutFault fault = LayoutFault::NotWav;
};

// Of a growing draft: a fault that leaves nothing to keep.
inline bool holdsNothing(LayoutFault fault) { return fault == LayoutFault::NotWav || fault == LayoutFault::CutShort; }

// The chunks of `file` from its start; the walk goes on past the data chunk to the
// end, unless `toData` (a growing draft, whose data runs to wherever it was cut off).
LayoutRead layoutOf(files::RegularFile &file, bool toData);

} // namespace orv::take
