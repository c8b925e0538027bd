/*
 * Fills the input and output device lists from the recorder and the player bank, and acts on what
 * is picked in them. Picking an input stops any running ASIO input, then opens a type 0 device or
 * starts any other type, and refills the input channels. Picking an output sends both players, 0
 * and 1, to it and shows the volume, channel and initial-volume controls only for a type 1 device.
 * fillDeviceLists runs the output step itself, and wire connects the user's picks to the same
 * steps.
 */
#include "recorder/ui/DevicePanel.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "recorder/controls/AudioControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

namespace {

const QString kAsioPrefix = QStringLiteral("[ASIO] ");
const QString kDsPrefix = QStringLiteral("[DS] ");

QString deviceEntry(int type, const QString &name)
{
    // Type 1 gives "[ASIO] <name>"; every other type gives "[DS] <name>".
    return (type == 1 ? kAsioPrefix : kDsPrefix) + name;
}

} // namespace

DevicePanel::DevicePanel(const AudioControls &controls, Recorder &recorder, PlayerBank &players, PageTools tools)
    : ui(controls), m_recorder(recorder), m_players(players), m_tools(tools)
{
}

bool DevicePanel::fillDeviceLists()
{
    // With no output device nothing is filled, not even the inputs, and the caller gets false.
    if (m_players.getOutputDeviceCount() == 0)
        return false;
    for (int device = 0; device < m_players.getOutputDeviceCount(); ++device)
        ui.cbxOutputDevices->addItem(
            deviceEntry(m_players.getOutputDeviceType(device), m_players.getOutputDeviceName(device)));
    m_players.setSeekStep(1, 500);

    for (int device = 0; device < m_recorder.getInputDeviceCount(); ++device)
        ui.cbxInputDevices->addItem(
            deviceEntry(m_recorder.getInputDeviceType(device), m_recorder.getInputDeviceName(device)));

    // Before any entry is chosen both players go to the system's default output.
    ui.cbxOutputDevices->setCurrentIndex(-1);
    // The step runs with index -1, so both players get device -1, and the type of -1 decides
    // whether the output controls show.
    cbxOutputDevices_Click();
    return true;
}

void DevicePanel::wire()
{
    // A user's pick of a device runs its click step; the load runs it itself.
    connect(ui.cbxInputDevices, &QComboBox::activated, this, [this] { cbxInputDevices_Click(); });
    connect(ui.cbxOutputDevices, &QComboBox::activated, this, [this] { cbxOutputDevices_Click(); });
    connect(ui.cbInputControlPanel, &QPushButton::clicked, this, &DevicePanel::cbInputControlPanel_Click);
    // valueChanged also fires when the value is set from code, not only when the user drags the
    // slider.
    connect(ui.sdrOutputVolume, &QSlider::valueChanged, this, [this] { sdrOutputVolume_Scroll(); });
}

void DevicePanel::shutDown()
{
    // Only the ASIO outputs are stopped.
    m_players.asioOutputDevices().stopAll();
}

void DevicePanel::cbxInputDevices_Click()
{
    // Any running ASIO input stops before the new pick is looked at, even when no entry is chosen.
    m_recorder.asioInputDevices().stopAll();
    const int device = ui.cbxInputDevices->currentIndex();
    if (device < 0)
        return;
    // Only type 0 goes through openInputDevice and can be refused here. Other types go to
    // startJackInput, whose failure still keeps the pick.
    if (m_recorder.getInputDeviceType(device) == 0) {
        if (m_recorder.openInputDevice(device) != 0) {
            m_tools.message(QStringLiteral("The selected device is not accessible"));
            // The last accepted entry comes back; a second refusal of it ends the chain.
            if (m_refusingInput || device == m_nInputDeviceIndex)
                return;
            m_refusingInput = true;
            ui.cbxInputDevices->setCurrentIndex(m_nInputDeviceIndex);
            cbxInputDevices_Click();
            m_refusingInput = false;
            return;
        }
    } else {
        startJackInput(device);
    }
    // Only set for an input that opened, or for a started non-type-0 input.
    m_nInputDeviceIndex = device;
    Update_cbxInputChannels();
    ui.showInputPanel();
}

void DevicePanel::Update_cbxInputChannels()
{
    const int device = ui.cbxInputDevices->currentIndex();
    const int count = m_recorder.getInputChannelCount(device);
    ui.cbxInputChannels->clear();
    if (count == 0) {
        ui.cbxInputChannels->addItem(QStringLiteral("No input channel detected"));
        // With no channels the Record button hides.
        ui.cbStartRecord->hide();
        return;
    }
    if (m_recorder.getInputDeviceType(device) != 0) {
        // Non-type-0 inputs are listed in pairs. With 4 channels that is "<0> + <1>" and "<2> +
        // <3>", and the first pair is chosen.
        for (int channel = 0; channel <= count - 1; channel += 2)
            ui.cbxInputChannels->addItem(m_recorder.getInputChannelName(device, channel) + QStringLiteral(" + ")
                                        + m_recorder.getInputChannelName(device, channel + 1));
        ui.cbxInputChannels->setCurrentIndex(0);
        return;
    }
    for (int channel = 0; channel < count; ++channel)
        ui.cbxInputChannels->addItem(m_recorder.getInputChannelName(device, channel));
    // Type 0 channels are listed singly, and the recorder's own selected channel is the one
    // chosen.
    ui.cbxInputChannels->setCurrentIndex(m_recorder.getSelectedInputChannel(device));
}

void DevicePanel::cbInputControlPanel_Click()
{
    const int device = ui.cbxInputDevices->currentIndex();
    // The device is stopped before its driver panel opens.
    m_recorder.asioInputDevices().stopDevice(device);
    // Only a panel that opened is waited for; otherwise the user learns why none did.
    if (m_recorder.asioInputDevices().showControlPanel(device) == 0)
        m_tools.message(QStringLiteral("Click OK once the Control Panel has been closed."));
    else
        m_tools.message(m_recorder.asioInputDevices().lastError());
    // The input restarts unless the chosen output already runs on the server.
    if (!m_players.asioOutputDevices().isStarted(outputDevice())) {
        // The index is kept even when the start is refused, as in the pick itself.
        startJackInput(device);
        m_nInputDeviceIndex = device;
    }
}

// The pick stands either way (the server may come back before the next Record); a
// server that does not answer is said now, in the words Record would use.
void DevicePanel::startJackInput(int device)
{
    AsioInputDevices &inputs = m_recorder.asioInputDevices();
    if (inputs.startDevice(device) != 0)
        m_tools.refused(inputs.getLastError(), inputs.lastError());
}

int DevicePanel::outputDevice() const
{
    // -1 when no entry is chosen, as after fillDeviceLists.
    return ui.cbxOutputDevices->currentIndex();
}

void DevicePanel::cbxOutputDevices_Click()
{
    const int device = outputDevice();
    // Both players always share one output device.
    m_players.setOutputDevice(0, device);
    m_players.setOutputDevice(1, device);
    const bool asio = m_players.getOutputDeviceType(device) == 1;
    if (asio)
        Enum_ASIO_Output_Channels();
    for (QWidget *control : {static_cast<QWidget *>(ui.sdrOutputVolume), static_cast<QWidget *>(ui.cbxOutputChannels),
                             static_cast<QWidget *>(ui.opInitialOutputVolume[0]),
                             static_cast<QWidget *>(ui.opInitialOutputVolume[1]),
                             static_cast<QWidget *>(ui.txbInitialOutputVolume)})
        control->setVisible(asio);
    for (QLabel *label : {ui.lbOutputVolume, ui.lbOutputChannels, ui.lbInitialOutputVolume})
        label->setVisible(asio);
    // Switching to an ASIO device applies the slider's current level to it at once.
    if (asio)
        sdrOutputVolume_Scroll();
}

void DevicePanel::Enum_ASIO_Output_Channels()
{
    AsioOutputDevices &outputs = m_players.asioOutputDevices();
    ui.cbxOutputChannels->clear();
    // Channels are asked for by the device's ASIO index, not its place in the list.
    const int asio = outputs.getAsioIndex(outputDevice());
    const int count = outputs.getChannelCount(asio);
    if (count == 0) {
        ui.cbxOutputChannels->addItem(QStringLiteral("No output channel detected"));
        ui.cbxOutputChannels->setEnabled(false);
        return;
    }
    // Output channels are listed in pairs, in the same form as the non-type-0 inputs.
    for (int channel = 0; channel <= count - 1; channel += 2)
        ui.cbxOutputChannels->addItem(outputs.getChannelName(asio, channel) + QStringLiteral(" + ")
                                     + outputs.getChannelName(asio, channel + 1));
    ui.cbxOutputChannels->setCurrentIndex(0);
}

void DevicePanel::sdrOutputVolume_Scroll()
{
    // The slider runs the other way from the volume: a slider at 25 means volume 75, which also
    // shows as the slider's tooltip.
    const int volume = 100 - ui.sdrOutputVolume->value();
    ui.sdrOutputVolume->setToolTip(QString::number(volume));
    const int device = outputDevice();
    // ASIO devices get one volume for the whole device. Others get it per channel, the chosen
    // entry of cbxOutputChannels being the channel.
    if (m_players.getOutputDeviceType(device) == 1)
        m_players.asioOutputDevices().setVolume(m_players.asioOutputDevices().getAsioIndex(device), volume);
    else
        m_players.setOutputDeviceChannelVolume(device, ui.cbxOutputChannels->currentIndex(), volume);
}

} // namespace orv::audio
