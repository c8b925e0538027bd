#pragma once
// How the settings rows read numbers stored as text.

#include "base/Numbers.h"

#include <QString>

#include <optional>

namespace orv::studio {

using orv::leadingNumber;

// The value of a text that is wholly a plain decimal number (blanks around it allowed),
// nothing for any other text.
std::optional<double> plainNumber(const QString &text);

// The whole number `value` when the text is exactly that plain number.
std::optional<int> plainWholeNumber(const QString &text);

inline bool isPlainNumber(const QString &text, double value)
{
    const auto number = plainNumber(text);
    return number && *number == value;
}

} // namespace orv::studio
