/*
 * Exercises the base class that reads and writes "key: value" header lines, the header class that
 * reads a file's first three such lines through it, and the error type both throw. Two probe
 * structs republish protected members, so a test can call a reader directly on an in-memory
 * stream. Most tests walk a table: each case gets its own stream and probe, the reader runs inside
 * error_of, and the resulting text is compared with the full expected message, an empty one
 * standing for success. Values are compared only where the outcome is defined. Because the
 * messages are matched exactly, any change to their wording has to be made here too.
 */
#include "datafile_test_helpers.h"
#include "qbd_error.h"
#include "qbd_reqd_header.h"
#include "qbd_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace quendle_binary_data;

namespace {

// Opens the protected operations to the tests.
struct support_probe : qbd_support {
    using qbd_support::eat_a_header_line;
    using qbd_support::expect_str;
    using qbd_support::got_str;
    using qbd_support::invalid_sensor_str;
    using qbd_support::parse_header_line;
    using qbd_support::parse_header_line_hex;
    using qbd_support::parse_key;
    using qbd_support::read_cycle_tag;
    using qbd_support::write_key_value;
};

// Inheriting the constructors gives the probe the form that takes a stream and a file name. It
// declares no constructor of its own, so the implicit default and copy constructors remain, and
// DefaultAndCopiedHeaders needs both.
struct reqd_probe : qbd_reqd_header {
    using qbd_reqd_header::do_a_header_line;
    using qbd_reqd_header::do_a_header_line_hex;
    using qbd_reqd_header::do_reqd_header_lines;
    using qbd_reqd_header::eat_a_header_line;
    using qbd_reqd_header::qbd_reqd_header;
    // Lets a test tell a version that was read from the -69 a header holds before any is read.
    int version() const { return encoding_ver; }
    int tags() const { return num_ascii_tags; }
};

// Has to stay free of white space: the label is read as a single word, so a blank inside it would
// split it and the comparison would fail.
const char* const asc_label = "QBD_ASC(quendle_binary_data_ascii)file";

}  // namespace

TEST(QbdError, BuiltFromPiecesSkippingNulls)
{
    // A null piece adds nothing and does not end the list: "y" still arrives after the null.
    EXPECT_EQ(qbd_error("x", nullptr, "y").get_err_msg(), "xy");
    EXPECT_EQ(qbd_error("a", "b", "c", "d", "e", "f", "g", "h").get_err_msg(), "abcdefgh");
    std::ostringstream msg;
    msg << "count " << 12;
    EXPECT_EQ(qbd_error(msg).get_err_msg(), "count 12");
}

// The new pieces go in front of the old text as one block in argument order. Prepending them one
// at a time from the first would give "b: a: E" instead.
TEST(QbdError, PrependKeepsArgumentOrder)
{
    qbd_error both("E");
    both.prepend_to_err_msg("a: ", "b: ");
    EXPECT_EQ(both.get_err_msg(), "a: b: E");

    // Leading nulls are skipped one by one; a loop that stopped at the first null would lose "c:
    // ".
    qbd_error third_only("E");
    third_only.prepend_to_err_msg(nullptr, nullptr, "c: ");
    EXPECT_EQ(third_only.get_err_msg(), "c: E");

    qbd_error all_ten("E");
    all_ten.prepend_to_err_msg("0", "1", "2", "3", "4", "5", "6", "7", "8", "9");
    EXPECT_EQ(all_ten.get_err_msg(), "0123456789E");

    // A handler that catches by reference and rethrows passes the new text on.
    const std::string passed_on = error_of([] {
        try {
            throw qbd_error("E");
        } catch (qbd_error& e) {
            // The bare throw passes on the very object that e refers to, so the added text travels
            // with it. Catching by value would change a copy, and "E" alone would arrive outside.
            e.prepend_to_err_msg("worker: ");
            throw;
        }
    });
    EXPECT_EQ(passed_on, "worker: E");
}

TEST(QbdSupport, Fragments)
{
    support_probe s;
    // These two fragments join the parts of the "exp=" and "got=" messages expected throughout the
    // tests below, so changing either one breaks those as well.
    EXPECT_STREQ(s.expect_str(), ", exp=");
    EXPECT_STREQ(s.got_str(), ", got=");
    EXPECT_STREQ(s.invalid_sensor_str(), "NaN");
}

TEST(QbdSupport, KeyCheck)
{
    struct Case {
        const char* input;
        const char* error;
    };
    // The key is one word delimited by white space, line breaks included, and it must match whole
    // and in case. "qbd_label::" is refused although it begins with the expected key, so a prefix
    // comparison would not do. When no word is left, the message ends right after "got=".
    const Case cases[] = {
        {"qbd_label: v", ""},
        {"\n\t qbd_label:\nv", ""},
        {"QBD_LABEL: v", "Wrong ascii field, exp=qbd_label:, got=QBD_LABEL:"},
        {"qbd_label v", "Wrong ascii field, exp=qbd_label:, got=qbd_label"},
        {"qbd_label:: v", "Wrong ascii field, exp=qbd_label:, got=qbd_label::"},
        {"", "Wrong ascii field, exp=qbd_label:, got="},
        {"   \n", "Wrong ascii field, exp=qbd_label:, got="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        support_probe s;
        EXPECT_EQ(error_of([&] { s.parse_key(in, "qbd_label:"); }), c.error);
    }
}

TEST(QbdSupport, TypedValuesIgnoreLineBreaks)
{
    // Keys and values are separated by any run of white space, so a value may stand lines below
    // its key. 9000000000 does not fit in 32 bits, so the test relies on a 64-bit long.
    std::istringstream in("s:\nword i: -42 l:\n\n 9000000000\n u: 4294967295 last: x");
    support_probe s;
    std::string word;
    int i = 0;
    long l = 0;
    std::uint32_t u = 0;
    s.parse_header_line(in, "s:", word);
    s.parse_header_line(in, "i:", i);
    s.parse_header_line(in, "l:", l);
    s.parse_header_line(in, "u:", u);
    // Takes two words, "last:" and "x", without comparing the key with anything. The second word
    // runs up to the end of the text, which is why eof is set afterwards.
    s.eat_a_header_line(in);
    EXPECT_EQ(word, "word");
    EXPECT_EQ(i, -42);
    EXPECT_EQ(l, 9000000000L);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(in.eof());
}

// Text that is no number raises no error at its own key. The read leaves the stream failed, so the
// following parse_key gets no word and reports an empty "got=", even where "next:" does stand in
// the input.
TEST(QbdSupport, NumberThatFailsShowsAtNextKey)
{
    const char* const inputs[] = {"n: abc next: 1", "n: - next: 1", "n:"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::istringstream in(input);
        support_probe s;
        int n = 7;
        s.parse_header_line(in, "n:", n);
        // The caller's variable keeps its old value. A plain stream extraction into n would have
        // stored 0 on "abc", so the reader must not hand its target straight to the stream.
        EXPECT_EQ(n, 7);
        EXPECT_EQ(error_of([&] { s.parse_key(in, "next:"); }),
                  "Wrong ascii field, exp=next:, got=");
    }
}

// Unlike text that is no number, a well-formed number outside its type's range throws at once,
// naming its key and the range. The limits themselves are accepted: 2147483647 passes as an int
// and 2147483648 does not.
TEST(QbdSupport, NumberBeyondItsTypeIsRefusedAtItsOwnKey)
{
    // Longer than the 65536 characters a number may have, so the message shows only the first 64
    // digits followed by "...".
    const std::string endless_digits(70000, '1');
    struct Case {
        std::string input;
        std::function<void(support_probe&, std::istream&)> read;
        std::string error;
    };
    // The value read is dropped, since this table compares messages only;
    // NumbersAreReadWholeHoweverLong checks values.
    const auto as_int = [](support_probe& s, std::istream& in) {
        int n = 7;
        s.parse_header_line(in, "n:", n);
    };
    const auto as_long = [](support_probe& s, std::istream& in) {
        long n = 7;
        s.parse_header_line(in, "n:", n);
    };
    const auto as_unsigned = [](support_probe& s, std::istream& in) {
        std::uint32_t n = 7;
        s.parse_header_line(in, "n:", n);
    };
    const Case cases[] = {
        {"n: 2147483647", as_int, ""},
        {"n: 2147483648", as_int,
         "Wrong value for n:, exp=-2147483648 to 2147483647, got=2147483648"},
        {"n: -2147483649", as_int,
         "Wrong value for n:, exp=-2147483648 to 2147483647, got=-2147483649"},
        {"n: 9223372036854775808", as_long,
         "Wrong value for n:, exp=-9223372036854775808 to 9223372036854775807, "
         "got=9223372036854775808"},
        {"n: 4294967296", as_unsigned, "Wrong value for n:, exp=0 to 4294967295, got=4294967296"},
        {"n: " + endless_digits, as_int,
         "Wrong value for n:, exp=-2147483648 to 2147483647, got=" + endless_digits.substr(0, 64) +
             "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 30));
        std::istringstream in(c.input);
        support_probe s;
        EXPECT_EQ(error_of([&] { c.read(s, in); }), c.error);
    }
}

// A number is read whole, its digits however many: its leading zeros give
// way to the digits after them, and only a number longer than the bound
// without them is too long.  Whatever was read, the next key follows.
TEST(QbdSupport, NumbersAreReadWholeHoweverLong)
{
    // The zeros alone exceed the bound of 65536, while the nines fill it exactly. Together they
    // show that leading zeros are not counted towards it.
    const std::string zeros(70000, '0');
    const std::string nines(65536, '9');
    struct Case {
        const char* label;
        std::string number;
        std::function<std::string(support_probe&, std::istream&)> read;
        std::string value;
        std::string error;
    };
    // Returning the number as text lets one table hold int, long and unsigned cases.
    const auto as_int = [](support_probe& s, std::istream& in) {
        int n = 7;
        s.parse_header_line(in, "n:", n);
        return std::to_string(n);
    };
    const auto as_long = [](support_probe& s, std::istream& in) {
        long n = 7;
        s.parse_header_line(in, "n:", n);
        return std::to_string(n);
    };
    const auto as_unsigned = [](support_probe& s, std::istream& in) {
        std::uint32_t n = 7;
        s.parse_header_line(in, "n:", n);
        return std::to_string(n);
    };
    const std::string int_range = "Wrong value for n:, exp=-2147483648 to 2147483647, got=";
    // A number of 65536 digits after its zeros is still shown whole in the range message; one
    // digit more and it is cut to 64 characters and "...". The sign counts as a character: "-" and
    // 65536 nines make 65537, so that text is cut to the sign and 63 nines.
    const Case cases[] = {
        {"one past the bound", std::string(65537, '0') + "3", as_int, "3", ""},
        {"zeros past the bound", zeros + "2", as_int, "2", ""},
        {"zeros only", zeros, as_int, "0", ""},
        {"signed", "-" + zeros + "5", as_int, "-5", ""},
        {"plus sign", "+" + zeros + "5", as_int, "5", ""},
        {"long", zeros + "9223372036854775807", as_long, "9223372036854775807", ""},
        {"unsigned", zeros + "4294967295", as_unsigned, "4294967295", ""},
        {"beyond its type after the zeros", zeros + "2147483648", as_int, "",
         int_range + "2147483648"},
        {"the longest number after the zeros", zeros + nines, as_int, "", int_range + nines},
        {"too long after the zeros", zeros + nines + "9", as_int, "",
         int_range + std::string(64, '9') + "..."},
        {"signed too long", "-" + nines, as_int, "", int_range + "-" + nines.substr(0, 63) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The trailing key proves that the reader stopped right after the last digit, neither
        // leaving digits behind nor eating into the next word.
        std::istringstream in("n: " + c.number + " next: x");
        support_probe s;
        std::string value;
        EXPECT_EQ(error_of([&] { value = c.read(s, in); }), c.error);
        // When the read throws, value is never assigned, so there is nothing to compare.
        if (c.error.empty()) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(error_of([&] { s.parse_key(in, "next:"); }), "");
        }
    }
}

TEST(QbdSupport, NumbersAreReadAsTheStreamReadsThem)
{
    // In "12d:" the number ends at the first character that cannot belong to it, and "d:" is then
    // found as the next key without any space between. The -1 read as unsigned wraps to
    // 4294967295, as stream extraction does, whereas 4294967296 is refused as out of range.
    std::istringstream in("a: +5 b: -0 c: 12d: -1");
    support_probe s;
    int a = 0, b = 7, c = 0;
    std::uint32_t d = 0;
    s.parse_header_line(in, "a:", a);
    s.parse_header_line(in, "b:", b);
    s.parse_header_line(in, "c:", c);
    s.parse_header_line(in, "d:", d);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(d, 4294967295u);
    EXPECT_TRUE(in.eof());
}

// Words are kept up to a bound; a longer one is refused with the message of
// a wrong word there, its text cut short.
TEST(QbdSupport, WordsBeyondTheBoundAreRefused)
{
    // Exactly at the bound, so it is accepted as a word. As a key it then fails only because it is
    // not "k:", and the message carries all 65536 characters.
    const std::string longest(65536, 'w');
    const std::string too_long = longest + "w";
    const std::string shown = std::string(64, 'w') + "...";
    struct Case {
        const char* label;
        std::string input;
        std::function<void(support_probe&, std::istream&)> read;
        std::string error;
    };
    const auto key = [](support_probe& s, std::istream& in) { s.parse_key(in, "k:"); };
    const auto value = [](support_probe& s, std::istream& in) {
        std::string word;
        s.parse_header_line(in, "k:", word);
    };
    const auto unchecked = [](support_probe& s, std::istream& in) { s.eat_a_header_line(in); };
    // The three readers word the refusal differently: a key that is too long gives the usual
    // wrong-key message, a value names its key, and the unchecked reader, which has no expected
    // key, says so.
    const Case cases[] = {
        {"longest key", longest, key, "Wrong ascii field, exp=k:, got=" + longest},
        {"key too long", too_long, key, "Wrong ascii field, exp=k:, got=" + shown},
        {"longest value", "k: " + longest, value, ""},
        {"value too long", "k: " + too_long, value,
         "Wrong value for k:, exp=at most 65536 characters, got=" + shown},
        {"unchecked value too long", "k: " + too_long, unchecked,
         "Wrong value for an unchecked header line, exp=at most 65536 characters, got=" + shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in(c.input);
        support_probe s;
        EXPECT_EQ(error_of([&] { c.read(s, in); }), c.error);
    }
}

TEST(QbdSupport, Booleans)
{
    struct Case {
        const char* input;
        bool value;
        const char* error;
    };
    const Case cases[] = {
        {"b: 1", true, ""},
        {"b: T", true, ""},
        {"b:\nt", true, ""},
        {"b: 0", false, ""},
        {"b: F", false, ""},
        {"b: f", false, ""},
        {"b: x", false, "Wrong value for boolean field, exp=T t 1 F f 0, got=x"},
        {"b: Y", false, "Wrong value for boolean field, exp=T t 1 F f 0, got=Y"},
        {"b:", false, "Wrong value for boolean field, exp=T t 1 F f 0, got="},
        {"b: \n", false, "Wrong value for boolean field, exp=T t 1 F f 0, got="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        support_probe s;
        // Starts as the opposite of the expected value, so a reader that reports success without
        // storing anything is caught.
        bool value = !c.value;
        EXPECT_EQ(error_of([&] { s.parse_header_line(in, "b:", value); }), c.error);
        if (!*c.error) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Only the "t" of "true" is taken. The remaining "rue" becomes the next word, so a boolean spelled
// out is reported at the following key.
TEST(QbdSupport, BooleanConsumesOneCharacterOnly)
{
    std::istringstream in("b: true next: 1");
    support_probe s;
    bool value = false;
    s.parse_header_line(in, "b:", value);
    EXPECT_TRUE(value);
    EXPECT_EQ(error_of([&] { s.parse_key(in, "next:"); }), "Wrong ascii field, exp=next:, got=rue");
}

TEST(QbdSupport, HexadecimalValues)
{
    const std::uint32_t untouched = 5;
    struct Case {
        const char* word;
        // False for the words with a wrong digit: what the variable holds after that failure is
        // left open. A word of the wrong length must leave it untouched at 5.
        bool check_value;
        std::uint32_t value;
        const char* error;
    };
    // A word must have exactly eight characters, each a hex digit in either case. "0x00001f" has
    // eight and so gets past the length check, then fails on its "x"; no prefix is accepted.
    const Case cases[] = {
        {"0000001f", true, 31, ""},
        {"0000001F", true, 31, ""},
        {"ffffffff", true, 0xffffffffu, ""},
        {"1234abCD", true, 0x1234abcdu, ""},
        {"00000000", true, 0, ""},
        {"000001f", true, untouched, "Wrong number of digits in crc: 000001f, expecting 8"},
        {"00000001f", true, untouched, "Wrong number of digits in crc: 00000001f, expecting 8"},
        {"0x00001f", false, 0, "Non hex digits in crc: 0x00001f, expecting 8"},
        {"0000001g", false, 0, "Non hex digits in crc: 0000001g, expecting 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::istringstream in(std::string("crc: ") + c.word);
        support_probe s;
        std::uint32_t value = untouched;
        EXPECT_EQ(error_of([&] { s.parse_header_line_hex(in, "crc:", value); }), c.error);
        if (c.check_value) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(QbdSupport, CycleTag)
{
    struct Case {
        // A std::string rather than a char pointer, because one case is a single null byte. Read
        // through a pointer it would be empty and turn into the end-of-input case.
        std::string input;
        bool ended;
        const char* error;
    };
    // The tag is one raw byte: leading white space is not skipped, so " d" fails on 0x20. Both "X"
    // and the end of the input count as the end of the data. Byte 0xff must print as 0xff, which a
    // sign-extended char would not.
    const Case cases[] = {
        {"d", false, ""},
        {"X", true, ""},
        {"", true, ""},
        {"D", false, "bad binary cycle tag, exp=d, got=0x44"},
        {"A", false, "bad binary cycle tag, exp=d, got=0x41"},
        {" d", false, "bad binary cycle tag, exp=d, got=0x20"},
        {std::string(1, '\0'), false, "bad binary cycle tag, exp=d, got=0x0"},
        {"\xff", false, "bad binary cycle tag, exp=d, got=0xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        support_probe s;
        bool ended = !c.ended;
        EXPECT_EQ(error_of([&] { ended = s.read_cycle_tag(in, 'd'); }), c.error);
        if (!*c.error) {
            EXPECT_EQ(ended, c.ended);
        }
    }
    // 'X' ends the data whatever tag is expected.
    std::istringstream x("X");
    EXPECT_TRUE(support_probe().read_cycle_tag(x, 'X'));
}

// Each overload writes the key, one space, the value and a line end, and the stream must have been
// flushed at each of those line ends.
TEST(QbdSupport, KeyValueWritersEndEveryLineWithAFlush)
{
    flush_recording_stream out;
    support_probe s;
    // A value is written as it stands, inner blank included, although the string reader would take
    // back only "x".
    s.write_key_value(std::string("a:"), std::string("x y"), out);
    s.write_key_value("b:", std::string("w"), out);
    s.write_key_value("c:", -3, out);
    s.write_key_value("d:", "v", out);
    EXPECT_EQ(out.text(), "a: x y\nb: w\nc: -3\nd: v\n");
    EXPECT_TRUE(out.flushed_at_every_line_end());
}

TEST(QbdSupport, KeyValueWriterKeepsANullByteInAKeyOrValue)
{
    std::ostringstream out;
    // The lengths are given because building a string from the literal alone would stop at its
    // null byte: 19 characters up to the colon, the null and "x" make 21.
    const std::string key("segment_filename_0:\0x", 21);
    const std::string value("a\0b", 3);
    support_probe().write_key_value(key, value, out);
    EXPECT_EQ(out.str(), key + ' ' + value + '\n');
}

TEST(QbdSupportDeathTest, OtherExceptionsEndTheProgram)
{
    // A stream set to throw on failure raises a non-library exception inside
    // the readers; no caller's handler may see it.
    const std::function<void(support_probe&, std::istream&)> readers[] = {
        [](support_probe& s, std::istream& in) { s.parse_key(in, "k:"); },
        [](support_probe& s, std::istream& in) { s.eat_a_header_line(in); },
        [](support_probe& s, std::istream& in) { s.read_cycle_tag(in, 'd'); },
    };
    // Each reader meets an empty input with failbit set to throw, so its first failed read raises
    // std::ios_base::failure, which is no qbd_error.
    for (const auto& reader : readers) {
        EXPECT_DEATH(
            {
                std::istringstream in("");
                in.exceptions(std::ios::failbit);
                support_probe s;
                try {
                    // EXPECT_DEATH runs this in a child process. Should the exception escape the
                    // reader, the handler below swallows it, the child finishes normally and the
                    // test fails.
                    reader(s, in);
                } catch (...) {
                }
            },
            "");
    }
}

TEST(QbdSupport, AllocationFailuresPassTheBoundary)
{
    // They reach the program's handler, which ends it with status 1.
    EXPECT_THROW(qbd_errors_only([] { throw std::bad_alloc(); }), std::bad_alloc);
    // Asking for more than max_size() makes reserve throw std::length_error before it tries to
    // allocate, so the test needs no real shortage of memory.
    EXPECT_THROW(qbd_errors_only([] {
                     std::string text;
                     text.reserve(text.max_size() + 1);
                 }),
                 std::length_error);
}

TEST(QbdReqdHeader, RequiredLines)
{
    std::istringstream in(std::string("qbd_label: ") + asc_label +
                          "\nencoding_ver: 5 num_ascii_tags:\n14\n");
    reqd_probe h(in, "f.qba");
    EXPECT_EQ(h.version(), -69);
    EXPECT_EQ(h.tags(), 0);
    // The result is 3, for the pairs qbd_label, encoding_ver and num_ascii_tags.
    EXPECT_EQ(h.do_reqd_header_lines(asc_label), 3);
    EXPECT_EQ(h.version(), 5);
    EXPECT_EQ(h.tags(), 14);
    EXPECT_STREQ(h.filename_as_opened(), "f.qba");
}

TEST(QbdReqdHeader, RequiredLineErrors)
{
    struct Case {
        const char* input;
        const char* error;
        // Shows how far reading got. The label is checked before the version is read, so a wrong
        // label leaves -69. With "tags:" in third place the version 4 is already stored when the
        // error is thrown, so a header can be left partly filled.
        int version_after;
    };
    const Case cases[] = {
        {"qbd_label: X encoding_ver: 2 num_ascii_tags: 12",
         "Not a QBD file:, exp=QBD_ASC(quendle_binary_data_ascii)file, got=X", -69},
        {"qbd_label: QBD(quendle_binary_data)file",
         "Not a QBD file:, exp=QBD_ASC(quendle_binary_data_ascii)file, "
         "got=QBD(quendle_binary_data)file",
         -69},
        {"qbd_label: QBD_ASC(quendle_binary_data_ascii)file encoding_ver: abc num_ascii_tags: 12",
         "Wrong ascii field, exp=num_ascii_tags:, got=", -69},
        {"qbd_label: QBD_ASC(quendle_binary_data_ascii)file encoding_ver: 4 tags: 12",
         "Wrong ascii field, exp=num_ascii_tags:, got=tags:", 4},
        {"", "Wrong ascii field, exp=qbd_label:, got=", -69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        reqd_probe h(in, "");
        EXPECT_EQ(error_of([&] { h.do_reqd_header_lines(asc_label); }), c.error);
        EXPECT_EQ(h.version(), c.version_after);
    }
}

TEST(QbdReqdHeader, LineReadersUseTheHeadersStream)
{
    // The calls below must follow the order of these keys, since each one takes the next pair from
    // the stream given at construction and checks its key.
    std::istringstream in("s: w n: 3 l: 4 u: 5 b: T h: 0000001F skipped: pair");
    reqd_probe h(in, "");
    std::string s;
    int n = 0;
    long l = 0;
    std::uint32_t u = 0, hex = 0;
    bool b = false;
    h.do_a_header_line("s:", s);
    h.do_a_header_line("n:", n);
    h.do_a_header_line("l:", l);
    h.do_a_header_line("u:", u);
    h.do_a_header_line("b:", b);
    h.do_a_header_line_hex("h:", hex);
    h.eat_a_header_line();
    EXPECT_EQ(s, "w");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(l, 4);
    EXPECT_EQ(u, 5u);
    EXPECT_TRUE(b);
    EXPECT_EQ(hex, 31u);
    EXPECT_TRUE(in.eof());
}

TEST(QbdReqdHeader, DefaultAndCopiedHeaders)
{
    // A header made without a stream can still be asked to read: it reports a missing key as an
    // empty input would.
    reqd_probe unbound;
    EXPECT_STREQ(unbound.filename_as_opened(), "");
    EXPECT_EQ(unbound.version(), -69);
    EXPECT_EQ(error_of([&] { unbound.do_reqd_header_lines(asc_label); }),
              "Wrong ascii field, exp=qbd_label:, got=");

    std::istringstream in(std::string("qbd_label: ") + asc_label +
                          " encoding_ver: 2 num_ascii_tags: 13 rest");
    reqd_probe source(in, "name.qbd");
    source.do_reqd_header_lines(asc_label);
    // The copy carries over the version, tag count and file name already read, so it need not read
    // the header again.
    const reqd_probe copy(source);
    // The copy refers to the same stream object, not to one of its own. That stream must therefore
    // outlive both headers, and reading through either one moves the position for the other.
    EXPECT_EQ(&copy._ins, &in);
    EXPECT_EQ(copy.version(), 2);
    EXPECT_EQ(copy.tags(), 13);
    EXPECT_STREQ(copy.filename_as_opened(), "name.qbd");
}
