/*
 * Checks two functions against tables of cases: leadingNumber, which reads the number a text
 * starts with and gives 0 when none is there, and roundHalfEven, which rounds to a 64-bit integer.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace orv;

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText)
{
    // For example "250ms" reads 250, "12,5" stops at the comma for 12, "1e" keeps 1 because the
    // exponent has no digits, and values beyond double range give HUGE_VAL.
    const struct { const char *text; double value; } cases[] = {
        {"", 0},           {"abc", 0},         {"250ms", 250},      {"  42", 42},      {"\t7", 7},
        {"-3.5x", -3.5},   {"+8", 8},          {".5", 0.5},         {"5.", 5},         {"1 000", 1000},
        {"1e3", 1000},     {"2D2", 200},       {"1e", 1},           {"1e+", 1},        {"1.5e-1", 0.15},
        {"- 4", -4},       {"-", 0},           {".", 0},            {"12,5", 12},      {"\xd9\xa3", 0},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(LeadingNumber, IgnoresTheUsersLocale)
{
    const char *saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the string setlocale returns may be overwritten by its next call.
    const std::string previous = saved ? saved : "C";
    // Both locales write the decimal point as a comma.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(leadingNumber(QStringLiteral("2.5")), 2.5);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(RoundHalfEven, SendsHalvesToTheEvenNumber)
{
    // Values beyond the int64 range clamp to its limits; NaN gives 0.
    const struct { double value; std::int64_t rounded; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.4, 0}, {0.6, 1}, {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()}, {std::nan(""), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}
