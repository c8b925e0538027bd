#include "recorder/core/WavLayout.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace orv::take {

namespace {

constexpr int64_t kRiffHeader = 12;
// A chunk's id and size, and as much of its body as the walk needs: the 16 bytes of a
// format, the 28 of a ds64 chunk.
constexpr int64_t kChunkRead = 8 + 28;

uint32_t le32(const char *bytes) { return qFromLittleEndian<quint32>(bytes); }
// A 64-bit size past what a file can hold reads as the most a file can hold: every sum
// with it is checked against the file's size first.
int64_t le64(const char *bytes)
{
    return int64_t(std::min<quint64>(qFromLittleEndian<quint64>(bytes), quint64(std::numeric_limits<int64_t>::max())));
}

LayoutRead fault(LayoutFault why) { return {std::nullopt, why}; }

} // namespace

LayoutRead layoutOf(files::RegularFile &file, bool toData)
{
    const int64_t size = file.size();
    char riff[kRiffHeader] = {};
    const int64_t gotHeader = file.readAt(0, riff, kRiffHeader);
    if (gotHeader < 0)
        return fault(LayoutFault::Unreadable);
    if (gotHeader != kRiffHeader)
        return fault(LayoutFault::CutShort);
    const QByteArray kind(riff, 4);
    if ((kind != "RIFF" && kind != "RF64") || QByteArray(riff + 8, 4) != "WAVE")
        return fault(LayoutFault::NotWav);
    WavLayout layout;
    layout.rf64 = kind == "RF64";
    layout.riffSize = le32(riff + 4);
    int64_t at = kRiffHeader;
    for (int chunks = 0;; ++chunks) {
        if (at == size && layout.dataAt >= 0) {
            layout.chunksEndAtFileEnd = true;
            return {layout, {}};
        }
        if (chunks == kMostChunks)
            return fault(LayoutFault::TooMany);
        char chunk[kChunkRead] = {};
        const int64_t got = file.readAt(at, chunk, kChunkRead);
        if (got < 0)
            return fault(LayoutFault::Unreadable);
        if (got < 8)
            return layout.dataAt >= 0 ? LayoutRead{layout, {}} : fault(LayoutFault::CutShort);
        const QByteArray id(chunk, 4);
        int64_t length = le32(chunk + 4);
        if (id == "data") {
            layout.dataAt = at + 4;
            layout.dataSize = layout.rf64 && length == kMostRiffBytes && layout.ds64At >= 0 ? layout.dataSize : length;
            length = layout.dataSize;
            if (toData)
                return layout.hasFormatAndData() ? LayoutRead{layout, {}} : fault(LayoutFault::CutShort);
        } else if (length == 0 && layout.dataAt < 0) {
            return fault(LayoutFault::CutShort); // no chunk before the data is empty: a hole or garbage
        } else if (id == "ds64" && chunks == 0 && layout.rf64 && got >= 8 + 24) {
            layout.ds64At = at + 8;
            layout.riffSize = le64(chunk + 8);
            layout.dataSize = le64(chunk + 16);
        } else if (id == "fmt " && got >= 8 + 16) {
            layout.sampleRate = int(le32(chunk + 8 + 4));
            layout.frameBytes = qFromLittleEndian<quint16>(chunk + 8 + 12); // the block align
        } else if (id == "fact") {
            layout.factAt = at + 8;
        }
        if (length > size - at - 8) // runs past the file's end (at + 8 <= size: a whole chunk head was read)
            return layout.dataAt >= 0 ? LayoutRead{layout, {}} : fault(LayoutFault::CutShort);
        const int64_t end = at + 8 + length;
        at = end + (length % 2 != 0 && end < size ? 1 : 0); // chunks are padded to an even length
    }
}

} // namespace orv::take
