#include "recorder/controls/AudioClipOptions.h"

#include "studio/ui/Controls.h"

#include <array>

namespace orv::audio {

void makeAudioClipOptions(QWidget &setupPage)
{
    auto *clip = studio::twipsGroup(&setupPage, "frClipCancel", "Audio Clip Cancellation", 240, 5720, 4200, 640);
    std::array<QRadioButton *, 2> options{};
    studio::twipsOptions<2>(options, clip, "opAudioClip", {"Manual (Click)", "Auto (Stop)"}, 120, 300, 1900, 0, 1);
    options[0]->setChecked(true);
}

} // namespace orv::audio
