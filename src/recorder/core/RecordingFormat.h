#pragma once
// What the setup page's format options mean for a recording and its take.

#include <cstdint>

namespace orv::take {

// Sample rate of the "8 kHz" ... "192 kHz" options (index 0..7); 0 when none is chosen.
// "11 kHz" and "22 kHz" are the real 11025 and 22050 Hz, for recording and take alike.
int frequencyHz(int optionIndex);

// Channels of the "Mono" / "Stereo" options.
inline int channelCount(bool monoChosen) { return monoChosen ? 1 : 2; }

// The waveform analyzer's resolution code for a sound of this length.
int analyzerResolution(int64_t durationMs);

} // namespace orv::take
