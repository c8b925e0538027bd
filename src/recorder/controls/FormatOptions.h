#pragma once
// The setup page's "WAV File Specifications": the recording format's frequency, sample
// format and channel options, made by the audio half that records with them.

class QWidget;

namespace orv::audio {

void makeFormatOptions(QWidget &setupPage);

} // namespace orv::audio
