#pragma once
// The players' JACK outputs as a group: whether a player stream runs on one, its
// channels, and the software volume of each. Device calls take the index in the
// output list; channel and volume calls take the index among the JACK outputs.

#include "audio/io/DeviceList.h"

#include <QString>

#include <functional>

namespace orv::audio {

class AsioOutputDevices {
public:
    struct Hooks {
        std::function<bool(int device)> isPlayingOn;
        std::function<void(int device)> stopPlayersOn;
        std::function<void(int device, float gain)> setGain;
    };

    AsioOutputDevices(const io::DeviceList &outputs, Hooks hooks) : m_outputs(outputs), m_hooks(std::move(hooks)) {}

    int getCount() const { return m_outputs.jackCount(); }
    bool isStarted(int device) const { return m_outputs.isJack(device) && m_hooks.isPlayingOn(device); }
    int stopDevice(int device);
    void stopAll();

    // -1 when the output entry is not a JACK device.
    int getAsioIndex(int device) const { return m_outputs.jackIndexOf(device); }
    int getChannelCount(int asioIndex) const;
    QString getChannelName(int asioIndex, int channel) const;
    // Volume 0..100 as a software gain; an index that is no JACK output is ignored.
    void setVolume(int asioIndex, double volume);

private:
    const io::DeviceList &m_outputs;
    Hooks m_hooks;
};

} // namespace orv::audio
