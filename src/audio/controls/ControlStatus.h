#pragma once
// The outcome of a control call: the reason a user reads and the number the
// windows quote with it. The controls' int-returning members report it through
// their last-error holder.

#include "audio/io/LastError.h"

#include <QString>

#include <optional>
#include <utility>

namespace orv::audio {

template <class Code>
struct CodedError {
    Code code;
    QString reason;
};

template <class Code>
class [[nodiscard]] CodedStatus {
public:
    CodedStatus() = default;
    CodedStatus(CodedError<Code> error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    // Code{} (0) when it succeeded.
    Code code() const { return m_error ? m_error->code : Code{}; }
    QString reason() const { return m_error ? m_error->reason : QString(); }

private:
    std::optional<CodedError<Code>> m_error;
};

using ControlError = CodedError<io::ErrorCode>;
using ControlStatus = CodedStatus<io::ErrorCode>;

template <class Code>
CodedError<Code> failWith(Code code, QString reason)
{
    return {code, std::move(reason)};
}

// 0 when it succeeded (the holder keeps the last failure), else the failure's code,
// recorded in the holder.
inline int report(io::LastError &holder, const ControlStatus &status)
{
    return status ? 0 : holder.set(status.code(), status.reason());
}

} // namespace orv::audio
