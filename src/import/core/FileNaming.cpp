#include "import/core/FileNaming.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace orv::import {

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
        if (!digits()) {
            out = kept;
            i = at;
        }
    }
    return out;
}

constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

bool within(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

} // namespace

double leadingNumber(const QString &text)
{
    const std::string number = leadingNumberText(text);
    if (number.empty())
        return 0.0;
    try {
        return std::stod(number);
    } catch (const std::out_of_range &) {
        return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    } catch (const std::invalid_argument &) {
        return 0.0;
    }
}

std::int64_t roundHalfEven(double value)
{
    // Values beyond the 64-bit range are far outside every range names are made in.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
        return value < 0 ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<std::int64_t>(rounded);
}

bool NamingValues::startInRange() const { return within(start, kInt32Min, kInt32Max); }
bool NamingValues::incrementInRange() const { return within(increment, kInt16Min, kInt16Max); }

NamingValues namingValuesFrom(const QString &startText, const QString &incrementText)
{
    return {roundHalfEven(leadingNumber(startText)), roundHalfEven(leadingNumber(incrementText))};
}

std::optional<std::int64_t> namingNumber(const NamingValues &values, std::int64_t index)
{
    if (!values.startInRange() || !values.incrementInRange() || !within(index, kInt16Min, kInt16Max))
        return std::nullopt;
    const std::int64_t product = index * values.increment;
    if (!within(product, kInt16Min, kInt16Max))
        return std::nullopt;
    const std::int64_t number = values.start + product;
    if (!within(number, kInt32Min, kInt32Max))
        return std::nullopt;
    return number;
}

std::optional<QString> generatedName(const NamingFields &fields, const NamingValues &values,
                                     std::int64_t index)
{
    const auto number = namingNumber(values, index);
    if (!number)
        return std::nullopt;
    return fields.prefix + QString::number(*number) + fields.suffix;
}

std::array<QString, 3> namingPreview(const NamingFields &fields)
{
    const NamingValues values = namingValuesFrom(fields.startText, fields.incrementText);
    std::array<QString, 3> preview;
    for (int i = 0; i < 3; ++i) {
        if (const auto name = generatedName(fields, values, i))
            preview[i] = *name + QStringLiteral(".wav");
    }
    return preview;
}

} // namespace orv::import
