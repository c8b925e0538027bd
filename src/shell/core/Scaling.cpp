#include "Scaling.h"

#include <cfenv>
#include <cmath>

namespace orv::shell {

int twipsToPixels(double twips, double dotsPerInch)
{
    // std::nearbyint follows the rounding mode, which is to-nearest-even by default.
    return int(std::nearbyint(twips / kTwipsPerInch * dotsPerInch));
}

Result<double> scaleFactorFromSetting(const std::optional<QString> &f9)
{
    if (!f9)
        return fail("Invalid use of Null (window scale F9 is empty)");
    bool isNumber = false;
    const double percent = f9->trimmed().toDouble(&isNumber);
    if (!isNumber)
        return fail(QStringLiteral("Type mismatch (window scale \"%1\" is not a number)").arg(*f9));
    return percent / 100.0;
}

float scaledTwips(double designedTwips, double scaleFactor) { return float(designedTwips * scaleFactor); }

} // namespace orv::shell
