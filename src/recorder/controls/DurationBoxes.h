#pragma once
// The duration boxes, made by the audio half that shows a take's length in them: the
// recorder page's box with its "Duration" label (txbDuration(3)), the editor page's
// box (txbDuration(7)) and the hidden boxes of the grid's other cells.

class QWidget;

namespace orv::audio {

// Makes every duration box; the recorder page's are placed with the window's scale,
// the editor page's with that page.
void makeDurationBoxes(QWidget &window, QWidget &recorderPage, QWidget &editorPage);

} // namespace orv::audio
