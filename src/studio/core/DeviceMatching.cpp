/*
 * Counts how many stored audio settings are found in the present lists. The order matters: each
 * device is selected before its channel list is read, since selecting refills that list.
 */
#include "studio/core/DeviceMatching.h"

namespace orv::studio {

namespace {

// Selects each entry equal to the stored text, in list order; returns how many there were.
template <class Select>
int selectEqual(const QStringList &entries, const std::optional<QString> &stored, Select select)
{
    // An unset stored value matches nothing.
    if (!stored)
        return 0;
    int found = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i) == *stored) {
            select(i);
            ++found;
        }
    }
    return found;
}

} // namespace

int matchStoredDevices(DeviceLists &lists, const AudioSetup &stored)
{
    int matched = 0;
    // The input device adds at most one however many entries equal it; the three other lists add
    // one per equal entry.
    if (selectEqual(lists.inputDevices(), stored.inputDevice, [&](int i) { lists.selectInputDevice(i); }) > 0)
        matched = 1;
    matched += selectEqual(lists.inputChannels(), stored.inputChannel,
                           [&](int i) { lists.selectInputChannel(i); });
    matched += selectEqual(lists.outputDevices(), stored.outputDevice,
                           [&](int i) { lists.selectOutputDevice(i); });
    // Read only after the output device was selected, so it holds that device's channels.
    const QStringList outputChannels = lists.outputChannels();
    if (outputChannels.isEmpty())
        matched += 1;
    else
        matched += selectEqual(outputChannels, stored.outputChannel,
                               [&](int i) { lists.selectOutputChannel(i); });
    return matched;
}

} // namespace orv::studio
