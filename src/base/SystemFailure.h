#pragma once
// The words for a failed system call, as every file step of the program reports it.

#include <QString>

namespace orv::files {

// Text for a failed system call: the action, the path and the system's reason.
QString systemFailure(const QString &action, const QString &path, int error);

// The system's words for an error number.
QString systemReason(int error);

} // namespace orv::files
