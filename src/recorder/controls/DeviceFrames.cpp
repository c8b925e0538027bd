/*
 * Builds the setup page's input and output device frames: labelled combo boxes for devices and
 * channels and, on the output side, the volume slider with its initial-volume choice. Nothing is
 * returned, because AudioControls later binds each control by the objectName given here.
 */
#include "recorder/controls/DeviceFrames.h"

#include "widgets/Controls.h"

#include <QPushButton>
#include <QSlider>

#include <array>

namespace orv::audio {

using widgets::makeControl;
using widgets::placeTwips;

void makeDeviceFrames(QWidget &setupPage)
{
    auto *input = widgets::twipsGroup(&setupPage, "Frame1", "Input Device Settings", 8880, 120, 3460, 1700);
    widgets::twipsLabel(input, "Input Devices", 120, 260, 3000);
    widgets::twipsComboBox(input, "cbxInputDevices", false, {}, 120, 500, 3220);
    widgets::twipsLabel(input, "Input Channels for Selected Device", 120, 900, 3300);
    widgets::twipsComboBox(input, "cbxInputChannels", false, {}, 120, 1140, 2400);
    // The Panel button sits right of the channel list and starts hidden; showInputPanel shows it
    // only for an ASIO input.
    auto *panel = makeControl<QPushButton>(input, QStringLiteral("cbInputControlPanel"), QStringLiteral("Panel"));
    placeTwips(panel, 2580, 1140, 760, 330);
    panel->hide();

    auto *output = widgets::twipsGroup(&setupPage, "Frame13", "Ouput Device Settings", 8880, 1920, 3460, 2900);
    widgets::twipsLabel(output, "Output Devices", 120, 260, 3000);
    widgets::twipsComboBox(output, "cbxOutputDevices", false, {}, 120, 500, 2600);
    // Only the labels that AudioControls binds are given a name; the other labels stay unnamed.
    widgets::twipsLabel(output, "Output Channels for Selected Device", 120, 900, 3300, "lbOutputChannels");
    widgets::twipsComboBox(output, "cbxOutputChannels", false, {}, 120, 1140, 2600);
    widgets::twipsLabel(output, "Volume", 2780, 1200, 700, "lbOutputVolume");
    auto *volume = makeControl<QSlider>(output, QStringLiteral("sdrOutputVolume"));
    volume->setOrientation(Qt::Vertical);
    // The output volume runs from 0 to 100.
    volume->setRange(0, 100);
    placeTwips(volume, 2900, 1440, 400, 1400);
    widgets::twipsLabel(output, "Initial Output Volume", 120, 1620, 2400, "lbInitialOutputVolume");
    std::array<QRadioButton *, 2> initial{};
    widgets::twipsOptions<2>(initial, widgets::twipsHolder(output, "frInitialOutputVolume", 120, 1900, 2000, 640),
                            "opInitialOutputVolume", {"As Saved", "Equal to"}, 0, 0, 1400, 320);
    // As Saved starts chosen, so one option is set until showStoredAudio applies the stored
    // choice; the Equal to box starts at 25.
    initial[0]->setChecked(true);
    auto *equalTo = makeControl<QLineEdit>(output, QStringLiteral("txbInitialOutputVolume"), QStringLiteral("25"));
    placeTwips(equalTo, 1560, 2200, 600, 315);
}

} // namespace orv::audio
