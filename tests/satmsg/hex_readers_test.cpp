/*
 * Runs the two hex readers over real standard input and checks both the bytes they store and the
 * characters they leave unread. For each table row, feed() must come first: it points standard
 * input at the row's text and refills the shared buffer. read_with() then calls the reader and
 * returns a copy of what it stored. rest_of_input() comes last because it drains the stream, which
 * shows exactly how far the reader went.
 */
#include "argosdecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Room well beyond the most a reader may store, so stray writes show.
constexpr int buffer_room = 48;
// Not zero, since the octant reader pads with zeros and a stray one would go unseen; no expected
// result contains this value.
constexpr unsigned char untouched = 0xA5;

// Puts a text on standard input and runs a reader over it, with the
// reader's help lines kept off the test log.
class HexReader : public ::testing::Test {
protected:
    void feed(const std::string& text)
    {
        std::string path = ::testing::TempDir() + "satmsg_stdin_XXXXXX";
        // mkstemp replaces the X's in place, so path holds the real name afterwards.
        int fd = mkstemp(&path[0]);
        ASSERT_NE(fd, -1);
        bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        // Reopening also clears the end-of-file state that the previous row's rest_of_input() left
        // on stdin.
        bool reopened = written && std::freopen(path.c_str(), "rb", stdin) != nullptr;
        // Unlinked at once: standard input keeps it open and no file is left.
        std::remove(path.c_str());
        // Checked only now because a failed ASSERT returns at once and would leave the file
        // behind.
        ASSERT_TRUE(written);
        ASSERT_TRUE(reopened);
        for (unsigned char& b : buffer_)
            b = untouched;
    }

    template <typename Reader>
    Bytes read_with(Reader reader)
    {
        ::testing::internal::CaptureStdout();
        int count = reader(buffer_);
        ::testing::internal::GetCapturedStdout();
        EXPECT_GE(count, 0);
        EXPECT_LE(count, buffer_room);
        for (int i = count; i < buffer_room; ++i)
            EXPECT_EQ(buffer_[i], untouched) << "byte " << i << " written past the count";
        return Bytes(buffer_, buffer_ + count);
    }

    // What the reader left unread on standard input.
    static std::string rest_of_input()
    {
        std::string rest;
        // c stays an int so that a byte 0xFF differs from EOF.
        for (int c = std::getchar(); c != EOF; c = std::getchar())
            rest += static_cast<char>(c);
        return rest;
    }

    unsigned char buffer_[buffer_room];
};

// The character that ends a read early is consumed too: "z1" leaves "1", and "0 ab" leaves "ab".
// Reaching the count takes nothing more, so "01 02 03 04" with 2 wanted leaves " 03 04".
struct BytesCase {
    const char* name;
    std::string input;
    int wanted;
    Bytes expected;
    std::string rest;
};

// clang-format off
const BytesCase bytes_cases[] = {
    {"end of input before the count", "00 7f FF", 31, {0x00, 0x7F, 0xFF}, ""},
    {"tokens without white space", "0a1b", 31, {0x0A, 0x1B}, ""},
    {"upper and lower case", "AbcD", 31, {0xAB, 0xCD}, ""},
    {"any white space between", "\n\t 12 \r\n34\n", 31, {0x12, 0x34}, ""},
    {"lone digit then blank", "0 ab", 31, {}, "ab"},
    {"lone digit at the end", "01 2", 31, {0x01}, ""},
    {"bad first character", "z1", 31, {}, "1"},
    {"bad second digit", "01 2g 03", 31, {0x01}, " 03"},
    {"three digits in a row", "123 45", 31, {0x12}, "45"},
    {"stops at the count", "01 02 03 04", 2, {0x01, 0x02}, " 03 04"},
    {"nothing wanted", "01", 0, {}, "01"},
    {"negative count", "01", -5, {}, "01"},
    {"empty input", "", 31, {}, ""},
    {"more tokens than room", std::string(120, 'f'), 32, Bytes(32, 0xFF), std::string(56, 'f')},
};
// clang-format on

TEST_F(HexReader, HexBytes)
{
    for (const BytesCase& c : bytes_cases) {
        SCOPED_TRACE(c.name);
        feed(c.input);
        int wanted = c.wanted;
        EXPECT_EQ(read_with([wanted](unsigned char* b) {
                      return acquire_hex_bytes(stdin, stdout, b, wanted);
                  }),
                  c.expected);
        EXPECT_EQ(rest_of_input(), c.rest);
    }
}

// A token of up to eight digits fills four bytes, right-aligned: "2a" gives 00 00 00 2A. One
// character beyond the eighth token is also taken, so of 80 digits 64 are stored and 15 remain.
struct OctantCase {
    const char* name;
    std::string input;
    Bytes expected;
    std::string rest;
};

// clang-format off
const OctantCase octant_cases[] = {
    {"short tokens, then end of input", "1 2a ffff",
     {0, 0, 0, 0x01, 0, 0, 0, 0x2A, 0, 0, 0xFF, 0xFF}, ""},
    {"nine tokens: the ninth is not read", "1 2 3 4 5 6 7 8 9",
     {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4,
      0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8}, "9"},
    {"a ninth digit starts the next token", "123456789",
     {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0x09}, ""},
    {"upper case with leading white space", " \n\tDEADBEEF\n", {0xDE, 0xAD, 0xBE, 0xEF}, ""},
    {"bad character ends the next token", "1x 2", {0, 0, 0, 1}, " 2"},
    {"bad first character", "g1", {}, "1"},
    {"empty input", "", {}, ""},
    {"long run of digits fills 32 bytes only", std::string(80, 'f'), Bytes(32, 0xFF),
     std::string(15, 'f')},
};
// clang-format on

TEST_F(HexReader, HexOctants)
{
    for (const OctantCase& c : octant_cases) {
        SCOPED_TRACE(c.name);
        feed(c.input);
        EXPECT_EQ(read_with([](unsigned char* b) { return acquire_hex_octants(stdin, stdout, b); }),
                  c.expected);
        EXPECT_EQ(rest_of_input(), c.rest);
    }
}

}  // namespace
