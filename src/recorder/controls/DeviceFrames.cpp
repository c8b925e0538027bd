#include "recorder/controls/DeviceFrames.h"

#include "studio/ui/Controls.h"

#include <QPushButton>
#include <QSlider>

#include <array>

namespace orv::audio {

using studio::makeControl;
using studio::placeTwips;

void makeDeviceFrames(QWidget &setupPage)
{
    auto *input = studio::twipsGroup(&setupPage, "Frame1", "Input Device Settings", 8880, 120, 3460, 1700);
    studio::twipsLabel(input, "Input Devices", 120, 260, 3000);
    studio::twipsComboBox(input, "cbxInputDevices", false, {}, 120, 500, 3220);
    studio::twipsLabel(input, "Input Channels for Selected Device", 120, 900, 3300);
    studio::twipsComboBox(input, "cbxInputChannels", false, {}, 120, 1140, 2400);
    auto *panel = makeControl<QPushButton>(input, QStringLiteral("cbInputControlPanel"), QStringLiteral("Panel"));
    placeTwips(panel, 2580, 1140, 760, 330);
    panel->hide();

    auto *output = studio::twipsGroup(&setupPage, "Frame13", "Ouput Device Settings", 8880, 1920, 3460, 2900);
    studio::twipsLabel(output, "Output Devices", 120, 260, 3000);
    studio::twipsComboBox(output, "cbxOutputDevices", false, {}, 120, 500, 2600);
    studio::twipsLabel(output, "Output Channels for Selected Device", 120, 900, 3300, "lbOutputChannels");
    studio::twipsComboBox(output, "cbxOutputChannels", false, {}, 120, 1140, 2600);
    studio::twipsLabel(output, "Volume", 2780, 1200, 700, "lbOutputVolume");
    auto *volume = makeControl<QSlider>(output, QStringLiteral("sdrOutputVolume"));
    volume->setOrientation(Qt::Vertical);
    volume->setRange(0, 100);
    placeTwips(volume, 2900, 1440, 400, 1400);
    studio::twipsLabel(output, "Initial Output Volume", 120, 1620, 2400, "lbInitialOutputVolume");
    std::array<QRadioButton *, 2> initial{};
    studio::twipsOptions<2>(initial, studio::twipsHolder(output, "frInitialOutputVolume", 120, 1900, 2000, 640),
                            "opInitialOutputVolume", {"As Saved", "Equal to"}, 0, 0, 1400, 320);
    initial[0]->setChecked(true);
    auto *equalTo = makeControl<QLineEdit>(output, QStringLiteral("txbInitialOutputVolume"), QStringLiteral("25"));
    placeTwips(equalTo, 1560, 2200, 600, 315);
}

} // namespace orv::audio
