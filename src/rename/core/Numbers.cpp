#include "rename/core/Numbers.h"

#include <QLocale>

#include <cmath>

namespace orv::rename {

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const auto digits = [&] {
        const int from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    bool any = digits();
    if (i < n && text[i] == '.') {
        ++i;
        any = digits() || any;
    }
    if (!any)
        return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        const int mark = i++;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            i = mark;
    }
    return text.mid(start, i - start).toDouble();
}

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

long long roundHalfEven(double value)
{
    return std::llrint(value); // the default rounding mode sends halves to the even number
}

} // namespace orv::rename
