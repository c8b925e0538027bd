/*
 * Caches one direction's device list from the audio system and fetches it again only when the
 * system's generation changes. The JACK indices rely on JACK devices leading the list.
 */
#include "audio/io/DeviceList.h"

namespace orv::audio::io {

const std::vector<DeviceInfo> &DeviceList::devices() const
{
    AudioSystem &system = AudioSystem::instance();
    // When the system cannot initialize, the last cached list is returned, which is empty before
    // the first fetch.
    if (!system.ensureInitialized())
        return m_devices;
    if (m_generation != system.generation()) {
        m_devices = m_direction == Direction::Input ? system.inputDevices() : system.outputDevices();
        m_generation = system.generation();
    }
    return m_devices;
}

const DeviceInfo *DeviceList::at(int index) const
{
    const auto &list = devices();
    return index >= 0 && index < int(list.size()) ? &list[size_t(index)] : nullptr;
}

bool DeviceList::isJack(int index) const
{
    const DeviceInfo *device = at(index);
    return device && device->type == DeviceType::Jack;
}

int DeviceList::jackCount() const
{
    int count = 0;
    for (const DeviceInfo &device : devices())
        count += device.type == DeviceType::Jack;
    return count;
}

int DeviceList::jackIndexOf(int listIndex) const
{
    if (!isJack(listIndex))
        return -1;
    // JACK devices lead the list, so the two indices agree.
    return listIndex;
}

int DeviceList::listIndexOfJack(int jackIndex) const
{
    // Because JACK devices come first, a JACK index below jackCount() is also its list index.
    return jackIndex >= 0 && jackIndex < jackCount() ? jackIndex : -1;
}

} // namespace orv::audio::io
