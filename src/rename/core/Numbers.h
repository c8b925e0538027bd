#pragma once
// How the rename window reads the numbers typed into its boxes.

#include "base/Numbers.h"

#include <QString>

#include <optional>

namespace orv::rename {

using orv::leadingNumber;

// The whole text as a number in the user's number format (the C form is accepted
// too); nothing when it is not a number.
std::optional<double> wholeNumber(const QString &text);

using orv::roundHalfEven;

} // namespace orv::rename
