#pragma once
// Automatic file names: prefix, a running number and suffix. The start and the
// increment are typed into text boxes and read the way the rest of the program
// reads numbers typed by the user (a leading number, the rest ignored).

#include "base/Numbers.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace orv::import {

using orv::leadingNumber;
using orv::roundHalfEven;

// The start and increment as the naming boxes give them. A value outside its range
// (start: 32-bit, increment: 16-bit) makes no name at all.
struct NamingValues {
    std::int64_t start = 0;
    std::int64_t increment = 0;

    bool startInRange() const;
    bool incrementInRange() const;
};

NamingValues namingValuesFrom(const QString &startText, const QString &incrementText);

struct NamingFields {
    QString prefix;
    QString startText;
    QString incrementText;
    QString suffix;
};

// The number of the line with this index (0 for the first line the document can give),
// or nothing when it leaves the ranges the names are made in.
std::optional<std::int64_t> namingNumber(const NamingValues &values, std::int64_t index);

// Prefix, number and suffix, without an extension.
std::optional<QString> generatedName(const NamingFields &fields, const NamingValues &values,
                                     std::int64_t index);

// The preview of the first three names, each with ".wav"; a name that cannot be made
// shows as an empty box.
std::array<QString, 3> namingPreview(const NamingFields &fields);

} // namespace orv::import
