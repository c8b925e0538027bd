#pragma once
// The two level pairs of the batch window (silence threshold, normalisation maximum),
// each typed in decibels or in percent of full scale, and how texts become numbers.

#include "base/Numbers.h"

#include <QString>

#include <optional>

namespace orv::batch {

using orv::leadingNumber;

// The whole text read as a number in the user's locale; nothing for any other text.
std::optional<double> localeValue(const QString &text);

// 100 % is 0 dB.
double percentFromDb(double db);
// Nothing for a percentage of 0 or below (no logarithm).
std::optional<double> dbFromPercent(double percent);

// The editor's silence threshold (0..32767) for a percentage of full scale.
int thresholdFromPercent(double percent);

using orv::roundHalfEven;

// One decimal with a leading zero; `grouped` adds the locale's digit grouping.
QString oneDecimal(double value, bool grouped);

// The highest silence percentage and the lowest normalisation percentage a run accepts.
inline constexpr double kHighestSilencePercent = 10.0;
inline constexpr double kLowestNormalizePercent = 60.0;

} // namespace orv::batch
