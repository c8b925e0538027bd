/*
 * Builds the WAV File Specifications group with three option sets: frequency, sample format and
 * channels. The arrays are local because AudioControls later binds each option by its objectName.
 */
#include "recorder/controls/FormatOptions.h"

#include "widgets/Controls.h"

#include <array>

namespace orv::audio {

void makeFormatOptions(QWidget &setupPage)
{
    using widgets::twipsHolder;
    auto *wav = widgets::twipsGroup(&setupPage, "Frame2", "WAV File Specifications", 4560, 3420, 4300, 2200);
    std::array<QRadioButton *, 8> frequency{};
    // Frequency and channel pass twipsOptions one more layout argument, which the rate list leaves
    // at its default.
    widgets::twipsOptions<8>(frequency, twipsHolder(wav, "frFrequency", 120, 280, 2200, 1250), "opFrequency",
                            {"8 kHz", "11 kHz", "22 kHz", "32 kHz", "44.1 kHz", "48 kHz", "96 kHz", "192 kHz"}, 0, 0,
                            1100, 300, 4);
    std::array<QRadioButton *, 5> rate{};
    widgets::twipsOptions<5>(rate, twipsHolder(wav, "frRate", 2400, 280, 1800, 1550), "opRate",
                            {"8 bits", "16 bits", "24 bits", "32 bits", "32 bits floating"}, 0, 0, 1800, 300);
    std::array<QRadioButton *, 2> channel{};
    widgets::twipsOptions<2>(channel, twipsHolder(wav, "frChannel", 120, 1560, 2200, 300), "opChannel",
                            {"Mono", "Stereo"}, 0, 0, 1100, 0, 1);
}

} // namespace orv::audio
