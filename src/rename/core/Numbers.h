#pragma once
// How the rename window reads the numbers typed into its boxes.

#include <QString>

#include <optional>

namespace orv::rename {

// The number at the start of the text ("." as decimal point, blanks before it
// skipped); 0 when the text does not begin with a number.
double leadingNumber(const QString &text);

// The whole text as a number in the user's number format (the C form is accepted
// too); nothing when it is not a number.
std::optional<double> wholeNumber(const QString &text);

// To the nearest whole number, halves to the even one.
long long roundHalfEven(double value);

} // namespace orv::rename
