#pragma once
// Moves, links and copies that never replace a file, and the free name a file gets
// beside others. The one-step renames they are built on, the one replacement among
// them, come with this header.

#include "base/AtomicRenames.h"
#include "base/Result.h"

#include <QString>

#include <functional>

class QDir;

namespace orv::files {

// True when a folder entry holds `path`, a dangling link too.
bool entryExists(const QString &path);

// The same as renameNoReplace, with the reason in words.
Status moveWithoutReplacing(const QString &from, const QString &to);

// Gives the file `from` a second name `to` and leaves it where it is: a hard link, or a
// copy that keeps its mode and last-write time where the file system refuses links.
// Never replaces: a taken `to` (a dangling link too) is refused.
Status linkWithoutReplacing(const QString &from, const QString &to);

enum class LastWriteTime { Now, Original };

// Whether a link at a copy's source is followed. A file of a folder the program does
// not control alone (a project folder, BU_Takes) is opened as RegularFile opens it.
enum class LinkAtSource { Refused, Followed };

// Copies the file `from` to `to` only when `to` does not exist. The copy keeps the
// original's permissions (and its last-write time when asked) and appears whole or
// not at all: it is made under a hidden name and renamed without replacing. Only a
// regular file is copied; a FIFO or a device is refused, never waited on.
Status copyWithoutReplacing(const QString &from, const QString &to, LastWriteTime time = LastWriteTime::Now,
                            LinkAtSource link = LinkAtSource::Refused);

// "<base>_<n>.<ext>": the n-th name freeName tries for `name`.
QString numberedName(const QString &name, int n);

// `name` when it is free in `folder`, else "<base>_2.<ext>", "<base>_3.<ext>" ...
// A name is taken when an entry of the folder holds it (a dangling link too) or when
// `alsoTaken` says so (names already promised to other files of the same run).
QString freeName(const QDir &folder, const QString &name, const std::function<bool(const QString &)> &alsoTaken = {});

} // namespace orv::files
