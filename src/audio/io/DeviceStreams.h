#pragma once
// Which device stream a capture or a playback attaches to, and when device streams
// close. A JACK device keeps one stream a direction, opened once and left running, so
// that recording and playing register and unregister no JACK port: libjack erases a
// port from its client's list without a lock while its notification thread walks that
// list for the latency callbacks every graph change brings. A kept stream closes only at
// a device change or a refresh, and only while nothing records or plays. Every other
// device (ALSA) gets a stream of its own for each take, closed after it, as such a
// device may serve one program at a time. Audio thread only.

#include "audio/io/DeviceStream.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace orv::audio::io {

class DeviceStreams {
public:
    // The stream, opened, that a stream on spec's device attaches to: the kept one of a
    // JACK device, or one of its own. `quiet`: nothing records or plays, so a kept
    // stream may close for another device; otherwise a JACK device other than the kept
    // one gets a stream of its own too.
    Result<std::shared_ptr<DeviceStream>> streamFor(const StreamSpec &spec, bool quiet);
    // Keeps a stream open and running on a JACK device, in place of the direction's
    // kept one, which closes only when quiet (otherwise nothing changes); nothing for
    // other devices. Refused, with nothing opened, while a kept stream is lost: both
    // wait for AudioSystem::reopen. streamFor keeps its JACK device this way first.
    Status keep(const DeviceInfo &device, Direction direction, bool quiet);
    // Once nothing is attached to it any more: a stream of its own closes, unless it is
    // lost or, at the process's end, on JACK; then it stays open (PortAudio still holds it).
    void letGo(const std::shared_ptr<DeviceStream> &stream, bool ending);
    // Closes the kept streams (only while nothing records or plays); a lost JACK one is
    // only forgotten (see DeviceStream::forget). False when a device stream was lost and
    // stays open for the rest of the run.
    bool closeKept();
    // True when a kept stream was lost: it serves nothing until the streams open anew.
    bool keptLost();
    // True when a kept stream ended with its server (PortAudio's JACK client is dead).
    bool serverLeft();
    // Runs the watch of every kept stream; calls `seenLost` for each first seen lost now.
    void watchKept(std::chrono::steady_clock::time_point now, const std::function<void(DeviceStream &)> &seenLost);
    // Once PortAudio has ended: the forgotten streams' callbacks can no longer run.
    void releaseForgotten() { m_forgotten.clear(); }

    // A JACK device's kept stream: every input channel, or the first two outputs.
    static StreamSpec keptSpec(const DeviceInfo &device, Direction direction);

private:
    std::shared_ptr<DeviceStream> &kept(Direction direction) { return m_kept[direction == Direction::Input ? 0 : 1]; }
    // Whether the direction's kept stream is on this device, lost or not (keep refuses a loss).
    bool keeps(const DeviceInfo &device, Direction direction);
    void retire(std::shared_ptr<DeviceStream> stream);

    std::array<std::shared_ptr<DeviceStream>, 2> m_kept; // input, output
    std::vector<std::shared_ptr<DeviceStream>> m_leftOpen;
    std::vector<std::shared_ptr<DeviceStream>> m_forgotten;
};

} // namespace orv::audio::io
