/*
 * Checks how single values are decoded from binary streams: literal bytes go into a string stream,
 * read_sensor_value takes the storage width from the sensor info, and the typed getters are
 * compared with the expected number. Widths 1 and 2 come back as integers, 4 as a float and 8 as a
 * double. The tests also check what is left in the stream, since the next value is read from
 * there.
 */
#include "qbd_error.h"
#include "qbd_sensor_info.h"
#include "qbd_sensor_value.h"
#include "qbd_swab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace qbd = quendle_binary_data;
using namespace std::string_literals;

namespace {

// The width selects the decoding, and the name appears in the error text that
// UnknownWidthReadsNothing compares.
qbd::qbd_sensor_info sensor(int bytes)
{
    qbd::qbd_sensor_info info;
    info.name = "probe";
    info.orig_bytes_of_storage = bytes;
    return info;
}

TEST(QbdBinaryValues, IntegersAreSignedBigEndian)
{
    // Two-byte data has its high byte first: 0x12, 0x34 is 18 * 256 + 52 = 4660, and 0xff, 0x38 is
    // 65336 - 65536 = -200. The s suffix matters where a byte is zero, because a plain literal
    // would end there and lose it.
    const struct {
        int bytes;
        std::string data;
        int value;
    } cases[] = {
        {1, "\x7f", 127},         {1, "\x80", -128},     {1, "\x9c", -100},
        {1, "\xff", -1},          {2, "\x12\x34", 4660}, {2, "\x00\xc8"s, 200},
        {2, "\x80\x00"s, -32768}, {2, "\xff\x38", -200}, {2, "\x7f\xff", 32767},
    };
    const qbd::qbd_swab swab;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::istringstream in(c.data + "+");
        qbd::qbd_sensor_value value;
        EXPECT_TRUE(value.read_sensor_value(in, sensor(c.bytes), swab));
        EXPECT_TRUE(value.is_int());
        EXPECT_EQ(value.get_int(), c.value);
        EXPECT_EQ(in.get(), '+');  // exactly the value's bytes were read
    }
}

TEST(QbdBinaryValues, FloatingPointIsBigEndianIeee)
{
    const qbd::qbd_swab swab;
    // Sixteen bytes hold two floats and a double back to back, so a read that took too few or too
    // many bytes would spoil the next one.
    std::istringstream in("\x3f\x80\x00\x00\x42\xf6\xe9\x79\x41\x9d\x6f\x34\x54\x7e\x69\xad"s);
    qbd::qbd_sensor_value value;
    EXPECT_TRUE(value.read_sensor_value(in, sensor(4), swab));
    EXPECT_EQ(value.get_float(), 1.0f);
    EXPECT_TRUE(value.read_sensor_value(in, sensor(4), swab));
    EXPECT_EQ(value.get_float(), 123.456f);
    EXPECT_TRUE(value.read_sensor_value(in, sensor(8), swab));
    EXPECT_TRUE(value.is_double());
    EXPECT_EQ(value.get_double(), 123456789.12345);
}

TEST(QbdBinaryValues, MissingBytesReadAsFF)
{
    const qbd::qbd_swab swab;
    std::istringstream in("\x12");
    qbd::qbd_sensor_value value;
    EXPECT_FALSE(value.read_sensor_value(in, sensor(2), swab));  // cut short: invalid
    EXPECT_TRUE(in.eof());
    // 0x12 stays the high byte and the missing low byte counts as 0xff.
    EXPECT_EQ(value.get_int(), 0x12ff);

    std::istringstream empty("");
    EXPECT_FALSE(value.read_sensor_value(empty, sensor(4), swab));
    // Four bytes of 0xff have all exponent bits set and a nonzero fraction, which is a NaN; it
    // never equals itself, hence isnan.
    EXPECT_TRUE(std::isnan(value.get_float()));
}

TEST(QbdBinaryValues, UnknownWidthReadsNothing)
{
    for (int bytes : {0, 3, 5, 16, -2}) {
        SCOPED_TRACE(bytes);
        std::istringstream in("\x01\x02\x03\x04");
        qbd::qbd_sensor_value value;
        try {
            value.read_sensor_value(in, sensor(bytes), qbd::qbd_swab());
            ADD_FAILURE() << "no error";
        } catch (const qbd::qbd_error& e) {
            EXPECT_EQ(e.get_err_msg(),
                      "Sensor: probe, unknown bytes of storage=" + std::to_string(bytes));
        }
        // An unknown width is refused before a byte is taken, so the stream still stands at its
        // start.
        EXPECT_EQ(in.tellg(), 0);
        EXPECT_FALSE(value.is_valid());
    }
}

// figure_swab reads one sample value and throws unless it is the known one.
TEST(QbdBinaryValues, FigureSwab)
{
    qbd::qbd_swab swab;
    // The type of the expected argument selects the sample and its size: unsigned char reads one
    // byte, int two, float four and double eight. Swapped bytes show in the message, as 0x34, 0x12
    // gives 52 * 256 + 18 = 13330.
    const struct {
        const char* what;
        std::string data;
        std::function<void(qbd::qbd_sensor_value&, std::istream&)> check;
        const char* error;  // null: matches
    } cases[] = {
        {"byte", "a", [&](auto& v, auto& in) { v.figure_swab(in, (unsigned char)'a', swab); },
         nullptr},
        {"byte differs", "A",
         [&](auto& v, auto& in) { v.figure_swab(in, (unsigned char)'a', swab); },
         "Sample Byte does not match, exp=a, got=A"},
        {"int", "\x12\x34", [&](auto& v, auto& in) { v.figure_swab(in, 4660, swab); }, nullptr},
        {"int differs", "\x34\x12", [&](auto& v, auto& in) { v.figure_swab(in, 4660, swab); },
         "Sample int does not match, exp=4660, got=13330"},
        {"float", "\x42\xf6\xe9\x79", [&](auto& v, auto& in) { v.figure_swab(in, 123.456f, swab); },
         nullptr},
        {"float differs", "\x79\xe9\xf6\x42",
         [&](auto& v, auto& in) { v.figure_swab(in, 123.456f, swab); },
         "Sample float does not match, exp=123.456, got=1.5185e+35"},
        {"float NaN never matches", "\x7f\xc0\x00\x00"s,
         [&](auto& v, auto& in) { v.figure_swab(in, std::nanf(""), swab); },
         "Sample float does not match, exp=nan, got=nan"},
        {"double", "\x41\x9d\x6f\x34\x54\x7e\x69\xad",
         [&](auto& v, auto& in) { v.figure_swab(in, 123456789.12345, swab); }, nullptr},
        {"double differs", "\x3f\xf0\x00\x00\x00\x00\x00\x00"s,
         [&](auto& v, auto& in) { v.figure_swab(in, 123456789.12345, swab); },
         "Sample double does not match, exp=1.23457e+08, got=1"},
        {"double at the end of input", "",
         [&](auto& v, auto& in) { v.figure_swab(in, 123456789.12345, swab); },
         "Sample double does not match, exp=1.23457e+08, got=-nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.data);
        qbd::qbd_sensor_value value;
        try {
            c.check(value, in);
            EXPECT_EQ(c.error, nullptr);
        } catch (const qbd::qbd_error& e) {
            // A null error cannot be compared with a string, so an unexpected throw is compared
            // with this text and fails.
            EXPECT_EQ(e.get_err_msg(), c.error ? c.error : "(no error)");
        }
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
    }
}

}  // namespace
