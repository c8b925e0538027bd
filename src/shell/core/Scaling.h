#pragma once
// Window scaling: layouts are designed in twips (1440 to the inch) at 100 % and
// multiplied by one factor read at start-up.

#include "base/Result.h"

#include <QString>

#include <optional>

namespace orv::shell {

constexpr int kTwipsPerInch = 1440;

// twips / 1440 * dpi, rounded to the nearest pixel with halves going to the even one.
int twipsToPixels(double twips, double dotsPerInch);

// The scale factor from Setup_Recorder F9 (a percentage). Empty, NULL or not a
// number is an error: the start-up cannot lay out its windows.
Result<double> scaleFactorFromSetting(const std::optional<QString> &f9);

// A designed twips value at the current scale, as single precision like the layout uses.
float scaledTwips(double designedTwips, double scaleFactor);

} // namespace orv::shell
