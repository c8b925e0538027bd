#include "recorder/core/LengthMark.h"

#include "base/SafeFiles.h"

#include <QFileInfo>

namespace orv::take {

namespace {

// The marks are empty drafts of "<take>.placed" (a save's own, until its Duration is
// stored) and "<take>.length" (a Duration the database refused): names no other save gives.
const QString kPlaced = QStringLiteral(".placed");
const QString kLength = QStringLiteral(".length");

} // namespace

Result<LengthMark> LengthMark::make(const QString &take, const QString &kind)
{
    auto file = files::DraftFile::beside(take + kind);
    if (!file)
        return file.error();
    if (Status flushed = file->complete(); !flushed)
        return flushed.error();
    if (Status listed = files::syncFolder(QFileInfo(take).absolutePath()); !listed)
        return listed.error();
    return LengthMark(std::move(*file));
}

Result<LengthMark> LengthMark::beside(const QString &take) { return make(take, kPlaced); }
Result<LengthMark> LengthMark::waiting(const QString &take) { return make(take, kLength); }

std::optional<MarkedTake> markedTake(const files::LeftDraft &left)
{
    // Anything else under such a name is a draft like any other, never removed blindly.
    const QFileInfo file(left.path);
    if (!file.isFile() || file.size() != 0)
        return std::nullopt;
    for (const QString *kind : {&kPlaced, &kLength}) {
        if (left.target.endsWith(QStringLiteral(".wav") + *kind))
            return MarkedTake{file.absolutePath() + QLatin1Char('/') + left.target.chopped(kind->size()), kind == &kLength};
    }
    return std::nullopt;
}

} // namespace orv::take
