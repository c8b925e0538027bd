#pragma once
// A new file made beside its target under a hidden, unused name, that takes the
// target's name only once it is complete. Until then nothing under the target's name
// changes; a draft that is never placed is removed. A draft is locked from its making
// until the object goes (RegularFile.h), also after it is completed or placed: no
// recovery of left drafts, in this program or another, takes it for a left one.

#include "base/FileLock.h"
#include "base/Result.h"
#include "base/SystemFailure.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orv::files {

class DraftFile {
public:
    // Creates the draft in the folder of `target` with the mode the user's umask gives new files.
    static Result<DraftFile> beside(const QString &target);
    // The same for a draft that grows while it is written and may be cut off anywhere
    // (a recording): its name says so until finishGrowing() gives it the name of an
    // ordinary, complete draft.
    static Result<DraftFile> growingBeside(const QString &target);

    DraftFile(DraftFile &&other) noexcept;
    DraftFile &operator=(DraftFile &&) = delete;
    DraftFile(const DraftFile &) = delete;
    ~DraftFile();

    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }

    // Flushes the draft to disk and closes it; it stays a draft (removed unless placed).
    Status complete();

    // Completes the draft and renames it to `target`: over an existing file in one
    // atomic step when `replace`, else refused when the name is taken. On failure the
    // draft is removed.
    Status place(const QString &target, bool replace);

    // Completes a growing (or stopped) draft and gives it the complete draft's name, with
    // its folder flushed: from then on it is a whole draft like any other. A failure
    // leaves the file where it is, closed: it may be a recording's only copy.
    Status finishGrowing();
    // The name finishGrowing() gives the draft (its own name for a complete draft).
    QString completeName() const;

    // A growing draft whose recording was stopped takes a name that says so at once,
    // before its last frames and its final header are written: a cut-off from then on
    // leaves a draft the next start seals and puts in place. markRefused() gives a
    // growing or stopped draft the name of a recording the disk refused to take whole:
    // the next start keeps it beside the take, never over it. Both leave the file open
    // and do nothing to a draft of another kind.
    Status markStopped();
    Status markRefused();
    QString stoppedName() const;
    QString refusedName() const;

    // The completed draft's name was taken over by another step (it was renamed into
    // place): it is no longer removed here. It stays locked until the object goes.
    void release() { m_path.clear(); }

private:
    DraftFile(int fd, int lock, QString path, FileLock held)
        : m_fd(fd), m_lock(lock), m_path(std::move(path)), m_held(std::move(held))
    {
    }
    static Result<DraftFile> create(const QString &target, const QString &kind);
    QString nameOfKind(const QString &kind) const;
    Status renameToKind(const QString &kind);
    void discard();
    int flushAndClose(); // 0 or the errno; a failure removes the draft

    int m_fd = -1;
    int m_lock = -1; // a second descriptor of the draft's opening, which holds its lock
    QString m_path;
    std::optional<FileLock> m_held; // goes after the draft's removal in the destructor
};

// A draft a cut-off save left behind, and the name of the file it was for.
struct LeftDraft {
    QString path;
    QString target; // file name in the same folder
};

// The drafts in `folder` (regular files only, also those of earlier versions'
// six-letter names), oldest name first. Only act on them where no save into that
// folder can be running.
std::vector<LeftDraft> leftDrafts(const QString &folder);
// The growing drafts in `folder` that were never finished (their writer was cut off).
std::vector<LeftDraft> leftGrowingDrafts(const QString &folder);
// The drafts of recordings that were stopped, left before they were finished.
std::vector<LeftDraft> leftStoppedDrafts(const QString &folder);
// The drafts of recordings the disk refused to take whole.
std::vector<LeftDraft> leftRefusedDrafts(const QString &folder);

// Gives `file` a second, hidden draft name beside `target` (a hard link; nothing where
// the file system refuses links). Returns that name.
Result<QString> linkAsDraft(const QString &file, const QString &target);

} // namespace orv::files
