/*
 * Checks the handling of positions packed into one number as degrees times 100 plus minutes, so
 * 4119.5 means 41 degrees 19.5 minutes. It covers splitting such a number, the legal limits of
 * whole latitudes and longitudes, and the separate checks on the minutes and degrees parts.
 */
#include "quendle_navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Degrees carry the sign and minutes stay non-negative: -7040.1234 gives -70 and 40.1234.
// Splitting does not validate or carry, so 4160 gives 41 and 60.
TEST(QuendleNavigation, SeparatesDegreesAndMinutes)
{
    // clang-format off
    const struct { double x, degs, mins; } cases[] = {
        {-7040.1234, -70, 40.1234}, {4119.5, 41, 19.5}, {-0.5, -0.0, 0.5},
        {0, 0, 0},                  {9000.5, 90, 0.5},  {-18059.9, -180, 59.9},
        {4160, 41, 60},             {100, 1, 0},        {-100, -1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        double degs = 1234, mins = 1234;
        quendle_navigation::separate_to_degs_and_mins(c.x, degs, mins);
        // -0.0 equals 0 here, so the sign of zero degrees needs the test below.
        EXPECT_EQ(degs, c.degs);
        EXPECT_NEAR(mins, c.mins, 1e-9);
        EXPECT_GE(mins, 0);
    }
}

TEST(QuendleNavigation, SignOfZeroDegrees)
{
    double degs, mins;
    quendle_navigation::separate_to_degs_and_mins(-0.5, degs, mins);
    // Only the sign bit of zero degrees tells -0.5 from 0.5; an input of -0.0 gives a plain zero.
    EXPECT_TRUE(std::signbit(degs));
    quendle_navigation::separate_to_degs_and_mins(-0.0, degs, mins);
    EXPECT_FALSE(std::signbit(degs));
    EXPECT_FALSE(std::signbit(mins));
}

TEST(QuendleNavigation, LatitudeAndLongitudeLimits)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every ordered comparison, so a check that only looks for values beyond a limit
    // would accept it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const struct { double x; bool latitude_ok, longitude_ok; } cases[] = {
        {4119.5, true, true},      {-7040.1234, true, true}, {0, true, true},
        {-0.0, true, true},        {9000.5, true, true},     {9059.99, true, true},
        {-9000.5, true, true},     {9100, false, true},      {-9100, false, true},
        {4160, false, false},      {-4160, false, false},    {4159.9999, true, true},
        {-18059.9, false, true},   {18000, false, true},     {18100, false, false},
        {-18100, false, false},    {inf, false, false},      {-inf, false, false},
        {nan, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Degrees and minutes are limited separately: 9059.99 is still a legal latitude, as 90 and
        // 59.99 each pass, while 9100 is not. 4160 fails both checks on its 60 minutes.
        EXPECT_EQ(quendle_navigation::is_latitude_legal(c.x), c.latitude_ok);
        EXPECT_EQ(quendle_navigation::is_longitude_legal(c.x), c.longitude_ok);
    }
}

TEST(QuendleNavigation, PartChecks)
{
    EXPECT_TRUE(quendle_navigation::is_minutes_legal(0));
    EXPECT_TRUE(quendle_navigation::is_minutes_legal(59.999));
    EXPECT_FALSE(quendle_navigation::is_minutes_legal(60));
    EXPECT_FALSE(quendle_navigation::is_minutes_legal(-0.001));
    EXPECT_TRUE(quendle_navigation::is_degrees_legal(-90, 90));
    EXPECT_TRUE(quendle_navigation::is_degrees_legal(90, 90));
    EXPECT_FALSE(quendle_navigation::is_degrees_legal(91, 90));
    EXPECT_FALSE(quendle_navigation::is_degrees_legal(-91, 90));
    // The limit itself must be positive; with 0 or -5 even zero degrees is refused.
    EXPECT_FALSE(quendle_navigation::is_degrees_legal(0, 0));
    EXPECT_FALSE(quendle_navigation::is_degrees_legal(0, -5));
}

}  // namespace
