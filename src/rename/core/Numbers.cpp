/*
 * Reads a typed number from the whole trimmed text, trying the user's locale first and the C
 * locale only when that fails.
 */
#include "rename/core/Numbers.h"

#include <QLocale>

#include <cmath>

namespace orv::rename {

std::optional<double> wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::system().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace orv::rename
