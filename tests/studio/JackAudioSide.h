/*
 * Feeds the main window's device lists from the real audio::Recorder and a two-player
 * audio::PlayerBank, on top of the take side that TakeSideOfTests provides. initialise builds the
 * audio controls and lists every output and input device in index order. The click methods read a
 * list's current index back as that device number, so the list order must match the devices'
 * order. Picking an input opens that device and lists its channels; picking an output sets both
 * players to it and lists channels only for type 1 devices.
 */
#pragma once
// The main window's device lists from the real recorder and player controls, so that
// the stored devices are matched against what the JACK server offers.

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "TakeSideOfTests.h"
#include "studio/ui/frmMain.h"

#include <QComboBox>

namespace orv::studio::test {

class JackAudioSide : public TakeSideOfTests {
public:
    audio::Recorder recorder;
    audio::PlayerBank players{2};
    QWidget *window = nullptr;

    static QComboBox *list(QWidget &w, const char *name) { return w.findChild<QComboBox *>(QString::fromLatin1(name)); }

    static QString entry(int type, const QString &name)
    {
        // Type 1 gets the [ASIO] prefix and every other type gets [DS], the same prefixes the
        // stored device names use.
        return (type == 1 ? QStringLiteral("[ASIO] ") : QStringLiteral("[DS] ")) + name;
    }

    void initialise(ScriptSide &script, const ScriptControls &controls, QWidget &w, std::function<void(int)> listed) override
    {
        buildControls(script, controls, w);
        window = &w;
        for (int i = 0; i < players.getOutputDeviceCount(); ++i)
            list(w, "cbxOutputDevices")->addItem(entry(players.getOutputDeviceType(i), players.getOutputDeviceName(i)));
        for (int i = 0; i < recorder.getInputDeviceCount(); ++i)
            list(w, "cbxInputDevices")->addItem(entry(recorder.getInputDeviceType(i), recorder.getInputDeviceName(i)));
        if (listed)
            listed(0);   // no stored devices yet: the setup rows come after the load's listing
    }
    void shutDown() override { players.asioOutputDevices().stopAll(); }
    void cbxInputDevices_Click() override
    {
        const int device = list(*window, "cbxInputDevices")->currentIndex();
        // No selection (index -1) or a non-zero result from openInputDevice leaves the channel
        // list as it was.
        if (device < 0 || recorder.openInputDevice(device) != 0)
            return;
        list(*window, "cbxInputChannels")->clear();
        for (int channel = 0; channel < recorder.getInputChannelCount(device); ++channel)
            list(*window, "cbxInputChannels")->addItem(recorder.getInputChannelName(device, channel));
        // The channel the recorder reports as selected for this device becomes the current entry.
        list(*window, "cbxInputChannels")->setCurrentIndex(recorder.getSelectedInputChannel(device));
    }
    void cbxOutputDevices_Click() override
    {
        const int device = list(*window, "cbxOutputDevices")->currentIndex();
        players.setOutputDevice(0, device);
        players.setOutputDevice(1, device);
        // Any other device type keeps whatever the output channel list already held.
        if (players.getOutputDeviceType(device) != 1)
            return;
        list(*window, "cbxOutputChannels")->clear();
        // The list index counts devices of all types. getAsioIndex gives the device's number among
        // the ASIO devices, which the channel calls take.
        const int asio = players.asioOutputDevices().getAsioIndex(device);
        for (int channel = 0; channel < players.asioOutputDevices().getChannelCount(asio); ++channel)
            list(*window, "cbxOutputChannels")->addItem(players.asioOutputDevices().getChannelName(asio, channel));
    }
};

} // namespace orv::studio::test
