#include "recorder/core/LengthMark.h"

#include "base/SafeFiles.h"

#include <QFileInfo>

namespace orv::take {

namespace {

// The mark is an empty draft of "<take>.length": a name no other save gives.
const QString kLength = QStringLiteral(".length");
const QString kTakeLength = QStringLiteral(".wav.length");

} // namespace

Result<LengthMark> LengthMark::beside(const QString &take)
{
    auto file = files::DraftFile::beside(take + kLength);
    if (!file)
        return file.error();
    if (Status flushed = file->complete(); !flushed)
        return flushed.error();
    if (Status listed = files::syncFolder(QFileInfo(take).absolutePath()); !listed)
        return listed.error();
    return LengthMark(std::move(*file));
}

std::optional<QString> markedTake(const files::LeftDraft &left)
{
    // Anything else under such a name is a draft like any other, never removed blindly.
    const QFileInfo file(left.path);
    if (!left.target.endsWith(kTakeLength) || !file.isFile() || file.size() != 0)
        return std::nullopt;
    return file.absolutePath() + QLatin1Char('/') + left.target.chopped(kLength.size());
}

} // namespace orv::take
