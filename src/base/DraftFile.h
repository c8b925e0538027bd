#pragma once
// A new file made beside its target under a hidden, unused name, that takes the
// target's name only once it is complete. Until then nothing under the target's name
// changes; a draft that is never placed is removed.

#include "base/Result.h"

#include <QString>

#include <utility>

namespace orv::files {

class DraftFile {
public:
    // Creates the draft in the folder of `target` with the mode the user's umask gives new files.
    static Result<DraftFile> beside(const QString &target);

    DraftFile(DraftFile &&other) noexcept;
    DraftFile &operator=(DraftFile &&) = delete;
    DraftFile(const DraftFile &) = delete;
    ~DraftFile();

    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }

    // Flushes the draft to disk and renames it to `target`: over an existing file when
    // `replace`, else refused when the name is taken. On failure the draft is removed.
    Status place(const QString &target, bool replace);

private:
    DraftFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    void discard();

    int m_fd = -1;
    QString m_path;
};

// Text for a failed system call: the action, the path and the system's reason.
QString systemFailure(const QString &action, const QString &path, int error);

// Removes the drafts a cut-off save left in `folder` (regular files only, also those
// of earlier versions' six-letter names); returns how many went. Only call it where no
// save into that folder can be running.
int removeLeftDrafts(const QString &folder);
// The system's words for an error number.
QString systemReason(int error);

} // namespace orv::files
