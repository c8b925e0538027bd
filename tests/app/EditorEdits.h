#pragma once
// A user's edit in the running program's built-in editor: the current line's take
// opened on the editor page, then Insert Silence at a click and Cut of a dragged
// selection, as the mouse and the buttons do them.

#include <QString>

class QWidget;

namespace orv::test {

// Opens the current line's take on the editor page. Returns what failed, or an empty text.
QString openTakeInEditor(QWidget *frame);

// Inserts `silenceMs` of silence and cuts a part of the take; returns once the edit
// reached the take that a save writes. `length` gets the edited length as the page
// shows it. Returns what failed, or an empty text.
QString insertSilenceAndCut(QWidget *frame, int silenceMs, QString &length);

// The editor page is shown.
bool editorShown(const QWidget *frame);

} // namespace orv::test
