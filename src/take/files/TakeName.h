#pragma once
// The one rule for a Script FileName that becomes a file: a take, its TAG_ name, a
// back-up in BU_Takes, a temporary file of a save. A name that could leave the
// project folder, that holds a control character, or that would grow past the file
// system's limit once "TAG_" and "_BU_<time>" are added, is refused with a message
// that names the line.

#include "base/Result.h"

#include <QString>

namespace orv::take {

// The longest FileName in bytes (UTF-8) that still leaves room for every name made
// from it within the file system's 255 bytes.
constexpr int kLongestFileNameBytes = 200;

// Empty when `fileName` may name a take; else the reason, in words naming the line.
Status checkFileName(const QString &fileName);

// A take's name in the project folder: "<FileName>.wav", or "TAG_<FileName>.wav" when the
// line is tagged by renaming.
QString takeFileName(const QString &fileName, bool tagged);

// A name beside the takes: `stem` and ".wav".
QString wavFileName(const QString &stem);

// Whether `name` ends as takeFileName makes it end (".wav", letter case counting).
bool isTakeFileName(const QString &name);

// Whether the take named `name` is the tagged one ("TAG_" in front).
bool isTaggedTakeFileName(const QString &name);

// The FileName of the line whose take is named `name`.
QString lineOfTakeFileName(const QString &name);

} // namespace orv::take
