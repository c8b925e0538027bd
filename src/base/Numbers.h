#pragma once
// How numbers typed into boxes or stored as text are read, and how halves are rounded.

#include <QString>

#include <cstdint>

namespace orv {

// The number at the start of the text: blanks before and inside it skipped, an optional
// sign, digits, an optional "." with digits and an optional exponent ("e" or "d").
// Reading stops at the first other character; a text without a number gives 0.
// The decimal point is always ".", whatever the user's locale.
double leadingNumber(const QString &text);

// To the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
// Values beyond the 64-bit range give its nearest end.
std::int64_t roundHalfEven(double value);

} // namespace orv
