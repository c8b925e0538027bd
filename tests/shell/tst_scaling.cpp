#include "shell/core/Scaling.h"

#include <gtest/gtest.h>

using namespace orv::shell;

TEST(Scaling, TwipsToPixelsRoundsHalvesToEven)
{
    struct Case { double twips, dpi; int pixels; };
    const Case cases[] = {
        {1440, 96, 96}, {1440, 144, 144}, {700, 96, 47}, {1500, 96, 100},
        {15, 96, 1}, {22.5, 96, 2}, {7.5, 96, 0}, {0, 96, 0}, {13695, 144, 1370},
    };
    for (const auto &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
}

TEST(Scaling, FactorFromSetting)
{
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("100")), 1.0);
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("150")), 1.5);
    EXPECT_DOUBLE_EQ(*scaleFactorFromSetting(QString("80")), 0.8);
    EXPECT_FALSE(scaleFactorFromSetting(std::nullopt).ok());
    EXPECT_FALSE(scaleFactorFromSetting(QString("")).ok());
    EXPECT_FALSE(scaleFactorFromSetting(QString("big")).ok());
}

TEST(Scaling, ScaledTwips)
{
    // cbPrevious at 125 %: Left 10920 -> 13650, Top 3720 -> 4650, 612 x 972 -> 765 x 1215.
    EXPECT_FLOAT_EQ(scaledTwips(10920, 1.25), 13650);
    EXPECT_FLOAT_EQ(scaledTwips(3720, 1.25), 4650);
    EXPECT_FLOAT_EQ(scaledTwips(612, 1.25), 765);
    EXPECT_FLOAT_EQ(scaledTwips(972, 1.25), 1215);
}
