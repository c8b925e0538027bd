#include "recorder/core/TakeLengthMark.h"

#include "base/SafeFiles.h"

#include <QFileInfo>

namespace orv::take {

namespace {

// The mark is a draft of "<take>.length": a hidden name no other save gives.
const QString kLength = QStringLiteral(".length");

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
    if (!left.target.endsWith(kLength))
        return std::nullopt;
    return QFileInfo(left.path).absolutePath() + QLatin1Char('/') + left.target.chopped(kLength.size());
}

} // namespace orv::take
