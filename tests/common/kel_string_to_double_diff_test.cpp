// to_double takes a faster road for plain decimal texts; scan_to_double is
// the conversion by the formatted scan that defines the result.  Both must
// agree bit for bit, and in their result, on every text.  The road's scan
// of eight digits in one word must agree with its portable fallback.

#include "kel_string.h"
#include "kel_string_scans.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expect_same_conversion(const std::string& text)
{
    double fast = 0, reference = 0;
    const bool fast_failed = kel_string::to_double(text, fast);
    const bool reference_failed = kel_string::scan_to_double(text, reference);
    ASSERT_EQ(fast_failed, reference_failed) << "text: " << text;
    ASSERT_EQ(bits_of(fast), bits_of(reference)) << "text: " << text;
    double from_range = 0;
    ASSERT_EQ(kel_string::to_double(text.data(), text.data() + text.size(), from_range),
              reference_failed)
        << "text: " << text;
    ASSERT_EQ(bits_of(from_range), bits_of(reference)) << "text: " << text;
}

// clang-format off
const char* const awkward_texts[] = {
    // plain forms, signs, leading and trailing zeros, points
    "0", "-0", "+0", "00", "007", "0.0", "-0.0", ".5", "-.5", "+.5", "5.", "-5.", ".", "-", "+",
    "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "-1e-", "1.5e3x", "12.5x", "12abc", "1,5", "1..2",
    "--1", "+-1", "1e5e5", "0001.2300", "1234567890.123456", "3.14159265358979",
    // 15, 16 and 17 significant digits
    "123456789012345", "1234567890123456", "12345678901234567", "0.1", "0.30000000000000004",
    "9007199254740993", "2.2250738585072014e-308", "1.7976931348623157e308",
    // subnormal, underflow and overflow
    "4.9e-324", "5e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-320",
    "2.2250738585072011e-308", "1e-400", "-1e-400", "1e400", "-1e400", "1.7976931348623159e308",
    // hexadecimal, infinity and not-a-number spellings
    "0x10", "0x1.8p3", "-0x1p-1074", "0X1P+2", "0x", "inf", "-inf", "+inf", "Inf", "INFINITY",
    "infinity", "infinit", "nan", "-nan", "NAN", "NaN", "nan(123)", "nan(0x7)", "nan(", "-NaN",
    // white space around a number, two numbers, empty texts
    "", " ", "   ", " 12.5 ", "\t1\n", "12 13", "1 x",
    // a long run of digits
    "0.000000000000000000000000000000000000000000000000000000000000000000000000001",
    "100000000000000000000000000000000000000000000000000000000000000000000000000000000",
};
// clang-format on

TEST(KelStringToDouble, AgreesWithTheScanOnAwkwardTexts)
{
    for (const char* text : awkward_texts)
        expect_same_conversion(text);
    // A null byte ends the text the scan sees, in either road.
    expect_same_conversion(std::string("12\0abc", 6));
    expect_same_conversion(std::string("\0", 1));
}

// Random texts built from the pieces numbers are made of, and the texts of
// random doubles in the forms writers produce.
std::string random_text(std::mt19937_64& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % n); };
    std::string text;
    switch (pick(4)) {
    case 0: {
        // A random double, shortest or at a random precision.
        std::uint64_t bits = rng();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        char buffer[64];
        if (pick(2) == 0)
            std::snprintf(buffer, sizeof buffer, "%.*g", 1 + pick(18), value);
        else
            *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = '\0';
        return buffer;
    }
    case 1: {
        // A value of a sensor's range written as %.15g, %.16g or %.17g.
        std::uniform_real_distribution<double> range(-1e6, 1e6);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", 15 + pick(3),
                      range(rng) * std::pow(10.0, pick(40) - 20));
        return buffer;
    }
    default: {
        // Pieces: sign, digits, point, digits, exponent, junk.
        static const char* const signs[] = {"", "", "", "-", "+"};
        text += signs[pick(5)];
        for (int i = pick(25); i > 0; --i)
            text += static_cast<char>('0' + pick(10));
        if (pick(2) == 0) {
            text += '.';
            for (int i = pick(25); i > 0; --i)
                text += static_cast<char>('0' + pick(10));
        }
        if (pick(3) == 0) {
            text += "eE"[pick(2)];
            text += signs[pick(5)];
            for (int i = pick(5); i > 0; --i)
                text += static_cast<char>('0' + pick(10));
        }
        if (pick(20) == 0)
            text += "x.e+- "[pick(6)];
        return text;
    }
    }
}

TEST(KelStringToDouble, AgreesWithTheScanOnRandomTexts)
{
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 300000; ++i)
        expect_same_conversion(random_text(rng));
}

// The eight-digit scan over a copy of text just its size, so that the
// address sanitizer catches a read past its end, against its fallback.
void expect_eight_digits_as_fallback(const std::string& text)
{
    const std::unique_ptr<char[]> copy(new char[8]);
    std::memcpy(copy.get(), text.data(), 8);
    std::uint32_t fast = 0, fallback = 0;
    ASSERT_EQ(kel_string::eight_digits(copy.get(), fast),
              kel_string::eight_digits_fallback(copy.get(), fallback))
        << testing::PrintToString(text);
    ASSERT_EQ(fast, fallback) << testing::PrintToString(text);
}

// The digits, their neighbours and the same with the high bit set.
const char digit_edges[] = {'0', '1', '5',    '8',    '9',    '/',    ':',    '\0',   ' ',   'e',
                            '.', '-', '\x7f', '\x80', '\xaf', '\xb0', '\xb9', '\xba', '\xff'};

TEST(KelStringToDouble, EightDigitScanAgreesWithItsFallback)
{
    // Every character at every place among digits and among non-digits.
    const std::string bases[] = {"00000000",          "99999999",          "31415926",
                                 std::string(8, '/'), std::string(8, ':'), std::string(8, '\xb5')};
    for (const std::string& base : bases)
        for (int k = 0; k < 8; ++k)
            for (int c = 0; c < 256; ++c) {
                std::string text = base;
                text[k] = static_cast<char>(c);
                ASSERT_NO_FATAL_FAILURE(expect_eight_digits_as_fallback(text));
            }
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 200000; ++i) {
        std::string text(8, '0');
        for (char& c : text)
            c = rng() % 8 != 0 ? static_cast<char>('0' + rng() % 10)
                               : digit_edges[rng() % std::size(digit_edges)];
        ASSERT_NO_FATAL_FAILURE(expect_eight_digits_as_fallback(text));
    }
}

}  // namespace
