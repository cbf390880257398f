/*
 * Checks the parsing of asctime-style texts, the month lookup, the current GMT text, lower-casing
 * and the conversion of text to double, mostly from tables of inputs and expected results. The two
 * parsers return true on failure, so EXPECT_FALSE marks a text that is accepted. They differ in
 * what a failure leaves behind: the time parser must not touch its output, while the number
 * conversion stores positive infinity. The outputs are preset before the checks, so that a result
 * left over from earlier cannot pass.
 */
#include "kel_string.h"
#include "kel_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// One text for the time parser with the fields it must give. In a failing row the numbers are
// unused and stand at zero.
struct TimeCase {
    const char* text;
    // The expected return value, true when the text is refused.
    bool fails;
    // Counted as in struct tm: years from 1900 and months from 0, so February 2005 is 105 and 1.
    int year, mon, mday, hour, min, sec;
};

// clang-format off
const TimeCase time_cases[] = {
    {"Thu Jan  1 00:00:00 1970", false, 70, 0, 1, 0, 0, 0},
    {"xyz jAn 1 0:0:0 1970 trailing words", false, 70, 0, 1, 0, 0, 0},
    {"Thu Jan 1 10 20 30 1970", false, 70, 0, 1, 10, 20, 30},
    {"Mon Feb 31 00:00:00 2005", false, 105, 1, 31, 0, 0, 0},
    {"Mon Dec 31 23:59:59 1900", false, 0, 11, 31, 23, 59, 59},
    {"Thu +Jan 1 00:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu January 1 00:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 00:00:00 1899", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 24:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 00:60:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 00:00:60 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 0 00:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 32 00:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 00:00", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan 1 00:00:00 99999999999", true, 0, 0, 0, 0, 0, 0},
    {"Thu Jan x 00:00:00 1970", true, 0, 0, 0, 0, 0, 0},
    {"", true, 0, 0, 0, 0, 0, 0},
};
// clang-format on

TEST(KelTime, AsctimeToTimeStruct)
{
    for (const TimeCase& c : time_cases) {
        SCOPED_TRACE(c.text);
        struct tm tm;
        // The fill pattern is neither zero nor an expected value, so a field the parser forgets to
        // set shows up, above all those expected to be 0 below.
        std::memset(&tm, 0x5a, sizeof tm);
        struct tm before = tm;
        ASSERT_EQ(kel_time::asctime_to_time_struct(c.text, tm), c.fails);
        // The whole struct is compared byte by byte, so a text refused late, such as one with 60
        // seconds after a valid date and hour, must not have stored its earlier fields.
        if (c.fails) {
            EXPECT_EQ(std::memcmp(&tm, &before, sizeof tm), 0) << "tm changed on failure";
            continue;
        }
        EXPECT_EQ(tm.tm_year, c.year);
        EXPECT_EQ(tm.tm_mon, c.mon);
        EXPECT_EQ(tm.tm_mday, c.mday);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_min, c.min);
        EXPECT_EQ(tm.tm_sec, c.sec);
        EXPECT_EQ(tm.tm_isdst, 0);
        // The weekday and the day of the year are not worked out from the date: 1 January 1970 was
        // a Thursday, yet tm_wday is 0. In the same way February 31 is accepted as it stands.
        EXPECT_EQ(tm.tm_wday, 0);
        EXPECT_EQ(tm.tm_yday, 0);
        EXPECT_EQ(tm.tm_gmtoff, 0);
    }
}

TEST(KelTime, MonthNames)
{
    EXPECT_EQ(kel_time::month_str_to_month_num("jan"), 0);
    EXPECT_EQ(kel_time::month_str_to_month_num("Jan"), 0);
    EXPECT_EQ(kel_time::month_str_to_month_num("JAN"), 0);
    EXPECT_EQ(kel_time::month_str_to_month_num("DEC"), 11);
    EXPECT_EQ(kel_time::month_str_to_month_num("Jun"), 5);
    // Only the three-letter form counts; longer, shorter and empty names give -1.
    EXPECT_EQ(kel_time::month_str_to_month_num("January"), -1);
    EXPECT_EQ(kel_time::month_str_to_month_num("de"), -1);
    EXPECT_EQ(kel_time::month_str_to_month_num(""), -1);
}

TEST(KelTime, GmtTimeAsStrSharesOneString)
{
    const std::string& first = kel_time::gmt_time_as_str();
    const std::string& second = kel_time::gmt_time_as_str();
    // Both calls return the same object, so a caller who wants to keep one text across a later
    // call must copy it.
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.compare(0, 4, "GMT:"), 0);
    EXPECT_EQ(first.find('\n'), std::string::npos);
    // "GMT:" + "Www Mmm dd hh:mm:ss yyyy"
    EXPECT_EQ(first.size(), 4u + 24u);
    struct tm parsed;
    // Without its four-character prefix the text must be readable by the parser tested above.
    EXPECT_FALSE(kel_time::asctime_to_time_struct(first.substr(4), parsed));
}

TEST(KelString, ToLower)
{
    // The byte 0xC9 lies outside ASCII and must pass unchanged. The z after it is no hexadecimal
    // digit, so it ends the escape.
    std::string s = "AbC-1\xC9z";
    std::string& result = kel_string::to_lower(s);
    EXPECT_EQ(&result, &s);
    EXPECT_EQ(s, "abc-1\xC9z");
}

TEST(KelString, ToDoubleAccepts)
{
    // clang-format off
    const struct { const char* text; double value; } cases[] = {
        {" 12.5 ", 12.5}, {"1e3", 1000.0}, {"-0.25", -0.25}, {"+7", 7.0},
        {"0x10", 16.0}, {"\t3\n", 3.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_FALSE(kel_string::to_double(c.text, value));
        // Exact comparison is right here, as each of these values has an exact binary form.
        EXPECT_EQ(value, c.value);
    }
    double value = 0;
    EXPECT_FALSE(kel_string::to_double("inf", value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
    EXPECT_FALSE(kel_string::to_double("-Infinity", value));
    EXPECT_TRUE(std::isinf(value) && value < 0);
    EXPECT_FALSE(kel_string::to_double("nan", value));
    EXPECT_TRUE(std::isnan(value));
}

// Texts at the edge of a plain decimal number: the system's scan takes a
// dangling exponent mark as part of the number, and out-of-range exponents
// give infinity or zero.
TEST(KelString, ToDoubleNumberEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const struct { const char* text; bool failed; double value; } cases[] = {
        {"1e", false, 1.0}, {"1E+", false, 1.0}, {" 1e- ", false, 1.0}, {".5", false, 0.5},
        {"5.", false, 5.0}, {"-.5e-3", false, -0.0005}, {"1.e5", false, 1e5},
        {"1e99999", false, inf}, {"-1e-99999", false, -0.0}, {"00012\v", false, 12.0},
        {"1e 5", true, inf}, {"1e5.3", true, inf}, {"1..2", true, inf}, {"+.", true, inf},
        {".e1", true, inf}, {"- 1", true, inf},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(kel_string::to_double(c.text, value), c.failed);
        EXPECT_EQ(value, c.value);
        // Minus zero equals zero in the comparison above, so the sign needs its own check:
        // "-1e-99999" must give -0.0.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    }
}

TEST(KelString, ToDoubleRefuses)
{
    for (const char* text : {"", "   ", "abc", "12.5x", "12 13", "."}) {
        SCOPED_TRACE(text);
        // Starting from 0 shows that the infinity comes from the refused conversion.
        double value = 0;
        EXPECT_TRUE(kel_string::to_double(text, value));
        EXPECT_TRUE(std::isinf(value) && value > 0);
    }
}

}  // namespace
