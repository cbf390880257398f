/*
 * Checks the CRC, the 8-bit checksum, the mission status names and the small vector functions
 * against tables of known results. The tests share no state; the two byte-sum tests both pass
 * their text through bytes_of.
 */
#include "crc_16.h"
#include "mission_status.h"
#include "pure_mathutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// The pointer refers to the string's own storage, so it is valid only while that string lives
// unchanged.
const unsigned char* bytes_of(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(Crc16, ArcValues)
{
    // clang-format off
    struct { std::string bytes; std::uint16_t crc; } cases[] = {
        {"", 0x0000},
        {"123456789", 0xBB3D},
        {std::string(1, '\x01'), 0xC0C1},
        {std::string(1, '\x03'), 0x0140},
        {std::string(1, '\xFF'), 0x4040},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(compute_crc_16(bytes_of(c.bytes), c.bytes.size()), c.crc);
    }
}

// The checksum is the low byte of the negated sum: three 0xFF bytes add up to 0x2FD, whose low
// byte 0xFD negates to 0x03. Adding it to the data gives zero modulo 256.
TEST(Checksum, TwosComplementOfSum)
{
    // clang-format off
    struct { std::string bytes; unsigned int checksum; } cases[] = {
        {"", 0x00},
        {"\x01\x02", 0xFD},
        {"\xFF\x01", 0x00},
        {"\x80", 0x80},
        {"\xFF\xFF\xFF", 0x03},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(compute_8bit_checksum(bytes_of(c.bytes), c.bytes.size()), c.checksum);
    }
}

// Names exist at both ends of the range, -3 and 34; their neighbours -4 and 35 get the fallback
// text. The extreme ints would expose an offset that overflows before the range check.
TEST(MissionStatus, NamesAndUnknownCodes)
{
    // clang-format off
    struct { int code; const char* name; } cases[] = {
        {-3, "MS_NONE"},
        {-2, "MS_COMPLETED_ABNORMALLY"},
        {-1, "MS_COMPLETED_NORMALLY"},
        {0, "MS_IN_PROGRESS"},
        {12, "MS_NOINPUT"},
        {19, "MS_ABORT_UNREASONABLE_SETTINGS"},
        {34, "MS_ABORT_INITIALIZATION_ERROR"},
        {35, "Unknown Reason"},
        {-4, "Unknown Reason"},
        {-128, "Unknown Reason"},
        {INT_MAX, "Unknown Reason"},
        {INT_MIN, "Unknown Reason"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_STREQ(mission_status_as_str(c.code), c.name) << "code " << c.code;
    }
}

// Headings are in radians from 0 up to 2 pi, so west is 3 pi / 2 rather than -pi / 2.
TEST(Vectors, HeadingClockwiseFromNorth)
{
    const double pi = 3.141592653589793;
    // clang-format off
    struct { double east, north, heading; } cases[] = {
        {0, 1, 0},
        {1, 0, pi / 2},
        {0, -1, pi},
        {-1, 0, 3 * pi / 2},
        {0.5, -0.5, 3 * pi / 4},
        {-2, 2, 7 * pi / 4},
        {0, 6.4, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.east << ", " << c.north << ")");
        EXPECT_DOUBLE_EQ(heading_of_vector(c.east, c.north), c.heading);
    }
}

TEST(Vectors, ZeroVectorHasNoHeading)
{
    // NaN keeps "no direction" apart from 0, which means due north. It never equals itself, hence
    // isnan.
    EXPECT_TRUE(std::isnan(heading_of_vector(0, 0)));
}

TEST(Vectors, MagnitudeAndDotProduct)
{
    EXPECT_DOUBLE_EQ(magnitude(3, -4), 5);
    EXPECT_DOUBLE_EQ(dot_product(1, 2, 3, -4), -5);
}

}  // namespace
