#pragma once
// The last failure of a control: a number the user can quote and the reason.

#include <string>

namespace orv::audio::io {

enum class ErrorCode {
    None = 0,
    NoSuchDevice = 1,
    DeviceRefused = 2,
    BadParameter = 3,
    DeviceLost = 4,
    NotActive = 5,
    FileUnreadable = 6,
    WriteFailed = 7,
    NoSound = 8,
    Busy = 9,
    NoControlPanel = 10,
};

class LastError {
public:
    // Records the failure and returns its code, so that a call can end with
    // `return m_error.set(...)`.
    int set(ErrorCode code, std::string reason)
    {
        m_code = code;
        m_reason = std::move(reason);
        return int(code);
    }
    int code() const { return int(m_code); }
    const std::string &reason() const { return m_reason; }

private:
    ErrorCode m_code = ErrorCode::None;
    std::string m_reason;
};

} // namespace orv::audio::io
