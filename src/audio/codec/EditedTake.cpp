/*
 * Edits are kept as a list of pieces over the file. Opening reads the file once to note block
 * peaks, and leaves one piece covering it all. Each edit works through splitAt, which cuts pieces
 * at a frame so that whole pieces can be erased or silence can be inserted between them. Reads
 * walk the pieces: read feeds readPiece, which feeds readSource, and m_readerAt tracks where the
 * reader stands so that reads continuing from the last one skip the seek. Scans for peaks or
 * audible frames step through pieces with parts, so they can trust a block's noted peak and read
 * only the blocks that need it, into the shared scratch buffer m_buffer.
 */
#include "audio/codec/EditedTake.h"

#include "audio/codec/ParallelLoad.h"
#include "audio/codec/SoundFile.h"
#include "audio/dsp/Levels.h"
#include "audio/dsp/Silence.h"

#include <algorithm>
#include <cstring>

namespace orv::audio {

namespace {

// Peak blocks count file frames: block i covers source frames [i*4096, (i+1)*4096), and the last
// one may be shorter.
constexpr int64_t kPeakBlock = 4096;             // frames per noted peak
// A multiple of kPeakBlock, so every full read in open starts on a block edge and its peaks fall
// on whole blocks; one read of 65536 frames notes 16 peaks.
constexpr int64_t kReadFrames = kPeakBlock * 16; // frames per read

} // namespace

Result<EditedTake> EditedTake::open(const std::string &path)
{
    auto opened = SoundReader::open(path);
    if (!opened)
        return opened.error();
    EditedTake take;
    take.m_sampleRate = opened->sampleRate();
    take.m_channels = opened->channels();
    const size_t ch = size_t(take.m_channels);
    // No exact seeking: the reader is closed and the whole file decoded into m_decoded, which
    // readSource copies from; m_reader stays empty, marking this case.
    if (!seeksExactly(opened->format())) {
        opened->close();
        auto sound = readSoundFile(path);
        if (!sound)
            return sound.error();
        take.m_decoded = std::move(sound).value();
        take.m_frames = take.m_decoded.frames();
        // One peak per 4096 decoded frames; e.g. 10000 frames give blocks of 4096, 4096 and 1808
        // frames.
        for (int64_t at = 0; at < take.m_frames; at += kPeakBlock)
            take.m_blockPeaks.push_back(
                peakOf({take.m_decoded.samples.data() + size_t(at) * ch,
                        size_t(std::min(kPeakBlock, take.m_frames - at)) * ch}));
    } else {
        // m_buffer serves as the read buffer here and as scratch for the later scans.
        take.m_buffer.resize(size_t(kReadFrames) * ch);
        for (;;) {
            const int64_t n = opened->read(take.m_buffer.data(), kReadFrames);
            if (n <= 0)
                break;
            for (int64_t at = 0; at < n; at += kPeakBlock)
                take.m_blockPeaks.push_back(peakOf(
                    {take.m_buffer.data() + size_t(at) * ch, size_t(std::min(kPeakBlock, n - at)) * ch}));
            take.m_frames += n;
            // A read shorter than asked for ends the file.
            if (n < kReadFrames)
                break;
        }
        // Weighs the frame total read, along with any reader error, as a load would, so a file
        // that loads badly fails opening too.
        if (Status loaded = opened->checkLoaded(take.m_frames, opened->error()); !loaded)
            return loaded.error();
        // The reader now sits at the end of the file; readSource compares against m_readerAt, so
        // only reads that do not continue from the last position seek.
        take.m_readerAt = take.m_frames;
        take.m_reader = std::move(opened).value();
    }
    take.m_sourceFrames = take.m_frames;
    // The unedited take: one piece from file frame 0 over every frame.
    take.m_pieces.push_back({0, take.m_frames, {}});
    return take;
}

Status EditedTake::readSource(int64_t from, int64_t count, float *into)
{
    const size_t ch = size_t(m_channels);
    // Decoded formats copy straight from memory; pieces keep from + count within the file's
    // frames.
    if (!m_reader) {
        std::memcpy(into, m_decoded.samples.data() + size_t(from) * ch, size_t(count) * ch * sizeof(float));
        return {};
    }
    // A failed seek or short read sets m_readerAt to -1, which matches no frame, so the next read
    // seeks instead of assuming a position.
    if (m_readerAt != from && !m_reader->seek(from))
        m_readerAt = -1;
    else if (m_reader->read(into, count) == count)
        m_readerAt = from + count;
    else
        m_readerAt = -1;
    if (m_readerAt < 0)
        return fail(QStringLiteral("The file %1 could not be read again.").arg(QString::fromStdString(m_reader->path())));
    return {};
}

Status EditedTake::readPiece(const Piece &piece, int64_t offset, int64_t count, float *into)
{
    const size_t values = size_t(count) * size_t(m_channels);
    // Silence pieces read as zeros and never touch the file.
    if (piece.source < 0) {
        std::fill(into, into + values, 0.0f);
        return {};
    }
    if (Status s = readSource(piece.source + offset, count, into); !s)
        return s;
    // Gains apply in the order normalize added them, each clipped to full scale, so two
    // normalizations stack rather than replace each other.
    for (const float gain : piece.gains)
        scaleClipped({into, values}, gain);
    return {};
}

// Keeps each piece's start in the edited take; a piece overlapping the wanted frames gives them
// from offset at - start, and at moves on so the next piece starts at its offset 0. E.g. pieces of
// 1000 and 500 frames, read(900, 300): 100 frames from piece 0 at offset 900, then 200 from piece
// 1 at offset 0.
Status EditedTake::read(int64_t at, int64_t count, float *into)
{
    int64_t start = 0;
    for (const Piece &piece : m_pieces) {
        const int64_t end = start + piece.frames;
        if (count > 0 && at < end) {
            const int64_t n = std::min(count, end - at);
            if (Status s = readPiece(piece, at - start, n, into); !s)
                return s;
            into += size_t(n) * size_t(m_channels);
            at += n;
            count -= n;
        }
        start = end;
    }
    return {};
}

// Makes a piece edge at `frame` and returns the index of the piece starting there, or the piece
// count at the end. E.g. one piece {source 0, 10000 frames}, splitAt(4000): it becomes {0, 4000}
// and {4000, 6000}, returning 1; a frame already on an edge splits nothing.
size_t EditedTake::splitAt(int64_t frame)
{
    int64_t start = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if (frame == start)
            return i;
        const int64_t end = start + m_pieces[i].frames;
        if (frame < end) {
            Piece tail = m_pieces[i];
            const int64_t head = frame - start;
            m_pieces[i].frames = head;
            tail.frames -= head;
            // Silence has no file position, so only file pieces move their source.
            if (tail.source >= 0)
                tail.source += head;
            m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        start = end;
    }
    return m_pieces.size();
}

void EditedTake::remove(FrameRange range)
{
    const int64_t begin = std::clamp<int64_t>(range.begin, 0, m_frames);
    const int64_t end = std::clamp<int64_t>(range.end, begin, m_frames);
    if (begin == end)
        return;
    // Splitting at begin first keeps both indices valid: the split at end only inserts after
    // `from`, whereas splitting at begin second would insert before `to` and shift it.
    const size_t from = splitAt(begin);
    const size_t to = splitAt(end);
    // Erases pieces [from, to), which cover exactly frames [begin, end).
    m_pieces.erase(m_pieces.begin() + std::ptrdiff_t(from), m_pieces.begin() + std::ptrdiff_t(to));
    m_frames -= end - begin;
}

void EditedTake::crop(FrameRange keep)
{
    const int64_t begin = std::clamp<int64_t>(keep.begin, 0, m_frames);
    const int64_t end = std::clamp<int64_t>(keep.end, begin, m_frames);
    // The tail goes first so begin still names the same frame when the head goes; e.g. 10000
    // frames, keep {2000, 6000}: remove {6000, 10000}, then {0, 2000}, leaving 4000 frames.
    remove({end, m_frames});
    remove({0, begin});
}

void EditedTake::insertSilence(int64_t at, int64_t frames)
{
    if (frames <= 0)
        return;
    // The silence goes before the piece starting at `at`; at the end it is appended.
    const size_t i = splitAt(std::clamp<int64_t>(at, 0, m_frames));
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(i), Piece{-1, frames, {}});
    m_frames += frames;
}

template <class Look>
bool EditedTake::parts(const Piece &piece, bool backwards, const Look &look) const
{
    // Forward, source 5000 has its next edge at 8192, so the part is 3192 frames, or fewer if the
    // piece ends first. Backward, offset marks the part's end: source 5000 gives edge 4096 and 904
    // frames, source 8192 a whole block of 4096.
    auto partAt = [&](int64_t offset, bool down) {
        // The part from `offset` up to the next block edge (or down to the one before).
        const int64_t source = piece.source + offset;
        if (!down) {
            const int64_t edge = (source / kPeakBlock + 1) * kPeakBlock;
            return std::min(edge - source, piece.frames - offset);
        }
        const int64_t edge = ((source - 1) / kPeakBlock) * kPeakBlock;
        return std::min(source - edge, offset);
    };
    if (!backwards) {
        for (int64_t offset = 0; offset < piece.frames;) {
            const int64_t n = partAt(offset, false);
            if (look(offset, n))
                return true;
            offset += n;
        }
    } else {
        // Backward, offset moves down before look, so look always gets the part's first offset and
        // its length.
        for (int64_t offset = piece.frames; offset > 0;) {
            const int64_t n = partAt(offset, true);
            offset -= n;
            if (look(offset, n))
                return true;
        }
    }
    return false;
}

Result<FrameRange> EditedTake::audibleRange(int threshold)
{
    const float limit = amplitudeOf(threshold);
    Status failed;
    // The first (last) audible frame of a piece, from its front (back), or -1.
    auto find = [&](const Piece &piece, bool backwards) -> int64_t {
        int64_t found = -1;
        if (piece.source < 0)
            return -1; // silence
        // found is an offset within the piece; the caller adds the piece's start.
        parts(piece, backwards, [&](int64_t offset, int64_t n) {
            // Untouched by gains, a block whose peak is at or below the limit is silent.
            if (piece.gains.empty() && m_blockPeaks[size_t((piece.source + offset) / kPeakBlock)] <= limit)
                return false;
            // Only parts that may hold audible frames are read, into the shared scratch buffer.
            m_buffer.resize(size_t(n * m_channels));
            if (Status s = readPiece(piece, offset, n, m_buffer.data()); !s) {
                failed = s;
                return true;
            }
            // The first or last frame above the limit within this part, or -1 to go on to the next
            // part.
            const int64_t f = backwards ? lastAudibleFrame(m_buffer.data(), n, m_channels, limit)
                                        : firstAudibleFrame(m_buffer.data(), n, m_channels, limit);
            if (f >= 0)
                found = offset + f;
            return f >= 0;
        });
        return found;
    };
    // Forward pass: start is each piece's first frame in the edited take, so first becomes a take
    // frame.
    int64_t start = 0, first = -1;
    for (const Piece &piece : m_pieces) {
        const int64_t f = find(piece, false);
        if (!failed)
            return failed.error();
        if (f >= 0) {
            first = start + f;
            break;
        }
        start += piece.frames;
    }
    // No audible frame anywhere gives an empty range at 0.
    if (first < 0)
        return FrameRange{0, 0};
    // Backward pass: end drops by each piece's length to that piece's start, so end + f is a take
    // frame and + 1 makes the end exclusive. E.g. 10000 frames, last piece 3000 with its last
    // audible frame at offset 2500: the range ends at 7000 + 2501 = 9501.
    int64_t end = m_frames;
    for (auto it = m_pieces.rbegin(); it != m_pieces.rend(); ++it) {
        end -= it->frames;
        const int64_t f = find(*it, true);
        if (!failed)
            return failed.error();
        if (f >= 0)
            return FrameRange{first, end + f + 1};
    }
    return FrameRange{first, first + 1};
}

Status EditedTake::normalize(double levelPercent)
{
    float peak = 0.0f;
    Status failed;
    for (const Piece &piece : m_pieces) {
        if (piece.source < 0)
            continue;
        parts(piece, false, [&](int64_t offset, int64_t n) {
            // A noted peak stands for a part only when the part is a whole block: it starts on a
            // block edge and is 4096 frames long or reaches the file's end, where the last block
            // is shorter. Parts cut by a piece edge, or carrying gains, are read and measured.
            const int64_t source = piece.source + offset;
            float part = 0.0f;
            // A whole block untouched by gains: its noted peak.
            if (piece.gains.empty() && source % kPeakBlock == 0 &&
                (n == kPeakBlock || source + n == m_sourceFrames))
                part = m_blockPeaks[size_t(source / kPeakBlock)];
            else {
                m_buffer.resize(size_t(n * m_channels));
                if (Status s = readPiece(piece, offset, n, m_buffer.data()); !s) {
                    failed = s;
                    return true;
                }
                part = peakOf({m_buffer.data(), size_t(n * m_channels)});
            }
            peak = part > peak ? part : peak;
            return false;
        });
        if (!failed)
            return failed;
    }
    // Percent clamped to 0..100; e.g. a peak of 0.5 and 90 % give a gain of 0.9 / 0.5 = 1.8.
    const double target = std::clamp(levelPercent, 0.0, 100.0) / 100.0;
    if (m_frames == 0 || peak <= 0.0f || target <= 0.0)
        return {};
    const float gain = float(target / double(peak));
    if (gain == 1.0f)
        return {};
    // Every file piece gets the gain; silence stays zero whatever the gain, so it gets none.
    for (Piece &piece : m_pieces)
        if (piece.source >= 0)
            piece.gains.push_back(gain);
    return {};
}

Status EditedTake::removeSilence(FrameRange range, int threshold, int64_t minFrames)
{
    const int64_t begin = std::clamp<int64_t>(range.begin, 0, m_frames);
    const int64_t end = std::clamp<int64_t>(range.end, begin, m_frames);
    if (begin == end)
        return {};
    // The range is read into memory so silentRuns sees exactly the frames the in-memory edit
    // would.
    Sound part;
    part.sampleRate = m_sampleRate;
    part.channels = m_channels;
    part.samples.resize(size_t(end - begin) * size_t(m_channels));
    if (Status s = read(begin, end - begin, part.samples.data()); !s)
        return s;
    // minFrames is capped at the range length; runs come back relative to the range start.
    const auto runs = silentRuns(part, {0, end - begin}, threshold, std::min(minFrames, end - begin));
    // Removing from the last run back leaves the earlier runs' frames where silentRuns found them.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        remove({begin + it->begin, begin + it->end});
    return {};
}

Status EditedTake::feed(const FrameSink &sink)
{
    // One block is reused for every call, so the sink must be done with the frames when it
    // returns; blocks are 65536 frames, the last one shorter.
    std::vector<float> block(size_t(kReadFrames) * size_t(m_channels));
    for (int64_t at = 0; at < m_frames; at += kReadFrames) {
        const int64_t n = std::min(kReadFrames, m_frames - at);
        if (Status s = read(at, n, block.data()); !s)
            return s;
        if (Status s = sink(block.data(), n); !s)
            return s;
    }
    return {};
}

Result<Sound> EditedTake::toSound()
{
    Sound sound;
    sound.sampleRate = m_sampleRate;
    sound.channels = m_channels;
    // Room for the whole take, which read then fills in order.
    sizeForLoad(sound.samples, size_t(m_frames) * size_t(m_channels), 0);
    if (Status s = read(0, m_frames, sound.samples.data()); !s)
        return s.error();
    return sound;
}

} // namespace orv::audio
