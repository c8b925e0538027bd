/*
 * Adds the Audio Clip Cancellation group, placed in twips, to the setup page: two exclusive
 * options, with Manual checked as the default.
 */
#include "recorder/controls/AudioClipOptions.h"

#include "widgets/Controls.h"

#include <array>

namespace orv::audio {

void makeAudioClipOptions(QWidget &setupPage)
{
    auto *clip = widgets::twipsGroup(&setupPage, "frClipCancel", "Audio Clip Cancellation", 240, 5720, 4200, 640);
    std::array<QRadioButton *, 2> options{};
    widgets::twipsOptions<2>(options, clip, "opAudioClip", {"Manual (Click)", "Auto (Stop)"}, 120, 300, 1900, 0, 1);
    options[0]->setChecked(true);
}

} // namespace orv::audio
