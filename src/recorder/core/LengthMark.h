#pragma once
// Where the file system refuses hard links, a placed take has no hidden second name by
// which the next start knows that its Duration may not be stored yet. A small hidden
// file beside the take says so instead: it is written and flushed, with its folder,
// before the draft is renamed over the take, and removed once the Duration is stored.
// A take whose Duration the database refused gets a mark of another name, so the next
// start, which stores the length of the take a left mark names, can tell the user which
// it was: a save cut off, or a Duration that waited.

#include "base/DraftFile.h"
#include "base/Result.h"

#include <QString>

#include <optional>
#include <utility>

namespace orv::take {

class LengthMark {
public:
    // Marks the take file `take` as placed by a save that has not stored its Duration yet.
    static Result<LengthMark> beside(const QString &take);
    // Marks the take file `take` as placed, its Duration refused by the database.
    static Result<LengthMark> waiting(const QString &take);
    // The mark is removed with the object, unless it is left for the next start.
    void leave() { m_file.release(); }

private:
    explicit LengthMark(files::DraftFile file) : m_file(std::move(file)) {}
    static Result<LengthMark> make(const QString &take, const QString &kind);
    files::DraftFile m_file;
};

struct MarkedTake {
    QString take;
    bool durationRefused; // the database refused it; else a save was cut off
};

// The take file a left-over draft marks, or nothing when it is no length mark (an
// empty draft of "<name>.wav.placed" or "<name>.wav.length").
std::optional<MarkedTake> markedTake(const files::LeftDraft &left);

} // namespace orv::take
