#pragma once
// Saving a file whole or not at all: the new content is written to a draft beside the
// target, flushed to disk and only then renamed over the target, so a failure or a
// crash never leaves a half-written file under the target's name.

#include "base/DraftFile.h"

#include <QString>

#include <functional>

namespace orv::files {

// What a writer gets: the draft's open descriptor (it must not close it) and its path,
// for libraries that open the file by name.
struct Draft {
    int fd;
    QString path;
};

// Writes `target` through `write`. The saved file gets the mode the user's umask gives
// new files. On any failure (or an exception out of `write`) the draft is removed and
// the target is left as it was.
Status saveReplacing(const QString &target, const std::function<Status(const Draft &)> &write);

} // namespace orv::files
