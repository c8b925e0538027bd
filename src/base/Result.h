#pragma once
// Errors as values: every core operation that can fail returns a Result that
// either holds its value or the reason it failed, in words a user can read.

#include <QString>

#include <utility>
#include <variant>

namespace orv {

struct Error {
    QString reason;
};

inline Error fail(QString reason) { return Error{std::move(reason)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T &value() & { return std::get<T>(m_state); }
    const T &value() const & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    const QString &reason() const { return std::get<Error>(m_state).reason; }
    Error error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_failed(true), m_reason(std::move(error.reason)) {}

    static Result success() { return {}; }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &reason() const { return m_reason; }
    Error error() const { return Error{m_reason}; }

private:
    bool m_failed = false;
    QString m_reason;
};

using Status = Result<void>;

} // namespace orv
