#include "audio/io/DeviceStreams.h"

#include <algorithm>

namespace orv::audio::io {

namespace {
const char *const kLostKept = "The sound device was lost; it opens again at the next Record or Play.";
} // namespace

StreamSpec DeviceStreams::keptSpec(const DeviceInfo &device, Direction direction)
{
    const int channels = direction == Direction::Input ? device.inputChannels : std::min(device.outputChannels, 2);
    return {device, direction, channels, device.defaultRate};
}

bool DeviceStreams::keeps(const DeviceInfo &device, Direction direction)
{
    const std::shared_ptr<DeviceStream> &stream = kept(direction);
    return stream && stream->spec().device.paIndex == device.paIndex;
}

Result<std::shared_ptr<DeviceStream>> DeviceStreams::streamFor(const StreamSpec &spec, bool quiet)
{
    if (spec.device.type == DeviceType::Jack) {
        if (Status keeping = keep(spec.device, spec.direction, quiet); !keeping)
            return keeping.error();
        // A kept stream lost since is still the one to attach to: the watch tells the take
        // of the loss, where a stream of its own would open on a dead JACK client.
        const std::shared_ptr<DeviceStream> &stream = kept(spec.direction);
        if (keeps(spec.device, spec.direction) && stream->spec().channels >= spec.channels && stream->spec().rate == spec.rate)
            return stream;
    }
    return DeviceStream::open(spec);
}

Status DeviceStreams::keep(const DeviceInfo &device, Direction direction, bool quiet)
{
    if (device.type != DeviceType::Jack)
        return {};
    // The one check of a loss. A lost kept stream serves nothing, and a stream opened on
    // PortAudio's dead JACK client ends the process (PortAudio's own checks): both wait for
    // AudioSystem::reopen, which starts PortAudio anew. Every Record, Play and device pick
    // reopens first, so this refuses a loss that came after that, while nothing was asked.
    if (keptLost())
        return fail(kLostKept);
    if (keeps(device, direction))
        return {};
    if (kept(direction)) {
        if (!quiet)
            return {}; // the device changes once nothing records or plays
        retire(std::move(kept(direction)));
    }
    auto opened = DeviceStream::open(keptSpec(device, direction));
    if (!opened)
        return opened.error();
    if (Status started = opened.value()->start(); !started) {
        opened.value()->close();
        return started;
    }
    kept(direction) = std::move(opened.value());
    return {};
}

void DeviceStreams::letGo(const std::shared_ptr<DeviceStream> &stream, bool ending)
{
    if (std::find(m_kept.begin(), m_kept.end(), stream) != m_kept.end())
        return; // stays open and running for the next take
    if (ending && stream->isJack()) // see AudioSystem::shutDown
        m_leftOpen.push_back(stream);
    else
        retire(stream);
}

void DeviceStreams::retire(std::shared_ptr<DeviceStream> stream)
{
    if (!stream->lost())
        stream->close();
    else if (stream->forget())
        m_forgotten.push_back(std::move(stream));
    else
        m_leftOpen.push_back(std::move(stream));
}

bool DeviceStreams::keptLost()
{
    return std::any_of(m_kept.begin(), m_kept.end(), [](const auto &stream) { return stream && stream->lost(); });
}

bool DeviceStreams::serverLeft()
{
    return std::any_of(m_kept.begin(), m_kept.end(), [](const auto &stream) {
        return stream && stream->lost() && stream->lossCause() == LossCause::Ended;
    });
}

void DeviceStreams::watchKept(std::chrono::steady_clock::time_point now,
                              const std::function<void(DeviceStream &)> &seenLost)
{
    for (const auto &stream : m_kept)
        if (stream && stream->watch(now))
            seenLost(*stream);
}

bool DeviceStreams::closeKept()
{
    for (auto &stream : m_kept)
        if (stream)
            retire(std::move(stream));
    return m_leftOpen.empty();
}

} // namespace orv::audio::io
