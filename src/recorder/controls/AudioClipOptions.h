#pragma once
// The setup page's "Audio Clip Cancellation": whether a clipped recording is cancelled
// by a click (Manual) or stops by itself (Auto); made by the audio half that acts on it.

class QWidget;

namespace orv::audio {

void makeAudioClipOptions(QWidget &setupPage);

} // namespace orv::audio
