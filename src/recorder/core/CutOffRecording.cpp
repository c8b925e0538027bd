/*
 * Repairs and keeps drafts of recordings that stopped without a proper end. sealCutOffWav reads
 * the layout through layoutOf and counts the whole frames after the data chunk's start. It
 * truncates the file to those frames plus a pad byte, rewrites the header sizes with writeSizes,
 * and flushes. keepCutOffRecording takes the recovered name first, then seals, then either unlinks
 * an empty draft or moves it beside the take. markCutShort writes header sizes for more frames
 * than the file holds, and isCutShort later detects exactly that mismatch.
 */
#include "recorder/core/CutOffRecording.h"

#include "base/SafeFiles.h"
#include "recorder/core/WavLayout.h"
#include "take/files/TakeName.h"
#include "take/files/TakePaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <unistd.h>

namespace orv::take {

namespace {

// Writes `value` as 4 little-endian bytes at byte offset `at`; writeLe64 does the same with 8
// bytes.
bool writeLe32(files::RegularFile &file, int64_t at, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return file.writeAt(at, bytes, 4);
}

bool writeLe64(files::RegularFile &file, int64_t at, quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    return file.writeAt(at, bytes, 8);
}

// The recovered name for the draft of "<FileName>.wav" or "TAG_<FileName>.wav", at the
// time its last frames were written.
QString keptName(const files::LeftDraft &left, const struct stat &info)
{
    // The modification time's seconds and nanoseconds become milliseconds: 12 s and 345678901 ns
    // give 12345 ms.
    const QDateTime written = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000
                                                             + info.st_mtim.tv_nsec / 1000000);
    return recoveredName(lineOfTakeFileName(left.target), written);
}

Error unwritten(const files::RegularFile &file, int error)
{
    return fail(files::systemFailure("Writing", file.path(), error));
}

// The sizes in the header: an RF64 header's in its ds64 chunk.
Status writeSizes(files::RegularFile &file, const WavLayout &layout, int64_t riffSize, int64_t dataBytes, int64_t frames)
{
    bool written = true;
    // RF64 keeps 0xFFFFFFFF in the RIFF and data size fields and puts the true 64-bit sizes in
    // ds64. An RF64 layout without a ds64 chunk takes the 32-bit branch instead.
    if (layout.rf64 && layout.ds64At >= 0) {
        written = writeLe32(file, 4, 0xFFFFFFFFu) && writeLe32(file, layout.dataAt, 0xFFFFFFFFu)
                  && writeLe64(file, layout.ds64At, quint64(riffSize)) && writeLe64(file, layout.ds64At + 8, quint64(dataBytes))
                  && writeLe64(file, layout.ds64At + 16, quint64(frames));
    } else {
        written = writeLe32(file, 4, quint32(riffSize)) && writeLe32(file, layout.dataAt, quint32(dataBytes));
    }
    if (written && layout.factAt >= 0)
        written = writeLe32(file, layout.factAt, quint32(std::min<int64_t>(frames, kMostRiffBytes)));
    // The && chain stops at the first refused write, so no later field is written after one fails.
    return written ? Status() : unwritten(file, errno);
}

} // namespace

Result<int64_t> sealCutOffWav(files::RegularFile &file)
{
    const LayoutRead read = layoutOf(file, true);
    if (!read.layout) {
        // A file that holds nothing is reported as 0 frames, so the caller removes it; any other
        // fault leaves the file as it is.
        if (holdsNothing(read.fault))
            return int64_t(0);
        return fail(read.fault == LayoutFault::TooMany ? QStringLiteral("its header has more chunks than a recording's")
                                                       : QStringLiteral("it cannot be read"));
    }
    const WavLayout &layout = *read.layout;
    const int64_t dataStart = layout.dataStart();
    // Worked example: with dataStart 44, size 10050 and frameBytes 4, the 10006 data bytes give
    // 2501 frames, and the trailing 2 bytes of a partial frame are cut. The max guards against a
    // file shorter than its header.
    const int64_t frames = std::max<int64_t>(0, file.size() - dataStart) / layout.frameBytes;
    if (frames == 0)
        return int64_t(0);
    const int64_t dataBytes = frames * layout.frameBytes;
    const int64_t padded = dataBytes + (dataBytes % 2); // chunks have an even length
    if (!layout.rf64 && dataStart + padded - 8 > kMostRiffBytes) // its sizes would wrap
        return fail(QStringLiteral("it holds more than the sizes of its WAV header can tell (4 GiB), so it is kept "
                                   "as it is"));
    // Truncating first drops any partial frame and makes room for the pad byte, so the sizes
    // written next match the file.
    if (::ftruncate(file.fd(), off_t(dataStart + padded)) != 0)
        return unwritten(file, errno);
    if (padded != dataBytes && !file.writeAt(dataStart + dataBytes, "\0", 1))
        return unwritten(file, errno);
    // The RIFF size counts everything after the first 8 bytes: dataStart 44 with padded 2502 gives
    // 2538.
    if (Status sized = writeSizes(file, layout, dataStart + padded - 8, dataBytes, frames); !sized)
        return sized.error();
    // The flush happens before returning, so a caller that moves the file next moves a sealed one.
    if (::fsync(file.fd()) != 0)
        return unwritten(file, errno);
    return frames;
}

Status markCutShort(files::RegularFile &file, int64_t recorded)
{
    const LayoutRead read = layoutOf(file, true);
    if (!read.layout)
        return fail(QStringLiteral("%1 holds no WAV header to mark").arg(file.path()));
    const WavLayout &layout = *read.layout;
    const int64_t dataStart = layout.dataStart();
    // `recorded` may exceed what the file holds, and that excess is what isCutShort detects later.
    // Only header fields are written here; the file is neither truncated nor extended.
    int64_t dataBytes = recorded * layout.frameBytes;
    if (!layout.rf64) // as much as its sizes tell
        dataBytes = std::min(dataBytes, (kMostRiffBytes + 8 - dataStart) / layout.frameBytes * layout.frameBytes);
    const int64_t padded = dataBytes + (dataBytes % 2);
    if (Status sized = writeSizes(file, layout, dataStart + padded - 8, dataBytes, dataBytes / layout.frameBytes); !sized)
        return sized;
    return ::fsync(file.fd()) == 0 ? Status() : Status(unwritten(file, errno));
}

bool isCutShort(files::RegularFile &file)
{
    const LayoutRead read = layoutOf(file, true);
    if (!read.layout)
        return false;
    const int64_t held = std::max<int64_t>(0, file.size() - read.layout->dataStart()) / read.layout->frameBytes;
    // A header telling 1000 frames over a file holding 900 is cut short; a file longer than its
    // header is not.
    return read.layout->dataSize / read.layout->frameBytes > held;
}

Result<KeptRecording> keepCutOffRecording(const files::LeftDraft &left, files::RegularFile &file)
{
    // Checked first, so neither the sealing nor the move touches a file that has another name.
    if (file.hasOtherNames())
        return fail(QStringLiteral("it has another name too (a hard link), so it is neither changed nor moved"));
    if (!isTakeFileName(left.target))
        return fail(QStringLiteral("the draft of %1, which is no take").arg(left.target));
    if (Status usable = checkFileName(lineOfTakeFileName(left.target)); !usable)
        return usable.error();
    const QString name = keptName(left, file.info()); // before the sealing writes to it
    auto frames = sealCutOffWav(file);
    if (!frames)
        return frames.error();
    if (*frames == 0) {
        // An empty draft is unlinked, and its own path is returned with 0 frames.
        if (::unlink(QFile::encodeName(left.path).constData()) != 0)
            return fail(QStringLiteral("it holds no sound, but it cannot be removed: %1").arg(files::systemReason(errno)));
        return KeptRecording{left.path, 0};
    }
    const QFileInfo draft(left.path);
    // The kept file goes in the draft's own folder, under the name freeName gives for `name`
    // there.
    const QString kept = draft.absoluteDir().filePath(files::freeName(draft.absoluteDir(), name));
    if (Status moved = files::moveWithoutReplacing(left.path, kept); !moved)
        return moved.error();
    // A refused flush leaves the name in place: only a power cut could still undo it.
    (void)files::syncFolder(draft.absolutePath());
    return KeptRecording{kept, *frames};
}

} // namespace orv::take
