/*
 * Converts designed twips to pixels and to scaled lengths, and reads the scale factor from its
 * setting; the functions keep no state.
 */
#include "Scaling.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace orv::shell {

int twipsToPixels(double twips, double dotsPerInch)
{
    // std::nearbyint follows the rounding mode, which is to-nearest-even by default.
    const double pixels = std::nearbyint(twips / kTwipsPerInch * dotsPerInch);
    // NaN arises from a NaN input or from 0 times infinity, and rounding keeps it NaN.
    if (std::isnan(pixels))
        return 0;
    // The clamp is done in double so the cast to int never sees an out-of-range value. Example:
    // 1440 twips at 96 dpi gives 96, and 720 twips at 1 dpi gives 0.5, which rounds to 0.
    return int(std::clamp(pixels, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

Result<double> scaleFactorFromSetting(const std::optional<QString> &f9)
{
    if (!f9)
        return fail("Invalid use of Null (window scale F9 is empty)");
    bool isNumber = false;
    // Blanks around the number are accepted; anything else left over makes it not a number.
    const double percent = f9->trimmed().toDouble(&isNumber);
    if (!isNumber)
        return fail(QStringLiteral("Type mismatch (window scale \"%1\" is not a number)").arg(*f9));
    if (!(percent >= kMinScalePercent && percent <= kMaxScalePercent)) // NaN too
        return fail(QStringLiteral("Invalid property value (window scale \"%1\" is outside %2 to %3)")
                        .arg(*f9, QString::number(kMinScalePercent), QString::number(kMaxScalePercent)));
    // Example: " 150 " trims to 150 and gives 1.5.
    return percent / 100.0;
}

// The product is computed in double and narrowed only at the end.
float scaledTwips(double designedTwips, double scaleFactor) { return float(designedTwips * scaleFactor); }

} // namespace orv::shell
