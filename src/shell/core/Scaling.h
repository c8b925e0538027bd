#pragma once
// Window scaling: layouts are designed in twips (1440 to the inch) at 100 % and
// multiplied by one factor read at start-up.

#include "base/Result.h"

#include <QString>

#include <optional>

namespace orv::shell {

constexpr int kTwipsPerInch = 1440;

// The window scales the setup page's slider offers, in percent.
constexpr int kMinScalePercent = 100;
constexpr int kMaxScalePercent = 200;

// twips / 1440 * dpi, rounded to the nearest pixel with halves going to the even one;
// a length no int holds gives the nearest one that does (0 for NaN).
int twipsToPixels(double twips, double dotsPerInch);

// The scale factor from Setup_Recorder F9 (a percentage). Empty, NULL, not a number or
// outside the slider's range is an error naming the value: the start-up cannot lay
// out its windows.
Result<double> scaleFactorFromSetting(const std::optional<QString> &f9);

// A designed twips value at the current scale, as single precision like the layout uses.
float scaledTwips(double designedTwips, double scaleFactor);

} // namespace orv::shell
