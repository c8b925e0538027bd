#pragma once
// Finds the stored input and output devices and channels in the present lists and
// counts how many were found: below 4 the audio set-up is needed.

#include "studio/core/SetupRows.h"

#include <QStringList>

namespace orv::studio {

inline constexpr int kAllDevicesMatched = 4;

// The four lists as the window shows them. Selecting a device runs its click step,
// which refills that device's channel list before the channel is matched.
class DeviceLists {
public:
    virtual ~DeviceLists() = default;
    virtual QStringList inputDevices() const = 0;
    virtual void selectInputDevice(int index) = 0;
    virtual QStringList inputChannels() const = 0;
    virtual void selectInputChannel(int index) = 0;
    virtual QStringList outputDevices() const = 0;
    virtual void selectOutputDevice(int index) = 0;
    virtual QStringList outputChannels() const = 0;
    virtual void selectOutputChannel(int index) = 0;
};

// Selects every entry equal (case-sensitive) to the stored texts and returns the count
// (nDevicesMatched). An empty output channel list counts as found: it stays empty for
// an output device that has no channel pairs.
int matchStoredDevices(DeviceLists &lists, const AudioSetup &stored);

} // namespace orv::studio
