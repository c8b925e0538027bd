#pragma once
// The device lists of the audio half: fills the input and output lists, opens the
// chosen input device and switches both players to the chosen output, with their
// channels, the output volume and the ASIO driver panel.

#include "recorder/ui/PageTools.h"

#include <QObject>

namespace orv::audio {

struct AudioControls;

class PlayerBank;
class Recorder;

class DevicePanel : public QObject {
    Q_OBJECT
public:
    DevicePanel(const AudioControls &controls, Recorder &recorder, PlayerBank &players, PageTools tools);

    // Fills cbxOutputDevices and cbxInputDevices; false when there is no output device.
    bool fillDeviceLists();
    void wire();
    void shutDown();                 // stops the outputs

    void cbxInputDevices_Click();    // opens the device, refills cbxInputChannels
    void cbxOutputDevices_Click();   // switches the players, refills cbxOutputChannels
    int outputDevice() const;        // the chosen output's index, -1 when none

private:
    void Update_cbxInputChannels();
    void Enum_ASIO_Output_Channels();
    void sdrOutputVolume_Scroll();
    void cbInputControlPanel_Click();
    void startJackInput(int device);

    const AudioControls &ui;
    Recorder &m_recorder;
    PlayerBank &m_players;
    PageTools m_tools;
    int m_nInputDeviceIndex = 0;
    bool m_refusingInput = false;
};

} // namespace orv::audio
