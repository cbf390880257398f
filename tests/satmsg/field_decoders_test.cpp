/*
 * Checks the decoders that turn fixed-width binary fields into numbers. Each decoder takes a
 * pointer to the field, stores its results through output pointers and returns the number of bytes
 * it used, which the tests check along with the values. Multi-byte fields have their high byte
 * first.
 */
#include "argosdecode.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FieldDecoders, Ulong)
{
    // clang-format off
    struct { unsigned char field[4]; std::uint32_t value; } cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0},
        {{0x12, 0x34, 0x56, 0x78}, 0x12345678u},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so a decoder that stores nothing fails.
        std::uint32_t value = 1;
        EXPECT_EQ(argos_decode_ulong(c.field, &value), 4);
        EXPECT_EQ(value, c.value);
    }
}

// The first byte weighs 256: {0x01, 0x02} is 1 * 256 + 2 = 258.
TEST(FieldDecoders, Unsigned)
{
    // clang-format off
    struct { unsigned char field[2]; unsigned int value; } cases[] = {
        {{0x00, 0x00}, 0}, {{0x01, 0x02}, 258}, {{0xFF, 0xFF}, 65535},
    };
    // clang-format on
    for (const auto& c : cases) {
        unsigned int value = 1;
        EXPECT_EQ(argos_decode_unsigned(c.field, &value), 2);
        EXPECT_EQ(value, c.value);
    }
}

// The same byte is read both unsigned and as two's complement: 0xFD is 253 or 253 - 256 = -3. The
// readings part between 0x7F and 0x80.
TEST(FieldDecoders, SingleBytes)
{
    // clang-format off
    struct { unsigned char field; unsigned int as_uchar; int as_byte; } cases[] = {
        {0x00, 0, 0}, {0x22, 34, 34}, {0x7F, 127, 127},
        {0x80, 128, -128}, {0xFD, 253, -3}, {0xFF, 255, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        unsigned char as_uchar = 1;
        int as_byte = 1;
        EXPECT_EQ(argos_decode_as_uchar(&c.field, &as_uchar), 1);
        EXPECT_EQ(as_uchar, c.as_uchar);
        EXPECT_EQ(argos_decode_as_byte(&c.field, &as_byte), 1);
        EXPECT_EQ(as_byte, c.as_byte);
    }
}

// A signed 24-bit count of hundredths: 0x001016 is 4118, giving 41.18. The sign must be extended
// from bit 23, so 0xFFFFFF is -1, giving -0.01, and 0x800000 is the lowest value.
TEST(FieldDecoders, Latlon)
{
    // clang-format off
    struct { unsigned char field[3]; double value; } cases[] = {
        {{0x00, 0x00, 0x00}, 0.0},
        {{0x00, 0x10, 0x16}, 41.18},
        {{0xFF, 0xFF, 0xFF}, -0.01},
        {{0x80, 0x00, 0x00}, -83886.08},
        {{0x7F, 0xFF, 0xFF}, 83886.07},
    };
    // clang-format on
    for (const auto& c : cases) {
        double value = 1;
        EXPECT_EQ(argos_decode_latlon(c.field, &value), 3);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

// Two three-byte values in the latlon format are followed by a two-byte age, which makes 8. The
// age is unsigned and unscaled, and 0xFFFF is passed on as plain 65535.
TEST(FieldDecoders, Position)
{
    // clang-format off
    struct { unsigned char field[8]; double first, second, age; } cases[] = {
        {{0x00, 0x10, 0x16, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, 41.18, -0.01, 0},
        {{0x80, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0xFE}, -83886.08, 83886.07, 65534},
        {{0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0xFF, 0xFF}, 0.01, 0.02, 65535},
    };
    // clang-format on
    for (const auto& c : cases) {
        double first = 1, second = 1, age = 1;
        EXPECT_EQ(argos_decode_position(c.field, &first, &second, &age), 8);
        EXPECT_DOUBLE_EQ(first, c.first);
        EXPECT_DOUBLE_EQ(second, c.second);
        EXPECT_EQ(age, c.age);
    }
}

// Each byte is a signed count of 0.05 steps: 0x14 is 20, giving 1.0, and 0x80 is -128, giving
// -6.4. In {0x7F, 0xEC} the signs differ, 127 and -20, so the two bytes must be extended
// independently.
TEST(FieldDecoders, Current)
{
    // clang-format off
    struct { unsigned char field[2]; double first, second; } cases[] = {
        {{0x14, 0x00}, 1.0, 0.0},
        {{0xFF, 0x80}, -0.05, -6.4},
        {{0x7F, 0xEC}, 6.35, -1.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        double first = 1, second = 1;
        EXPECT_EQ(argos_decode_current(c.field, &first, &second), 2);
        EXPECT_DOUBLE_EQ(first, c.first);
        EXPECT_DOUBLE_EQ(second, c.second);
    }
}

}  // namespace
