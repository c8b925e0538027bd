/*
 * Checks the conversions between twips, pixels and scale factors. twipsToPixels rounds a twips
 * count at a given dots-per-inch to the nearest pixel, sends halves to the even neighbour, and
 * clamps to the int range. scaleFactorFromSetting turns a percentage text into a factor or a
 * reasoned error, and scaledTwips multiplies twips by a factor.
 */
#include "shell/core/Scaling.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <cmath>
#include <limits>

using namespace orv::shell;

TEST(Scaling, TwipsToPixelsRoundsHalvesToEven)
{
    // Pixels are twips × dpi / 1440, so 700 at 96 is 46.67 → 47. Halves go to the even value: 22.5
    // gives 1.5 → 2, 7.5 gives 0.5 → 0, and 13695 at 144 gives 1369.5 → 1370.
    struct Case { double twips, dpi; int pixels; };
    const Case cases[] = {
        {1440, 96, 96}, {1440, 144, 144}, {700, 96, 47}, {1500, 96, 100},
        {15, 96, 1}, {22.5, 96, 2}, {7.5, 96, 0}, {0, 96, 0}, {13695, 144, 1370},
    };
    for (const auto &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
}

TEST(Scaling, TwipsToPixelsKeepsToWhatAnIntHolds)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double twips; int pixels; };
    // At 96 dpi 15 twips make one pixel, so 2147483647 × 15 is exactly INT_MAX and one pixel more
    // clamps to INT_MAX. Infinities clamp to either end and NaN gives 0.
    const Case cases[] = {
        {1.4e24, kMax}, {-1.4e24, kMin}, {inf, kMax}, {-inf, kMin}, {std::nan(""), 0},
        {2147483647.0 * 15, kMax}, {2147483648.0 * 15, kMax}, {-2147483648.0 * 15, kMin},
    };
    for (const auto &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, 96), c.pixels) << c.twips;
}

TEST(Scaling, FactorFromSetting)
{
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("100")), 1.0);
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("150")), 1.5);
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString(" 200 ")), 2.0);
    // The percentage is divided by 100 after surrounding spaces are trimmed, and fractions are
    // kept: 125.5 → 1.255.
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("125.5")), 1.255);
    EXPECT_FALSE(scaleFactorFromSetting(std::nullopt).ok());
    EXPECT_FALSE(scaleFactorFromSetting(QString("")).ok());
    EXPECT_EQ(scaleFactorFromSetting(QString("big")).reason(), "Type mismatch (window scale \"big\" is not a number)");
    // 1e400 is beyond a double's range and is reported as not a number. The text inf does parse,
    // and it fails the range check below instead.
    EXPECT_EQ(scaleFactorFromSetting(QString("1e400")).reason(), "Type mismatch (window scale \"1e400\" is not a number)");
    // Outside the scales the setup page's slider offers, the windows cannot be laid out.
    for (const char *outside : {"99999999999999999999", "inf", "-inf", "nan", "1e6", "201", "99.9", "80", "0", "-100"})
        EXPECT_EQ(scaleFactorFromSetting(QString(outside)).reason(),
                  QStringLiteral("Invalid property value (window scale \"%1\" is outside 100 to 200)").arg(outside));
}

TEST(Scaling, ScaledTwips)
{
    // cbPrevious at 125 %: Left 10920 -> 13650, Top 3720 -> 4650, 612 x 972 -> 765 x 1215.
    EXPECT_FLOAT_EQ(scaledTwips(10920, 1.25), 13650);
    EXPECT_FLOAT_EQ(scaledTwips(3720, 1.25), 4650);
    EXPECT_FLOAT_EQ(scaledTwips(612, 1.25), 765);
    EXPECT_FLOAT_EQ(scaledTwips(972, 1.25), 1215);
}
