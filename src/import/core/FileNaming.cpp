/*
 * Builds generated take names as prefix, number and suffix, where the number is start plus index
 * times increment, read from the naming boxes. namingNumber refuses a start outside the 32-bit
 * range, an increment, index or product outside the signed 16-bit range, and a sum outside the
 * 32-bit range. generatedName and namingPreview pass that refusal on as no name.
 */
#include "import/core/FileNaming.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace orv::import {

namespace {

constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Both bounds are inclusive.
bool within(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

} // namespace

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
    // Example: start 10, increment 5 and index 2 give product 10 and number 20. With increment
    // 20000, index 2 gives product 40000, which passes 32767, so there is no number.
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
    // Indexes 0 to 2 get names ending in .wav; a slot whose number is refused stays empty.
    for (int i = 0; i < 3; ++i) {
        if (const auto name = generatedName(fields, values, i))
            preview[i] = *name + QStringLiteral(".wav");
    }
    return preview;
}

} // namespace orv::import
