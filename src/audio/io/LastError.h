#pragma once
// The last failure of a control: a number the user can quote and the reason.

#include <QString>

#include <utility>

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
    OutOfMemory = 11,
};

class LastError {
public:
    // Records the failure and returns its code, so that a call can end with
    // `return m_error.set(...)`.
    int set(ErrorCode code, QString reason)
    {
        m_code = code;
        m_reason = std::move(reason);
        return int(code);
    }
    int code() const { return int(m_code); }
    const QString &reason() const { return m_reason; }

private:
    ErrorCode m_code = ErrorCode::None;
    QString m_reason;
};

} // namespace orv::audio::io
