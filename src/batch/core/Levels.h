#pragma once
// The two level pairs of the batch window (silence threshold, normalisation maximum),
// each typed in decibels or in percent of full scale, and how texts become numbers.

#include <QString>

#include <optional>

namespace orv::batch {

// The number at the start of a text: blanks skipped, an optional sign, digits with a
// point as the decimal separator; 0 when the text does not begin with a number.
double leadingNumber(const QString &text);

// The whole text read as a number in the user's locale; nothing for any other text.
std::optional<double> localeValue(const QString &text);

// 100 % is 0 dB.
double percentFromDb(double db);
// Nothing for a percentage of 0 or below (no logarithm).
std::optional<double> dbFromPercent(double percent);

// The editor's silence threshold (0..32767) for a percentage of full scale.
int thresholdFromPercent(double percent);

// Nearest whole number, halves to the even one (how lengths in ms are rounded).
qint64 roundHalfEven(double value);

// One decimal with a leading zero; `grouped` adds the locale's digit grouping.
QString oneDecimal(double value, bool grouped);

// The highest silence percentage and the lowest normalisation percentage a run accepts.
inline constexpr double kHighestSilencePercent = 10.0;
inline constexpr double kLowestNormalizePercent = 60.0;

} // namespace orv::batch
