#include "number_reader.h"

#include "../common/failing_stream_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

using route_input::number_reader;
using route_input::read_status;

namespace {

// What a read leaves: whether it gave a number, the value's bits, the rest of
// the input and whether the end of the input was reached.
struct outcome {
    bool converted;
    std::string value_bits;
    std::string rest;
    bool eof;
};

outcome outcome_of(std::istringstream& in, bool converted, double x)
{
    const bool eof = in.eof();
    in.clear();
    std::string bits(sizeof x, '\0');
    if (converted)
        std::memcpy(&bits[0], &x, sizeof x);
    return {converted, bits, std::string(std::istreambuf_iterator<char>(in), {}), eof};
}

outcome with_extraction(const std::string& input)
{
    std::istringstream in(input);
    double x = 0;
    const bool converted = static_cast<bool>(in >> x);
    return outcome_of(in, converted, x);
}

outcome with_reader(number_reader& reader, const std::string& input)
{
    std::istringstream in(input);
    double x = 0;
    const read_status status = reader.read(in, x);
    EXPECT_NE(status, read_status::too_long);
    EXPECT_NE(status, read_status::end_of_input);
    return outcome_of(in, status == read_status::number, x);
}

}  // namespace

// The reader takes the characters the extraction takes and gives its value
// or its failure, in one reader reused from input to input.
TEST(NumberReader, ReadsAsTheStreamExtractionReads)
{
    // clang-format off
    const std::string inputs[] = {
        "12", "  -7040.1234 4119.5", "+5", "-0", "12abc", "1e3", "1E+3", "1e-5x", "1e", "1e+",
        "1e 5", "1ee5", "1e5e5", "1e5.5", ".5", ".", "5.", "-.5", "+.", "1.2.3", "0012.00004",
        "000", "-000.5", "00e5", "0e", "0.0.0", "0x1p3", "inf", "nan", "1e999", "-1e999",
        "1e-400", "4.9e-324", "e5", ".e5", "1,5", "--5", "+-5", "-", "+", "5-3", "1.e2", "\t7\n",
        // Leading zeros are kept as one; the longest texts kept fill the bound.
        std::string(100000, '0') + "7",
        "-" + std::string(100000, '0') + ".25",
        std::string(65536, '9'),
        "0." + std::string(65533, '0') + "1",
        std::string(65534, '1') + "e+",
        std::string(65534, '1') + "e5",
    };
    // clang-format on
    number_reader reader;
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 40));
        const outcome expected = with_extraction(input);
        const outcome got = with_reader(reader, input);
        EXPECT_EQ(got.converted, expected.converted);
        EXPECT_EQ(got.value_bits, expected.value_bits);
        EXPECT_EQ(got.rest, expected.rest);
        EXPECT_EQ(got.eof, expected.eof);
    }
}

// A read that fails is no end of the input, and a number it cuts short is
// neither a number nor a bad one, whatever the text taken up to it.
TEST(NumberReader, AFailedReadIsAReadErrorAlsoInsideANumber)
{
    for (const char* input : {"", " \n", "-", "60", "1e", "1e+"}) {
        SCOPED_TRACE(input);
        read_error_buf failing(input);
        std::istream in(&failing);
        double x = 7;
        EXPECT_EQ(number_reader().read(in, x), read_status::read_error);
        EXPECT_EQ(x, 7);
    }
}

TEST(NumberReader, OnlyWhiteSpaceLeftIsTheEndOfTheInput)
{
    for (const char* input : {"", " ", "\n\t \r\n"}) {
        SCOPED_TRACE(input);
        std::istringstream in(input);
        double x = 7;
        EXPECT_EQ(number_reader().read(in, x), read_status::end_of_input);
        EXPECT_EQ(x, 7);
    }
}

// A number whose text is longer than the bound is not read to its end: its
// beginning is kept, leading zeros as one.
TEST(NumberReader, TextBeyondTheBoundIsTooLong)
{
    const std::string ones(65536, '1');
    struct Case {
        const char* label;
        std::string input;
        std::string kept;
    };
    const Case cases[] = {
        {"digits", ones + "1 2", ones},
        {"sign and digits", "-" + ones, "-" + ones.substr(1)},
        {"after leading zeros", std::string(10, '0') + ones, "0" + ones.substr(1)},
        {"decimals", "1." + std::string(70000, '0'), "1." + std::string(65534, '0')},
        {"exponent sign", ones.substr(1) + "e+5", ones.substr(1) + "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in(c.input);
        number_reader reader;
        double x = 7;
        EXPECT_EQ(reader.read(in, x), read_status::too_long);
        EXPECT_EQ(reader.text(), c.kept);
        EXPECT_EQ(x, 7);
    }
}
