/*
 * Converts between typed texts, decibels, percentages of full scale and the editor's 0..32767
 * threshold.
 */
#include "batch/core/Levels.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace orv::batch {

std::optional<double> localeValue(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // Infinities and NaN are refused like unreadable text.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double percentFromDb(double db) { return 100.0 * std::pow(10.0, db / 20.0); }

std::optional<double> dbFromPercent(double percent)
{
    // Written with ! so that NaN is refused too.
    if (!(percent > 0.0))
        return std::nullopt;
    // The divisor is kept as the program always had it, so stored pairs still agree.
    return 20.0 * std::log(percent) / 2.30258509299405 - 40.0;
}

int thresholdFromPercent(double percent)
{
    // For example, 50 % gives floor(16383.5) = 16383, and anything above 100 % clamps to 32767.
    const double threshold = std::floor(percent * 32767.0 / 100.0);
    return int(std::clamp(threshold, 0.0, 32767.0));
}

QString oneDecimal(double value, bool grouped)
{
    QLocale locale;
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}

} // namespace orv::batch
