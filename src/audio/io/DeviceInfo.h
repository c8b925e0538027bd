#pragma once
// A sound device as PortAudio lists it, and the two directions a stream can take.

#include <string>

namespace orv::audio::io {

// 1 = a JACK device (shown as "[ASIO] "), 0 = any other (ALSA, PulseAudio, OSS: "[DS] ").
enum class DeviceType { Other = 0, Jack = 1 };

enum class Direction { Input, Output };

struct DeviceInfo {
    int paIndex = -1;
    std::string name;
    DeviceType type = DeviceType::Other;
    int inputChannels = 0;
    int outputChannels = 0;
    double defaultRate = 0;
};

} // namespace orv::audio::io
