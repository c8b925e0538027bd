#pragma once
// Writes a file through a temporary file in the same folder that is renamed over
// the target only once it is complete and flushed to disk.

#include "base/Result.h"

#include <functional>
#include <string>

namespace orv::audio {

// `write` gets an open descriptor of the temporary file (it must not close it).
// On any failure the temporary file is removed and the target is left as it was.
Status writeReplacing(const std::string &path, const std::function<Status(int fd)> &write);

// Text for a failed system call: the action, the path and the system's reason.
std::string systemFailure(const std::string &action, const std::string &path, int error);

} // namespace orv::audio
