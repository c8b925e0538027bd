/*
 * Maps setup-page choices and sound lengths to numbers through fixed tables and thresholds.
 */
#include "recorder/core/RecordingFormat.h"

namespace orv::take {

int frequencyHz(int optionIndex)
{
    static constexpr int rates[] = {8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000};
    // Any index outside 0..7, such as -1 for no choice, gives 0.
    return optionIndex >= 0 && optionIndex < 8 ? rates[optionIndex] : 0;
}

int analyzerResolution(int64_t durationMs)
{
    // The bounds are inclusive: 5000 ms gives 106, 5001 ms gives 104, and anything above 300000
    // gives 102.
    if (durationMs <= 5000)
        return 106;
    if (durationMs <= 10000)
        return 104;
    if (durationMs <= 300000)
        return 103;
    return 102;
}

} // namespace orv::take
