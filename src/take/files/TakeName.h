#pragma once
// The one rule for a Script FileName that becomes a file: a take, its TAG_ name, a
// back-up in BU_Takes, a temporary file of a save. A name that could leave the
// project folder, or grow past the file system's limit once "TAG_" and
// "_BU_<time>" are added, is refused with a message that names the line.

#include "base/Result.h"

#include <QString>

namespace orv::take {

// The longest FileName in bytes (UTF-8) that still leaves room for every name made
// from it within the file system's 255 bytes.
constexpr int kLongestFileNameBytes = 200;

// Empty when `fileName` may name a take; else the reason, in words naming the line.
Status checkFileName(const QString &fileName);

} // namespace orv::take
