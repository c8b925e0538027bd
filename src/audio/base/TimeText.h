#pragma once
// Times shown to the user: "MM:SS.mmm", minutes zero-padded and allowed past 59.

#include <cstdint>
#include <cstdio>
#include <string>

namespace orv::audio {

inline std::string formatTime(int64_t ms)
{
    if (ms < 0)
        ms = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

} // namespace orv::audio
