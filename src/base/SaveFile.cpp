/*
 * Saves a whole file by giving a caller's writer the descriptor and path of a draft beside the
 * target, and placing that draft over the target, replacing it, only when the writer succeeds.
 */
#include "base/SaveFile.h"

#include <QFileInfo>

namespace orv::files {

Status saveReplacing(const QString &target, const std::function<Status(const Draft &)> &write)
{
    if (QFileInfo(target).isDir())
        return fail(QStringLiteral("Cannot write %1: it is a folder.").arg(target));
    Result<DraftFile> draft = DraftFile::beside(target);
    if (!draft)
        return draft.error();
    if (Status written = write({draft->fd(), draft->path()}); !written)
        return written; // the draft removes itself
    return draft->place(target, true);
}

} // namespace orv::files
