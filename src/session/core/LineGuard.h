#pragma once
// What holds something of the current line that the line must not leave behind: the
// take half, with a recording waiting for its save, a take an outside editor has, or
// the editor page's sound. The script half's moves ask it through the line session
// before the line changes, so every one is settled on the line it belongs to.

class QString;

namespace orv::session {

class LineGuard {
public:
    virtual ~LineGuard() = default;

    // The line or the script is about to change from outside the editor page: the page,
    // when shown, closes, its unsaved edit asked about with `question` first, so that it
    // never holds another line's sound. False when the user stays on the page: no move.
    virtual bool mayLeaveLine(const QString &question) = 0;
    // A step to the next or previous line, before the line is written back: a take an
    // outside editor had gets its length read again, so the line leaves with it.
    virtual void aboutToStep() = 0;
    // A move to a named line, the top or the bottom, once the line is written back and
    // before it changes: a recording waiting for its save is saved as this line's take.
    virtual void aboutToLeave() = 0;
};

} // namespace orv::session
