#include "recorder/core/CutOffRecording.h"

#include "base/SafeFiles.h"
#include "take/files/TakeName.h"
#include "take/files/TakePaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <unistd.h>

namespace orv::take {

namespace {


struct WavLayout {
    qint64 dataAt;      // where the data chunk's size is
    qint64 factAt = -1; // where the fact chunk's frame count is, if it has one
    int frameBytes;
};

// The chunks before the data, which the recording's first header wrote whole.
std::optional<WavLayout> layoutOf(QFile &file)
{
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavLayout layout{-1, -1, 0};
    for (qint64 at = 12; file.seek(at);) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8)
            return std::nullopt;
        if (chunk.startsWith("data")) {
            layout.dataAt = at + 4;
            return layout.frameBytes > 0 ? std::optional(layout) : std::nullopt;
        }
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(14);
            if (format.size() != 14)
                return std::nullopt;
            layout.frameBytes = qFromLittleEndian<quint16>(format.constData() + 12); // the block align
        } else if (chunk.startsWith("fact")) {
            layout.factAt = at + 8;
        }
        at += 8 + length + (length % 2);
    }
    return std::nullopt;
}

bool writeLe32(QFile &file, qint64 at, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return file.seek(at) && file.write(bytes, 4) == 4;
}

// The recovered name for the draft of "<FileName>.wav" or "TAG_<FileName>.wav".
QString keptName(const files::LeftDraft &left)
{
    return recoveredName(lineOfTakeFileName(left.target), QFileInfo(left.path).lastModified());
}

} // namespace

std::optional<int64_t> sealCutOffWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    const auto layout = layoutOf(file);
    if (!layout)
        return std::nullopt;
    const qint64 dataStart = layout->dataAt + 4;
    const qint64 frames = std::max<qint64>(0, file.size() - dataStart) / layout->frameBytes;
    const qint64 dataBytes = frames * layout->frameBytes;
    const qint64 padded = dataBytes + (dataBytes % 2); // chunks have an even length
    if (!file.resize(dataStart + padded))
        return std::nullopt;
    if (padded != dataBytes && !(file.seek(dataStart + dataBytes) && file.write("\0", 1) == 1))
        return std::nullopt;
    if (!writeLe32(file, 4, quint32(dataStart + padded - 8)) || !writeLe32(file, layout->dataAt, quint32(dataBytes))
        || (layout->factAt >= 0 && !writeLe32(file, layout->factAt, quint32(frames))))
        return std::nullopt;
    if (!file.flush() || ::fsync(file.handle()) != 0)
        return std::nullopt;
    return frames;
}

Result<KeptRecording> keepCutOffRecording(const files::LeftDraft &left)
{
    if (!isTakeFileName(left.target))
        return fail(QStringLiteral("the draft of %1, which is no take").arg(left.target));
    const QString name = keptName(left); // before the sealing writes to it
    const auto frames = sealCutOffWav(left.path);
    if (!frames)
        return fail(QStringLiteral("no WAV header could be read in it"));
    if (*frames == 0) {
        ::unlink(QFile::encodeName(left.path).constData());
        return KeptRecording{left.path, 0};
    }
    const QFileInfo draft(left.path);
    const QString kept = draft.absoluteDir().filePath(files::freeName(draft.absoluteDir(), name));
    if (Status moved = files::moveWithoutReplacing(left.path, kept); !moved)
        return moved.error();
    // A refused flush leaves the name in place: only a power cut could still undo it.
    (void)files::syncFolder(draft.absolutePath());
    return KeptRecording{kept, *frames};
}

} // namespace orv::take
