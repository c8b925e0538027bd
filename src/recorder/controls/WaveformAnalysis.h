#pragma once
// The waveform analysis of a sound just loaded or recorded: the analyser's resolution
// follows the sound's length, then the analysis starts.

#include <QtGlobal>

namespace orv::audio {

class WaveformModel;

// Sets the resolution a sound of `durationMs` is analysed at and starts the analysis.
void analyseWaveform(WaveformModel &analyzer, qint64 durationMs);

} // namespace orv::audio
