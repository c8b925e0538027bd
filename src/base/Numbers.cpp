/*
 * Reads the leading number of typed text and rounds halves to even. The text is first copied into
 * plain ASCII: optional sign, digits with blanks skipped, optional fraction, then an exponent ("e"
 * or "d", kept only when digits follow it) normalised to "e". The result is parsed by from_chars,
 * which ignores the user's locale.
 */
#include "base/Numbers.h"

#include <charconv>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace orv {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Copies the leading number of `text` into plain ASCII, blanks dropped.
std::string leadingNumberText(const QString &text)
{
    std::string out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] { while (i < n && isBlank(text[i])) ++i; };
    auto digits = [&] {
        bool any = false;
        // Blanks are skipped before and after each digit, so "1 2" reads as 12; non-ASCII digits
        // end the number.
        for (skipBlanks(); i < n && text[i].isDigit() && text[i].unicode() < 128; skipBlanks()) {
            out += char(text[i].unicode());
            ++i;
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        out += char(text[i].unicode());
        ++i;
    }
    bool mantissa = digits();
    if (i < n && text[i] == u'.') {
        out += '.';
        ++i;
        mantissa = digits() || mantissa;
    }
    // A lone sign or "." has no digits and gives an empty text, read as 0.
    if (!mantissa)
        return {};
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        const std::string kept = out;
        const qsizetype at = i;
        out += 'e';
        ++i;
        skipBlanks();
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            out += char(text[i].unicode());
            ++i;
        }
        // An exponent without digits is undone, so "2e" or "2e+" reads as 2.
        if (!digits()) {
            out = kept;
            i = at;
        }
    }
    // " - 1 2.5 d 3x" gives "-12.5e3": blanks are dropped, "d" becomes "e", and reading stops at
    // "x".
    return out;
}

} // namespace

double leadingNumber(const QString &text)
{
    const std::string number = leadingNumberText(text);
    if (number.empty())
        return 0.0;
    // from_chars takes no "+" and ignores the user's locale, unlike strtod.
    const bool negative = number.front() == '-';
    const char *first = number.data() + ((negative || number.front() == '+') ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        const bool tiny = number.find("e-") != std::string::npos;
        // Out of range with a negative exponent underflows to 0; otherwise it is infinity, signed
        // below.
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (error != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 9.0e18 stays below the int64 maximum (about 9.22e18), so the cast below cannot overflow.
    if (std::fabs(value) > 9.0e18)
        return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    const int saved = std::fegetround();
    // The caller's rounding mode is restored afterwards; nearbyint under FE_TONEAREST rounds 1.5
    // to 2 and -0.5 to -0 (cast to 0).
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<std::int64_t>(rounded);
}

} // namespace orv
