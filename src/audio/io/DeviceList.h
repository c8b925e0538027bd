#pragma once
// The input or the output device list as the user sees it: list index = device
// index, JACK devices first. It follows the audio system after a refresh.

#include "audio/io/AudioSystem.h"

#include <vector>

namespace orv::audio::io {

class DeviceList {
public:
    explicit DeviceList(Direction direction) : m_direction(direction) {}

    const std::vector<DeviceInfo> &devices() const;
    int count() const { return int(devices().size()); }
    // nullptr for an index outside the list.
    const DeviceInfo *at(int index) const;
    bool isJack(int index) const;

    // JACK devices also have an index of their own, among the JACK devices only.
    int jackCount() const;
    int jackIndexOf(int listIndex) const;
    int listIndexOfJack(int jackIndex) const;

private:
    Direction m_direction;
    mutable int m_generation = -1;
    mutable std::vector<DeviceInfo> m_devices;
};

} // namespace orv::audio::io
