/*
 * Turns a number and an Excel format code into the text a cell shows. formatNumber picks one of
 * the code's sections by the value's sign and tokenizes it. It then sends the value to formatDate
 * when any token is a date or time part, and to formatGeneral for General, text-only and fraction
 * codes. Otherwise it sends the absolute value to formatNumeric and adds the minus sign itself.
 * builtinNumberFormat maps built-in ids to codes, isDateFormat judges a code by its first section,
 * and numberValueText gives the plain value text; non-finite values read "#NUM!".
 */
#include "import/office/NumberFormat.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orv::office {
namespace {

// Bounds on what a format code can ask for, so a cell's text never grows with a number
// written in the file. Excel itself shows at most 30 decimals and keeps a format code
// under 256 characters; fractions of a second go to thousandths in Excel, nine digits
// here still fit the tick count in 64 bits.
constexpr int kMaxDecimals = 30;
constexpr int kMaxPadding = 255;
constexpr int kMaxSecondDigits = 9;

// A value no cell of Excel can hold (NaN, infinity, or one that overflowed while being
// scaled) is shown as Excel's error for a number it cannot show.
const QString &numberError()
{
    static const QString text = QStringLiteral("#NUM!");
    return text;
}

// Splits a code into its sections at ";" outside quotes, brackets and escapes.
QStringList sections(const QString &code)
{
    QStringList out;
    QString current;
    // `quoted` and `bracket` track whether the scan is inside "…" or […]. A backslash outside
    // quotes keeps itself and the next character, so an escaped ";" never splits:
    // "0.00;[Red](0.00)" gives "0.00" and "[Red](0.00)".
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('\\') && i + 1 < code.size() && !quoted) {
            current += c;
            current += code[++i];
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            bracket = true;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = false;
        if (c == QLatin1Char(';') && !quoted && !bracket) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last section is always added, so an empty code gives one empty section and a trailing
    // ";" an empty last one.
    out << current;
    return out;
}

// One token of a section: a literal or a format character run.
struct Token {
    // True for text shown as written; false for a format run such as "yyyy", "00", "E+", "AM/PM"
    // or "[h]".
    bool literal = false;
    QString text;
};

// "h:mm AM/PM" gives h, literal ":", mm, literal " ", AM/PM; "#,##0.00" gives #, ",", #, #, 0,
// ".", 00, since only zeros and date letters merge into runs.
std::vector<Token> tokenize(const QString &section)
{
    std::vector<Token> tokens;
    auto addLiteral = [&](const QString &s) {
        if (!tokens.empty() && tokens.back().literal)
            tokens.back().text += s;
        else
            tokens.push_back({true, s});
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            addLiteral(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            addLiteral(section.mid(++i, 1));
        } else if (c == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i);
            const QString inside = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            const QString lower = inside.toLower();
            // Only [h], [hh], [m], [mm], [s] and [ss], in any case, become tokens, kept lowercase.
            // "[$X-…]" keeps the symbol X between "$" and the first "-" as a literal, and any
            // other bracket is dropped whole; an unclosed one is dropped to the end.
            if (lower == QLatin1String("h") || lower == QLatin1String("hh") || lower == QLatin1String("m") ||
                lower == QLatin1String("mm") || lower == QLatin1String("s") || lower == QLatin1String("ss"))
                tokens.push_back({false, QLatin1Char('[') + lower + QLatin1Char(']')}); // elapsed time
            else if (inside.startsWith(QLatin1Char('$')) && inside.indexOf(QLatin1Char('-')) > 1)
                addLiteral(inside.mid(1, inside.indexOf(QLatin1Char('-')) - 1)); // currency symbol
            i = end < 0 ? section.size() : end;            // colours, conditions, locales: not shown
        } else if (c == QLatin1Char('_')) {
            addLiteral(QStringLiteral(" ")); // width of the next character
            ++i;
        } else if (c == QLatin1Char('*')) {
            ++i; // fill character: nothing in a text
        } else if (QStringLiteral("0#?.,%eE+-@").contains(c) || QStringLiteral("yYmMdDhHsSaA").contains(c)) {
            if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
                // Part of a scientific exponent only right after E.
                if (!tokens.empty() && !tokens.back().literal && tokens.back().text.endsWith(QLatin1Char('E'), Qt::CaseInsensitive))
                    tokens.back().text += c;
                else
                    addLiteral(QString(c));
                continue;
            }
            // AM/PM and A/P match without regard to case but are stored upper case, so later code
            // compares them exactly; any other A is literal.
            if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
                for (const char *ampm : {"AM/PM", "A/P"}) {
                    const QString s = QString::fromLatin1(ampm);
                    if (section.mid(i, s.size()).compare(s, Qt::CaseInsensitive) == 0) {
                        tokens.push_back({false, s});
                        i += int(s.size()) - 1;
                        goto next;
                    }
                }
                addLiteral(QString(c));
                continue;
            }
            // Runs of one date letter are one token, and so are runs of zeros (the digits
            // of a fraction of a second).
            if (!tokens.empty() && !tokens.back().literal && tokens.back().text.back().toLower() == c.toLower() &&
                QStringLiteral("ymdhs0").contains(c.toLower()))
                tokens.back().text += c;
            else
                tokens.push_back({false, QString(c)});
        } else {
            addLiteral(QString(c));
        }
    next:;
    }
    return tokens;
}

bool hasDateTokens(const std::vector<Token> &tokens)
{
    for (const auto &t : tokens)
        if (!t.literal && (QStringLiteral("ymdhs[").contains(t.text[0].toLower()) || t.text == QLatin1String("AM/PM") ||
                           t.text == QLatin1String("A/P")))
            return true;
    return false;
}

// A comma follows each digit that leaves a multiple of three digits to its right: "1234567"
// becomes "1,234,567".
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - 1 - i) % 3 == 0 && i != n - 1)
            out += QLatin1Char(',');
    }
    return out;
}

QString formatNumeric(double value, const std::vector<Token> &tokens)
{
    // Gather the number's shape from its placeholders; literals stay around it.
    QString prefix, suffix, pattern;
    bool seenDigits = false;
    // Literals before the first placeholder form the prefix, those after it the suffix; "@" adds
    // nothing, and each "%" multiplies the value by 100. Once the suffix holds a literal, later
    // placeholders are copied into it as written: 5 with "0 \"x\" 0" reads "5 x 0".
    for (const auto &t : tokens) {
        if (t.literal || t.text == QLatin1String("@")) {
            (seenDigits ? suffix : prefix) += t.literal ? t.text : QString();
            continue;
        }
        if (t.text == QLatin1String("%")) {
            value *= 100;
            (seenDigits ? suffix : prefix) += QLatin1Char('%');
            continue;
        }
        if (!seenDigits || pattern.size() > 0) {
            if (!suffix.isEmpty() && seenDigits) {
                suffix += t.text; // placeholders after a literal: keep them as written
                continue;
            }
            pattern += t.text;
            seenDigits = true;
        }
    }
    const int ePos = int(pattern.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive));
    QString mantissa = ePos >= 0 ? pattern.left(ePos) : pattern;
    // Commas right after the last digit placeholder divide by a thousand each.
    while (mantissa.endsWith(QLatin1Char(','))) {
        // For example, 1234567 with "#,##0," keeps "#,##0" and shows "1,235".
        mantissa.chop(1);
        value /= 1000;
    }
    const int dot = int(mantissa.indexOf(QLatin1Char('.')));
    const QString intPart = dot >= 0 ? mantissa.left(dot) : mantissa;
    const QString fracPart = dot >= 0 ? mantissa.mid(dot + 1) : QString();
    // A comma in the integer part turns on grouping, and zeros there set the least number of
    // integer digits. Zeros in the fraction are always shown, while 0, # and ? together set the
    // most decimals: "#,##0.0#" groups, pads to one digit and shows one or two decimals.
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = int(std::min<qsizetype>(intPart.count(QLatin1Char('0')), kMaxPadding));
    const int fixedDecimals = int(std::min<qsizetype>(fracPart.count(QLatin1Char('0')), kMaxDecimals));
    const int maxDecimals = int(std::min<qsizetype>(
        fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')) + fracPart.count(QLatin1Char('?')), kMaxDecimals));
    if (!std::isfinite(value))
        return numberError();

    int exponent = 0;
    if (ePos >= 0 && value != 0) {
        // A finite non-zero value has a decimal exponent between -324 and 308.
        const int intDigits = int(std::clamp<qsizetype>(intPart.count(QLatin1Char('0')) + intPart.count(QLatin1Char('#')), 1, kMaxPadding));
        // 12345 with "##0.0E+0" has three integer digits: floor(log10) is 4, so the exponent is 2,
        // which the next step raises to the multiple 3. The value becomes 12.345 and shows
        // "12.3E+3". With "0.00E+00" the exponent stays 4 and the result is "1.23E+04".
        exponent = int(std::floor(std::log10(std::fabs(value)))) - (intDigits - 1);
        if (intDigits > 1) // engineering style: exponent a multiple of the integer digits
            exponent = int(std::floor(double(exponent + intDigits - 1) / intDigits)) * intDigits;
        // In two steps: 10^-324 alone is below the smallest double.
        value = value / std::pow(10.0, exponent / 2) / std::pow(10.0, exponent - exponent / 2);
        if (!std::isfinite(value))
            return numberError();
    }
    // The value is printed with the most decimals, then trailing zeros are cut back to the fixed
    // count: with "0.0#", 2.5 prints "2.50" and keeps "2.5", while 3 keeps "3.0".
    QString number = QString::number(std::fabs(value), 'f', maxDecimals);
    QString intDigits = number.section(QLatin1Char('.'), 0, 0);
    QString fracDigits = number.section(QLatin1Char('.'), 1);
    while (fracDigits.size() > fixedDecimals && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // With no 0 in the integer part a lone zero disappears, so 0.5 with "#.00" shows ".50";
    // otherwise zeros pad to the minimum, so 7 with "000" shows "007".
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    if (grouping)
        intDigits = groupThousands(intDigits);
    QString out = intDigits;
    if (dot >= 0 && (maxDecimals > 0 || !fracDigits.isEmpty()))
        out += QLatin1Char('.') + fracDigits;
    else if (dot >= 0)
        out += QLatin1Char('.');
    // The exponent keeps the pattern's case of E. It shows "-" when negative and "+" only when the
    // pattern has it, and it is zero-padded to the count of 0s after E, at least one.
    if (ePos >= 0) {
        const QString expPattern = pattern.mid(ePos + 1);
        const bool plus = expPattern.startsWith(QLatin1Char('+'));
        const int expDigits = int(std::clamp<qsizetype>(expPattern.count(QLatin1Char('0')), 1, kMaxPadding));
        out += pattern[ePos];
        out += exponent < 0 ? QStringLiteral("-") : (plus ? QStringLiteral("+") : QString());
        out += QStringLiteral("%1").arg(std::abs(exponent), expDigits, 10, QLatin1Char('0'));
    }
    return prefix + out + suffix;
}

const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString formatDate(double serial, const std::vector<Token> &tokens, bool date1904)
{
    // Serial 60 is the 29 February 1900 that Excel counts but never existed.
    qint64 days = qint64(std::floor(serial));
    const double fraction = serial - double(days);
    bool fractionShown = false;
    int fractionDigits = 0;
    // A fraction of a second is shown when an s token is followed directly by a "." token; the
    // token after that sets its digits by its zeros, at most nine.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (!tokens[i].literal && tokens[i].text.startsWith(QLatin1Char('s'), Qt::CaseInsensitive) &&
            tokens[i + 1].text == QLatin1String(".")) {
            fractionShown = true;
            if (i + 2 < tokens.size())
                fractionDigits = int(std::min<qsizetype>(tokens[i + 2].text.count(QLatin1Char('0')), kMaxSecondDigits));
        }
    const double scale = fractionShown ? std::pow(10.0, fractionDigits) : 1.0;
    // Rounding works in ticks of the shown precision, and a full day carries over: 0.9999999 with
    // "h:mm:ss" rounds to 86400 ticks and becomes 0:00:00 of the next day. With "h:mm:ss.00",
    // 45296.789 seconds gives 4529679 ticks, so 12:34:56 and ".79".
    qint64 ticks = qint64(std::llround(fraction * 86400.0 * scale));
    if (ticks >= qint64(86400 * scale)) {
        ticks -= qint64(86400 * scale);
        ++days;
    }
    const qint64 secondsOfDay = qint64(double(ticks) / scale);
    const qint64 subSecond = ticks - qint64(double(secondsOfDay) * scale);
    QDate date;
    // In the 1900 system, serials below 60 count from 31 December 1899 and those above from 30
    // December, so 0 is 31 December 1899, 1 is 1 January 1900 and 61 is 1 March 1900.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days == 60)
        date = QDate(1900, 2, 28); // shown as 29 February by Excel; the nearest real day
    else
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);

    bool twelveHour = false;
    for (const auto &t : tokens)
        if (t.text == QLatin1String("AM/PM") || t.text == QLatin1String("A/P"))
            twelveHour = true;
    const int hour = int(secondsOfDay / 3600), minute = int(secondsOfDay / 60 % 60), second = int(secondsOfDay % 60);
    // Elapsed time in whole seconds: 9999-12-31 is 2.6e11 seconds, beyond an int.
    const qint64 elapsedSeconds = days * 86400 + secondsOfDay;

    QString out;
    bool lastWasHour = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.literal) {
            out += t.text;
            continue;
        }
        const QString lower = t.text.toLower();
        const QChar kind = lower[0];
        const int n = int(lower.size());
        auto twoDigits = [&](qint64 v, bool pad) { return pad ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
        if (kind == QLatin1Char('y')) {
            out += n <= 2 ? twoDigits(date.year() % 100, true) : QString::number(date.year());
        } else if (kind == QLatin1Char('m') && !lower.startsWith(QLatin1Char('['))) {
            // Minutes right after hours or right before seconds; a month otherwise.
            bool minutes = lastWasHour;
            // Only the first format token after the m decides. Literals never reset `lastWasHour`,
            // so in "h:mm" the colon does not break the link and mm reads minutes.
            for (std::size_t j = i + 1; j < tokens.size() && !minutes; ++j) {
                if (tokens[j].literal)
                    continue;
                minutes = tokens[j].text.startsWith(QLatin1Char('s'), Qt::CaseInsensitive);
                break;
            }
            // Only m and mm can be minutes; mmm gives the month's short name, mmmm the full name,
            // and five or more m its first letter.
            if (minutes && n <= 2)
                out += twoDigits(minute, n == 2);
            else if (n <= 2)
                out += twoDigits(date.month(), n == 2);
            else if (n == 3)
                out += QString::fromLatin1(kMonths[date.month() - 1]).left(3);
            else if (n == 4)
                out += QString::fromLatin1(kMonths[date.month() - 1]);
            else
                out += QString::fromLatin1(kMonths[date.month() - 1]).left(1);
        } else if (kind == QLatin1Char('d')) {
            // d and dd give the day, ddd the short name and longer runs the full name;
            // QDate::dayOfWeek runs from 1 for Monday, matching kDays.
            if (n <= 2)
                out += twoDigits(date.day(), n == 2);
            else
                out += QString::fromLatin1(kDays[date.dayOfWeek() - 1]).left(n == 3 ? 3 : 20);
        } else if (kind == QLatin1Char('h')) {
            int h = hour;
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += twoDigits(h, n == 2);
        } else if (kind == QLatin1Char('s')) {
            out += twoDigits(second, n == 2);
        } else if (lower.startsWith(QLatin1Char('['))) {
            // Elapsed units count from the serial's day zero, so [h] can pass 23: serial 1.5 gives
            // 36. Only [hh], [mm] and [ss] pad to two digits.
            const QChar unit = lower[1];
            const qint64 elapsed = unit == QLatin1Char('h') ? elapsedSeconds / 3600
                                 : unit == QLatin1Char('m') ? elapsedSeconds / 60
                                                            : elapsedSeconds;
            out += twoDigits(elapsed, lower.size() > 3);
        } else if (t.text == QLatin1String("AM/PM")) {
            out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (t.text == QLatin1String("A/P")) {
            out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (t.text == QLatin1String(".") && fractionShown) {
            out += QLatin1Char('.');
            // The sub-second digits take the place of the zeros token after the dot, which `++i`
            // skips; with no zeros only the dot is written.
            if (i + 1 < tokens.size() && fractionDigits > 0) {
                out += QStringLiteral("%1").arg(subSecond, fractionDigits, 10, QLatin1Char('0'));
                ++i;
            }
        } else {
            out += t.text;
        }
        lastWasHour = kind == QLatin1Char('h') || (lower.startsWith(QLatin1Char('[')) && lower[1] == QLatin1Char('h'));
    }
    return out;
}

} // namespace

// Any id not listed, negative ones included, gives "General".
QString builtinNumberFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/??");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
    }
}

bool isDateFormat(const QString &code)
{
    // Only the first section decides, so later date sections do not make a date format.
    const QString first = sections(code).value(0);
    if (first.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    return hasDateTokens(tokenize(first));
}

QString formatGeneral(double value)
{
    if (!std::isfinite(value))
        return numberError();
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    // Outside 1e-9 to 1e11, General switches to scientific with at most six significant digits.
    // 123456789012345 prints "1.23457E+14", and 1e-10 trims to "1E-10", with the exponent kept at
    // two digits or more.
    if (magnitude >= 1e11 || magnitude < 1e-9) {
        QString s = QString::number(value, 'E', 5); // 1.23457E+14
        const int e = int(s.indexOf(QLatin1Char('E')));
        QString mantissa = s.left(e);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        QString exponent = s.mid(e + 1);
        const QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        return mantissa + QLatin1Char('E') + sign + exponent;
    }
    // Otherwise ten digits are kept in all: 1234.56789012 gets six decimals, "1234.567890", which
    // trims to "1234.56789".
    const int intDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    const int decimals = std::max(0, 10 - intDigits);
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString numberValueText(double value)
{
    if (!std::isfinite(value))
        return numberError();
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3"; uppercasing turns
    // "1e+15" into "1E+15".
    QString s = QString::number(value, 'g', 15).toUpper();
    // "1E+15" rather than "1E+15" with padded exponents such as "1E+015".
    return s;
}

QString formatNumber(double value, const QString &code, bool date1904)
{
    // A negative value uses the second section when there is one, and that section then carries
    // the sign itself. Zero uses the third section when there are three or more; anything else,
    // and a fourth section, falls back to the first. -1234 with "#,##0;(#,##0)" shows "(1,234)".
    const QStringList parts = sections(code);
    QString section = parts.value(0);
    bool negativeSection = false;
    if (parts.size() >= 2 && value < 0) {
        section = parts[1];
        negativeSection = true;
    } else if (parts.size() >= 3 && value == 0) {
        section = parts[2];
    }
    if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || section.trimmed().isEmpty())
        return formatGeneral(negativeSection ? std::fabs(value) : value);
    if (!std::isfinite(value))
        return numberError();
    const std::vector<Token> tokens = tokenize(section);
    if (hasDateTokens(tokens)) {
        if (value < 0 || value > 2958465.0) // before 1900 or after 9999: Excel shows ####
            return QStringLiteral("#######");
        return formatDate(value, tokens, date1904);
    }
    bool hasDigits = false;
    for (const auto &t : tokens)
        if (!t.literal && (t.text.contains(QLatin1Char('0')) || t.text.contains(QLatin1Char('#')) ||
                           t.text.contains(QLatin1Char('?'))))
            hasDigits = true;
    // Without any 0, # or ? the section is text: literals with "@" show the number as General, and
    // other codes show only their literals, so "\"n/a\"" gives "n/a".
    if (!hasDigits) {
        bool onlyText = true;
        for (const auto &t : tokens)
            onlyText = onlyText && (t.literal || t.text == QLatin1String("@"));
        if (onlyText && section.contains(QLatin1Char('@')))
            return formatGeneral(value); // a text format shows numbers as General
        QString literal;
        for (const auto &t : tokens)
            literal += t.literal ? t.text : QString();
        return literal;
    }
    if (section.contains(QLatin1Char('/')))
        return formatGeneral(value); // fractions are not shown as fractions here
    // The minus is added only for a first-section format whose text shows a non-zero digit, so
    // -0.001 with "0.00" reads "0.00".
    const QString body = formatNumeric(negativeSection ? std::fabs(value) : std::fabs(value), tokens);
    const bool showMinus = value < 0 && !negativeSection && body.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return showMinus ? QLatin1Char('-') + body : body;
}

} // namespace orv::office
