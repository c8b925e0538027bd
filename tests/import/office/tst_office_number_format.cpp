// Numbers shown through Excel number formats, as Excel shows them.

#include "import/office/NumberFormat.h"

#include <limits>

#include <gtest/gtest.h>

using namespace orv::office;

// Each case pairs a value with a format code and the text it must show. The third argument of
// formatNumber picks the 1904 date system: with it true, serial 1 reads as 1/2/1904.
TEST(OfficeNumberFormat, FormatsShowNumbersAsExcelDoes)
{
    // Some traced values. "#,##0," divides by 1000 for its trailing comma, so 1234567 becomes
    // 1234.567 and shows as "1,235". 45365.75 is day 45365 plus 0.75 × 24 = 18 hours. "[h]" does
    // not wrap at a day, so 1.5 days is 36 hours. 0.999999 days is 86399.91 seconds, which rounds
    // to 86400.
    const struct { double value; const char *code; const char *shown; } cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {0.5, "0%", "50%"},
        {-1234, "#,##0 ;(#,##0)", "(1,234)"},
        {-2.5, "0.00", "-2.50"},
        {0, "0.00;-0.00;\"zero\"", "zero"},
        {1234567, "#,##0,", "1,235"},
        {1234.5, "\"$\"#,##0.00", "$1,234.50"},
        {1234.5, "[$\xe2\x82\xac-407] #,##0.00", "\xe2\x82\xac 1,234.50"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.5, "#.00", ".50"},
        {7, "000", "007"},
        {12, "@", "12"},
        {45365.75, "yyyy-mm-dd hh:mm", "2024-03-14 18:00"},
        {45365, "dddd, mmmm d, yyyy", "Thursday, March 14, 2024"},
        {45365, "d-mmm-yy", "14-Mar-24"},
        {1.5, "[h]:mm:ss", "36:00:00"},
        {0.5, "h:mm AM/PM", "12:00 PM"},
        {1.0 / 86400 + 0.1 / 86400, "mm:ss.0", "00:01.1"},
        {0.999999, "h:mm:ss", "0:00:00"}, // rounds up to the next day's midnight
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.code), false), QString::fromUtf8(c.shown)) << c.code;
    EXPECT_EQ(formatNumber(1, "m/d/yyyy", true), "1/2/1904");
    EXPECT_TRUE(isDateFormat("dd/mm/yyyy"));
    EXPECT_TRUE(isDateFormat("[h]:mm"));
    EXPECT_FALSE(isDateFormat("#,##0.00"));
    // A d inside quotes is literal text, so this code holds no date part.
    EXPECT_FALSE(isDateFormat("\"d\"0"));
}

// General shows at most 11 characters. 12345678901 has 11 digits and stays as it is, while
// 123456789012 has 12 and turns scientific, rounded to 1.23457E+11, itself 11 characters. 0.1 +
// 0.2 shows as 0.3 because its float error lies past the digits kept.
TEST(OfficeNumberFormat, GeneralFitsElevenCharacters)
{
    const struct { double value; const char *shown; } cases[] = {
        {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333"}, {-5, "-5"}, {1e-10, "1E-10"},
        {123456789012.0, "1.23457E+11"}, {12345678901.0, "12345678901"}, {2.5e15, "2.5E+15"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatGeneral(c.value), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(numberValueText(1e15), "1E+15");
    EXPECT_EQ(numberValueText(0.1 + 0.2), "0.3");
}

TEST(OfficeNumberFormat, ValuesNoCellCanHoldShowAsNumberErrors)
{
    // NaN and both infinities must give #NUM! under every kind of code tried and in both date
    // systems. Those codes are general, date, elapsed seconds, scientific, percent, grouped, text
    // and a quoted literal.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const double value : {nan, inf, -inf})
        for (const char *code : {"General", "m/d/yyyy", "[ss]", "0.00E+00", "0%", "#,##0.00", "@", "\"x\""}) {
            EXPECT_EQ(formatNumber(value, QString::fromLatin1(code), false), "#NUM!") << value << " in " << code;
            EXPECT_EQ(formatNumber(value, QString::fromLatin1(code), true), "#NUM!") << value << " in " << code;
        }
    EXPECT_EQ(formatGeneral(nan), "#NUM!");
    EXPECT_EQ(numberValueText(inf), "#NUM!");
}
