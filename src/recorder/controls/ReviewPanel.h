#pragma once
// The recorder page's review panel, made by the audio half whose modes it chooses:
// "Operating Mode" (Record / Review and Auto) and "Review Parameters" (the auto delay
// and the play tempo, shown in review mode).

class QWidget;

namespace orv::audio {

// Makes both frames on the recorder page; their places come with the window's scale.
void makeReviewPanel(QWidget &recorderPage);

} // namespace orv::audio
