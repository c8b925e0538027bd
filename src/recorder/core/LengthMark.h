#pragma once
// Where the file system refuses hard links, a placed take has no hidden second name by
// which the next start knows that its Duration may not be stored yet. A small hidden
// file beside the take says so instead: it is written and flushed, with its folder,
// before the draft is renamed over the take, and removed once the Duration is stored.
// The next start stores the length of the take a left mark names.

#include "base/DraftFile.h"
#include "base/Result.h"

#include <QString>

#include <optional>
#include <utility>

namespace orv::take {

class LengthMark {
public:
    // Marks the take file `take` as placed without its Duration stored.
    static Result<LengthMark> beside(const QString &take);
    // The mark is removed with the object, unless it is left for the next start.
    void leave() { m_file.release(); }

private:
    explicit LengthMark(files::DraftFile file) : m_file(std::move(file)) {}
    files::DraftFile m_file;
};

// The take file a left-over draft marks, or nothing when it is no length mark (an
// empty draft of "<name>.wav.length").
std::optional<QString> markedTake(const files::LeftDraft &left);

} // namespace orv::take
