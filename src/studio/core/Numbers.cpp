/*
 * Reads text as a number only when the whole text is a plain decimal, then narrows it to a whole
 * number within a billion either way.
 */
#include "studio/core/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace orv::studio {

std::optional<double> plainNumber(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

std::optional<int> plainWholeNumber(const QString &text)
{
    const auto number = plainNumber(text);
    // For example, "4.0" gives 4, while "4.5" and "2000000000" give nothing; the bound keeps the
    // cast to int in range.
    if (!number || std::floor(*number) != *number || std::abs(*number) > 1e9)
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace orv::studio
