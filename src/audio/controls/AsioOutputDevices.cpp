/*
 * Acts on the players' JACK outputs through the hooks: stopping reaches stopPlayersOn only for an
 * entry where a player runs, and a JACK index is mapped to its output list index before any
 * lookup.
 */
#include "audio/controls/AsioOutputDevices.h"

#include <algorithm>

namespace orv::audio {

int AsioOutputDevices::stopDevice(int device)
{
    if (isStarted(device))
        m_hooks.stopPlayersOn(device);
    return 0;
}

void AsioOutputDevices::stopAll()
{
    for (int device = 0; device < m_outputs.count(); ++device)
        stopDevice(device);
}

int AsioOutputDevices::getChannelCount(int asioIndex) const
{
    const io::DeviceInfo *device = m_outputs.at(m_outputs.listIndexOfJack(asioIndex));
    return device ? io::listedOutputChannels(*device) : 0;
}

QString AsioOutputDevices::getChannelName(int asioIndex, int channel) const
{
    const io::DeviceInfo *device = m_outputs.at(m_outputs.listIndexOfJack(asioIndex));
    return device ? QString::fromStdString(io::outputChannelName(*device, channel)) : QString();
}

void AsioOutputDevices::setVolume(int asioIndex, double volume)
{
    const int device = m_outputs.listIndexOfJack(asioIndex);
    // Volume 50 becomes gain 0.5; a value outside 0..100 is clamped first, so 150 gives 1.0.
    if (device >= 0)
        m_hooks.setGain(device, float(std::clamp(volume, 0.0, 100.0) / 100.0));
}

} // namespace orv::audio
