// The row path scans tokens in the stream buffer, converts them with the
// fast road of to_double, lays numbers out from their shortest digits and
// copies tokens through that are already their own text.  Each is compared
// here with the reference it replaces: extraction of strings, the formatted
// scan, printf's "%.*g" and the stream's own formatting; and each scan of
// many characters at once with its portable fallback.

#include "datafile_test_helpers.h"
#include "kel_string.h"
#include "number_text_reference.h"
#include "qbd_asc_header.h"
#include "qbd_number_text.h"
#include "qbd_sensor_value_collection.h"
#include "qbd_text_scans.h"
#include "qbd_token_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

double double_of(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string general_text_of(double number, int precision)
{
    char text[general_text_size];
    return std::string(text, general_text(number, precision, text));
}

// clang-format off
const double awkward_numbers[] = {
    0.0, -0.0, 1, -1, 0.1, 0.5, 1e15, 1e14, 999999999999999, 1e16, 123456789012345, 1e-4,
    1e-5, 0.0001234, 0.00001234, 1234567890.123456, 1234567.0, 3.14159265358979,
    0.30000000000000004, 9007199254740993.0, 1.7976931348623157e308, 2.2250738585072014e-308,
    2.2250738585072009e-308, 4.9406564584124654e-324, 1e-320, 5e-310, 100, 1e100, 1.5e-300,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    0.000099999999999999991, 9.9999999999999995e14, 9.9999999999999995e-5, 99999.5, 0.15,
};
// clang-format on

TEST(GeneralText, AgreesWithPrintfOnAwkwardNumbers)
{
    for (double number : awkward_numbers)
        for (int precision = 0; precision <= max_general_precision; ++precision)
            ASSERT_EQ(general_text_of(number, precision), printf_general(number, precision))
                << "precision " << precision << " of " << printf_general(number, 17);
}

// Random bit patterns cover every exponent; values of a few decimal digits
// are the ones whose shortest digits are short.
double random_number(std::mt19937_64& rng)
{
    switch (rng() % 3) {
    case 0:
        return double_of(rng());
    case 1: {
        const double scale = std::pow(10.0, static_cast<int>(rng() % 40) - 20);
        return static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) /
               std::pow(10.0, static_cast<int>(rng() % 8)) * scale;
    }
    default:
        return static_cast<float>(double_of(rng()));
    }
}

TEST(GeneralText, AgreesWithPrintfOnRandomNumbers)
{
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 200000; ++i) {
        const double number = random_number(rng);
        ASSERT_EQ(general_text_of(number, double_precision), printf_general(number, 15))
            << printf_general(number, 17);
        const int precision = static_cast<int>(rng() % (max_general_precision + 1));
        ASSERT_EQ(general_text_of(number, precision), printf_general(number, precision))
            << "precision " << precision << " of " << printf_general(number, 17);
    }
}

// A token may be copied through only when it reads as a normal number and
// "%.15g" of that number gives it back.
void expect_copy_is_exact(const std::string& token)
{
    if (!is_general_text(token.data(), token.data() + token.size(), double_precision))
        return;
    double number;
    const std::from_chars_result read =
        std::from_chars(token.data(), token.data() + token.size(), number);
    ASSERT_TRUE(read.ec == std::errc() && read.ptr == token.data() + token.size()) << token;
    ASSERT_TRUE(std::isnormal(number)) << token;
    ASSERT_EQ(printf_general(number, 15), token);
}

TEST(GeneralText, TellsTheTokensThatAreTheirOwnText)
{
    // clang-format off
    const char* const tokens[] = {
        "0", "-0", "0.0", "00", "1", "-1", "10", "100", "1.5", "1.50", "01.5", ".5", "0.5",
        "0.0001", "0.00001", "1e-05", "1e-5", "1e+15", "1e15", "1e+14", "100000000000000",
        "1000000000000000", "123456789012345", "1234567890123456", "1.23456789012345e+20",
        "1.234567890123456e+20", "1e+100", "1e+05", "1e+005", "-2.5e-07", "1.5e+0", "5e-324",
        "1e-307", "1e-308", "2e-308", "9e+307", "1e+308", "2e+308", "1e-400", "1e+400",
        "2.2250738585072014e-308", "0.000123456789012345", "0.0001234567890123456", "1.",
        "-", "", "9.99999999999999e+307",
        // Digit runs that end at, just before and just after eight
        // characters, and the characters next to the digits.
        "12345678", "123456789", "1234567.8", "12345678.9", "-1234567.12345678",
        "0.12345678901234", "0.1234567", "12345678/", "1234567:", "1/", "1:", "1.2/", "1.23456789:",
        "12345678\xfa", "1234567\xff", "1.5e+1/", "1.5e+0:",
        // The notation told by the characters other than digits: none, one
        // point, or anything else.
        "0.0000123", "-0.0001", "0.1000", "0.000", "-00", "00.5", "-.5", "1..5", "1.5.5", "5-",
        "1-5", "5.-", "1.e+20", "1.5e+20.", "12345678901234.5", "-123456789012345.5", "0.5e-05",
    };
    // clang-format on
    for (const char* token : tokens)
        expect_copy_is_exact(token);
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 200000; ++i) {
        const int precision = 1 + static_cast<int>(rng() % 17);
        expect_copy_is_exact(printf_general(random_number(rng), precision));
    }
}

// Every "%.15g" text of a normal number whose exponent lies within the
// kept range is one: none is made again for nothing.
TEST(GeneralText, KnowsEveryFifteenDigitTextInRange)
{
    // Short texts of every length first: random numbers are mostly long.
    std::vector<double> numbers;
    for (int k = -20000; k <= 20000; ++k)
        numbers.insert(numbers.end(), {k * 1.0, k / 10.0, k / 1000.0, k * 1e-9});
    std::mt19937_64 rng(20261231);
    for (int i = 0; i < 200000; ++i)
        numbers.push_back(random_number(rng));
    for (const double number : numbers) {
        const int exponent =
            number == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(number))));
        if (!std::isnormal(number) || exponent < -306 || exponent > 306)
            continue;
        const std::string text = printf_general(number, 15);
        ASSERT_TRUE(is_general_text(text.data(), text.data() + text.size(), double_precision))
            << text;
    }
}

// Texts of every length up to the longest, made of number characters and
// their neighbours in random order, or a number text with one character
// changed: none is taken for its own text unless it is.
TEST(GeneralText, RefusesMangledTexts)
{
    std::mt19937_64 rng(20261231);
    const char characters[] = "0123456789.-+e/:E \x00\xb0\xb9\xff";
    for (int i = 0; i < 300000; ++i) {
        std::string token;
        if (rng() % 2 == 0) {
            token = printf_general(random_number(rng), 1 + static_cast<int>(rng() % 15));
            token[rng() % token.size()] = characters[rng() % (sizeof characters - 1)];
        } else {
            token.resize(1 + rng() % max_general_text_length);
            for (char& c : token)
                c = characters[rng() % (sizeof characters - 1)];
        }
        ASSERT_NO_FATAL_FAILURE(expect_copy_is_exact(token));
    }
}

std::uint64_t word_of(const char* eight)
{
    std::uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    return word;
}

// The scans that look at many characters at once, each against its
// fallback, which machines without the fast scan's vector instructions or
// byte order use.
struct scan_pair {
    const char* name;
    std::size_t shortest;
    std::size_t longest;
    std::uint64_t (*fast)(const char* first, const char* last);
    std::uint64_t (*fallback)(const char* first, const char* last);
};

const scan_pair scan_pairs[] = {
    {"classic_block_tokens starts", 64, 64,
     [](const char* first, const char*) { return text_scans::classic_block_tokens(first).starts; },
     [](const char* first, const char*) {
         return text_scans::classic_block_tokens_fallback(first).starts;
     }},
    {"classic_block_tokens ends", 64, 64,
     [](const char* first, const char*) { return text_scans::classic_block_tokens(first).ends; },
     [](const char* first, const char*) {
         return text_scans::classic_block_tokens_fallback(first).ends;
     }},
    {"missing_starts", 64, 64,
     [](const char* first, const char*) {
         return text_scans::missing_starts(first, text_scans::classic_block_tokens(first));
     },
     [](const char* first, const char*) { return text_scans::missing_starts_fallback(first); }},
    // The bit helpers, of the eight characters as a word, with a bit set
    // where a zero would have no answer.
    {"lowest_bit", 8, 8,
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::lowest_bit(word_of(first) | std::uint64_t(1) << 63);
     },
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::lowest_bit_fallback(word_of(first) | std::uint64_t(1) << 63);
     }},
    {"highest_bit", 8, 8,
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::highest_bit(word_of(first) | 1);
     },
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::highest_bit_fallback(word_of(first) | 1);
     }},
    {"bit_count_by_halves", 8, 8,
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::bit_count_by_halves(word_of(first));
     },
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::bit_count_fallback(word_of(first));
     }},
    {"bit_count", 8, 8,
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::bit_count(word_of(first));
     },
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::bit_count_fallback(word_of(first));
     }},
    {"leading_above_blank", 8, 8,
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::leading_above_blank(first);
     },
     [](const char* first, const char*) -> std::uint64_t {
         return text_scans::leading_above_blank_fallback(first);
     }},
    {"digit_bits_by_words", 0, max_general_text_length,
     [](const char* first, const char* last) -> std::uint64_t {
         return text_scans::digit_bits_by_words(first, last);
     },
     [](const char* first, const char* last) -> std::uint64_t {
         return text_scans::digit_bits_fallback(first, last);
     }},
    // Its room filled with digits, which the scan must leave out.
    {"digit_bits_with_room", 0, max_general_text_length,
     [](const char* first, const char* last) -> std::uint64_t {
         char room[max_general_text_length + text_scans::token_room];
         std::memset(room, '7', sizeof room);
         std::memcpy(room, first, static_cast<std::size_t>(last - first));
         return text_scans::digit_bits_with_room(room, room + (last - first));
     },
     [](const char* first, const char* last) -> std::uint64_t {
         return text_scans::digit_bits_fallback(first, last);
     }},
    {"digit_bits", 0, max_general_text_length,
     [](const char* first, const char* last) -> std::uint64_t {
         return text_scans::digit_bits(first, last);
     },
     [](const char* first, const char* last) -> std::uint64_t {
         return text_scans::digit_bits_fallback(first, last);
     }},
};

// The characters at the edges of the classes the scans tell: white space
// and its neighbours, the blank's, the digits', and the same with the high
// bit set.
const unsigned char edge_characters[] = {
    0x00, 0x08, '\t', '\n', '\v', '\f', '\r', 0x0e, 0x1f, ' ',  '!',  '/',  '0',
    '5',  '9',  ':',  'a',  0x7f, 0x80, 0x89, 0x8d, 0xa0, 0xa1, 0xb0, 0xb9, 0xff,
};

// Both scans over a copy of text just its size, so that the address
// sanitizer catches a read past its end.
void expect_scans_agree(const scan_pair& scan, const std::string& text)
{
    const std::unique_ptr<char[]> copy(new char[text.size()]);
    std::memcpy(copy.get(), text.data(), text.size());
    const char* const first = copy.get();
    const char* const last = first + text.size();
    ASSERT_EQ(scan.fast(first, last), scan.fallback(first, last))
        << scan.name << " of " << testing::PrintToString(text);
}

TEST(TextScans, FastAndFallbackAgreeOnEveryCharacterAtEveryPlace)
{
    for (const scan_pair& scan : scan_pairs)
        for (std::size_t length = scan.shortest; length <= scan.longest; ++length)
            for (const unsigned char filler : edge_characters)
                for (std::size_t k = 0; k < length; ++k)
                    for (int c = 0; c < 256; ++c) {
                        std::string text(length, static_cast<char>(filler));
                        text[k] = static_cast<char>(c);
                        ASSERT_NO_FATAL_FAILURE(expect_scans_agree(scan, text));
                    }
}

// Mostly edge characters, so that runs and their ends fall everywhere.
TEST(TextScans, FastAndFallbackAgreeOnRandomTexts)
{
    std::mt19937_64 rng(20261221);
    for (const scan_pair& scan : scan_pairs)
        for (int i = 0; i < 100000; ++i) {
            std::string text(scan.shortest + rng() % (scan.longest - scan.shortest + 1), '\0');
            for (char& c : text)
                c = static_cast<char>(rng() % 4 == 0
                                          ? rng() % 256
                                          : edge_characters[rng() % std::size(edge_characters)]);
            ASSERT_NO_FATAL_FAILURE(expect_scans_agree(scan, text));
        }
}

// A stream buffer over a text that hands it out in get areas of random
// sizes, so that tokens are cut at every place; with chunk 0 it has no get
// area at all and hands out one character at a time.  Each get area is a
// copy just its size, so that the address sanitizer catches a read past it.
class chunked_buffer : public std::streambuf {
public:
    chunked_buffer(std::string text, unsigned seed, int largest_chunk)
        : _text(std::move(text)),
          _rng(seed),
          _largest_chunk(largest_chunk)
    {}

protected:
    int_type underflow() override
    {
        if (_largest_chunk == 0)
            return _next < _text.size() ? traits_type::to_int_type(_text[_next])
                                        : traits_type::eof();
        if (gptr() != egptr())
            return traits_type::to_int_type(*gptr());
        if (gptr() != nullptr)
            _next = _chunk_start + static_cast<std::size_t>(gptr() - eback());
        if (_next >= _text.size())
            return traits_type::eof();
        const std::size_t size =
            std::min<std::size_t>(1 + _rng() % _largest_chunk, _text.size() - _next);
        _chunk.reset(new char[size]);
        std::memcpy(_chunk.get(), _text.data() + _next, size);
        _chunk_start = _next;
        setg(_chunk.get(), _chunk.get(), _chunk.get() + size);
        return traits_type::to_int_type(*gptr());
    }
    int_type uflow() override
    {
        if (_largest_chunk != 0)
            return std::streambuf::uflow();
        return _next < _text.size() ? traits_type::to_int_type(_text[_next++]) : traits_type::eof();
    }

private:
    std::string _text;
    std::size_t _next = 0;
    std::unique_ptr<char[]> _chunk;
    std::size_t _chunk_start = 0;
    std::mt19937 _rng;
    int _largest_chunk;
};

// The value a slot must hold after a token, as the reference defines it.
struct slot_state {
    bool valid;
    bool is_double;
    std::uint64_t bits;
    bool operator==(const slot_state& o) const
    {
        return valid == o.valid && is_double == o.is_double && (!is_double || bits == o.bits);
    }
};

slot_state state_of(const qbd_sensor_value& value)
{
    return {value.is_valid(), value.is_double(),
            value.is_double() ? bits_of(value.get_double()) : 0};
}

// The reference row: tokens by extraction of strings, "NaN" missing, every
// other token converted by the formatted scan; the line as "%.15g".
struct reference_row {
    std::vector<slot_state> slots;
    bool read(std::istream& ins)
    {
        for (slot_state& slot : slots) {
            std::string token;
            ins >> token;
            slot.valid = false;
            if (token == "NaN")
                continue;
            double number;
            if (kel_string::scan_to_double(token, number)) {
                slot.bits = bits_of(std::numeric_limits<double>::infinity());
                continue;
            }
            slot = {true, true, bits_of(number)};
        }
        return !(ins.eof() || ins.fail());
    }
    std::string line() const
    {
        std::string text;
        for (const slot_state& slot : slots)
            text += (slot.valid ? printf_general(double_of(slot.bits), 15) : "NaN") + " ";
        return text + "\n";
    }
};

std::string header_text(int columns)
{
    std::string names, units, widths;
    for (int i = 0; i < columns; ++i) {
        names += "c" + std::to_string(i) + " ";
        units += "u ";
        widths += "8 ";
    }
    return "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\nencoding_ver: 2\n"
           "num_ascii_tags: 12\nall_sensors: 1\nfilename: f\nthe8x3_filename: f\n"
           "filename_extension: qbd\nfilename_label: f\nmission_name: m\nfileopen_time: t\n"
           "sensors_per_cycle: " +
           std::to_string(columns) + "\nnum_label_lines: 3\n" + names + "\n" + units + "\n" +
           widths + "\n";
}

// clang-format off
const char* const awkward_tokens[] = {
    "NaN", "nan", "NAN", "-NaN", "NaNa", "NaN.", "inf", "-inf", "Infinity", "0x1.8p3", "0x",
    "+5", "-0", "0", "00012", "1.500", "12.5x", "1,5", "1e", "1e400", "-1e400", "1e-400",
    "4.9e-324", "5e-324", "2.2250738585072011e-308", "123456789012345", "1234567890123456",
    "12345678901234567", "0.30000000000000004", "3.14159265358979", "1e+15", "1e15", "1e-05",
    "0.0001", "100", "-2.5e-07", ".5", "5.", "\xff\xfe", "N", "Na", "NaNNaN", "\x01\x1f" "5",
    "1234567\x0e" "89", "\xa0" "1", "-1.5\x08",
};
// clang-format on

// White space of all six kinds, mostly single blanks and line feeds.
std::string random_space(std::mt19937_64& rng)
{
    static const char spaces[] = " \t\n\v\f\r";
    std::string text(1, rng() % 4 == 0 ? spaces[rng() % 6] : " \n"[rng() % 2]);
    if (rng() % 8 == 0)
        text += spaces[rng() % 6];
    return text;
}

std::string random_token(std::mt19937_64& rng)
{
    switch (rng() % 6) {
    case 0:
    case 1:
        return "NaN";
    case 2:
        return awkward_tokens[rng() % (sizeof awkward_tokens / sizeof *awkward_tokens)];
    default:
        return printf_general(random_number(rng), 1 + static_cast<int>(rng() % 17));
    }
}

std::string random_rows_text(std::mt19937_64& rng, int tokens)
{
    std::string text = rng() % 2 == 0 ? "" : random_space(rng);
    for (int i = 0; i < tokens; ++i)
        text += random_token(rng) + (i + 1 < tokens || rng() % 3 != 0 ? random_space(rng) : "");
    return text;
}

std::string rest_of(std::istream& ins)
{
    ins.clear();
    return std::string(std::istreambuf_iterator<char>(ins), std::istreambuf_iterator<char>());
}

// Reads the same rows through the row and through the reference, from a
// buffer cutting the text at random places, and compares every slot, every
// result, the stream's state, the written lines and what is left unread.
void expect_rows_as_reference(const std::string& rows, int columns, unsigned seed, int chunk,
                              int rows_to_read)
{
    std::istringstream header(header_text(columns));
    const qbd_asc_header hdr(header);
    qbd_sensor_value_collection row(hdr);
    reference_row reference{std::vector<slot_state>(columns, slot_state{false, false, 0})};
    chunked_buffer buffer(rows, seed, chunk);
    std::istream fast_in(&buffer);
    std::istringstream reference_in(rows);
    for (int r = 0; r < rows_to_read; ++r) {
        const bool fast_more = row.read_asc(fast_in);
        const bool reference_more = reference.read(reference_in);
        ASSERT_EQ(fast_more, reference_more) << "row " << r << " of: " << rows;
        ASSERT_EQ(fast_in.rdstate(), reference_in.rdstate()) << "row " << r << " of: " << rows;
        for (int i = 0; i < columns; ++i)
            ASSERT_TRUE(state_of(row[i]) == reference.slots[i])
                << "row " << r << " slot " << i << " of: " << rows;
        std::ostringstream fast_line;
        row.write_asc(hdr, fast_line);
        ASSERT_EQ(fast_line.str(), reference.line()) << "row " << r << " of: " << rows;
        if (!fast_more)
            break;
    }
    ASSERT_EQ(rest_of(fast_in), rest_of(reference_in)) << "of: " << rows;
}

TEST(RowFastPath, ReadsAndWritesAsTheReferenceOnAwkwardTokens)
{
    std::string all;
    for (const char* token : awkward_tokens)
        all += std::string(token) + " ";
    const int count = sizeof awkward_tokens / sizeof *awkward_tokens;
    for (int chunk : {0, 1, 2, 3, 5, 4096})
        for (unsigned seed = 0; seed < 8; ++seed) {
            expect_rows_as_reference(all, count, seed, chunk, 2);
            expect_rows_as_reference(all, 7, seed, chunk, count);
            // No final white space: the last row is cut by the end of input.
            expect_rows_as_reference(all.substr(0, all.size() - 1), count, seed, chunk, 2);
        }
}

TEST(RowFastPath, ReadsAndWritesAsTheReferenceOnRandomRows)
{
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 4000; ++i) {
        const int columns = 1 + static_cast<int>(rng() % 12);
        const int tokens = static_cast<int>(rng() % (4 * columns + 2));
        const std::string rows = random_rows_text(rng, tokens);
        const int chunk = static_cast<int>(rng() % 4) == 0 ? 0 : 1 + static_cast<int>(rng() % 40);
        expect_rows_as_reference(rows, columns, static_cast<unsigned>(rng()), chunk,
                                 1 + static_cast<int>(rng() % 6));
    }
}

// Buffers of a block of 64 characters and more are searched a block at a
// time: tokens of every length up to and past a block, at every place
// against the blocks and the buffer's end.
TEST(RowFastPath, ReadsAndWritesAsTheReferenceThroughLargeBuffers)
{
    std::mt19937_64 rng(20261231);
    for (int i = 0; i < 3000; ++i) {
        const int columns = 1 + static_cast<int>(rng() % 150);
        std::string rows = rng() % 2 == 0 ? "" : random_space(rng);
        const int tokens = static_cast<int>(rng() % (3 * columns + 2));
        for (int t = 0; t < tokens; ++t) {
            rows += rng() % 16 == 0 ? std::string(1 + rng() % 140, "0123456789"[rng() % 10])
                                    : random_token(rng);
            rows += t + 1 < tokens || rng() % 3 != 0 ? random_space(rng) : "";
        }
        const int chunks[] = {60 + static_cast<int>(rng() % 300), 4096, 1 << 20};
        expect_rows_as_reference(rows, columns, static_cast<unsigned>(rng()),
                                 chunks[rng() % std::size(chunks)],
                                 1 + static_cast<int>(rng() % 4));
    }
}

// Tokens of lengths about a block's at every place against the blocks,
// after white space alone or after tokens ending at every place: the block
// search finds where the tokens of a whole block start and end at once.
TEST(RowFastPath, ReadsTokensAtEveryPlaceAgainstTheBlocks)
{
    for (int lead = 0; lead <= 130; ++lead)
        for (int length : {1, 2, 3, 4, 62, 63, 64, 65, 127, 128, 129})
            for (const std::string& before : {std::string(lead, ' '), std::string(lead, '9')}) {
                std::string leading = before;
                for (std::size_t k = 1; before[0] == '9' && k < leading.size(); k += 2)
                    leading[k] = ' ';
                const std::string rows =
                    leading + " " + std::string(length, '7') + " NaN 1.5\n2 NaN  3 \n";
                ASSERT_NO_FATAL_FAILURE(expect_rows_as_reference(rows, 3, 1, 4096, 200));
            }
}

// Every character between the tokens, so that the block search's white
// space is the stream's to the last character.
TEST(RowFastPath, TellsWhiteSpaceAsTheStreamDoesForEveryCharacter)
{
    for (int c = 0; c < 256; ++c) {
        const std::string between(1, static_cast<char>(c));
        std::string rows;
        for (int t = 0; t < 40; ++t)
            rows += (t % 3 == 0 ? "NaN" : std::to_string(t * 7)) + between;
        for (int chunk : {0, 4096})
            ASSERT_NO_FATAL_FAILURE(expect_rows_as_reference(rows, 9, 1, chunk, 5))
                << "character " << c;
    }
}

// The C locale's classes with the comma white space as well.
class comma_space_classes : public std::ctype<char> {
public:
    comma_space_classes() : std::ctype<char>(table()) {}

private:
    static const mask* table()
    {
        static std::vector<mask> classes(classic_table(), classic_table() + table_size);
        classes[static_cast<unsigned char>(',')] |= space;
        return classes.data();
    }
};

// A row tells white space by the classes of the locale its stream has when
// the row is read: the stream's locale changed between rows, or another
// stream read by the same row.
TEST(RowFastPath, ReadsEachRowWithTheClassesOfItsStreamsLocale)
{
    std::istringstream header(header_text(2));
    const qbd_asc_header hdr(header);
    qbd_sensor_value_collection row(hdr);
    const std::locale comma_space(std::locale::classic(), new comma_space_classes);
    std::istringstream in("1,2 3 4,5 6 7,8 9 ");
    std::istringstream other("10,11 12 ");
    other.imbue(comma_space);
    struct {
        std::istream& ins;
        const std::locale* imbued;
        const char* line;
    } const reads[] = {
        {in, nullptr, "NaN 3 \n"},
        {in, &comma_space, "4 5 \n"},
        {other, nullptr, "10 11 \n"},
        {in, nullptr, "6 7 \n"},
        {in, &std::locale::classic(), "NaN 9 \n"},
        {other, nullptr, "12 NaN \n"},
    };
    for (const auto& read : reads) {
        if (read.imbued != nullptr)
            read.ins.imbue(*read.imbued);
        row.read_asc(read.ins);
        std::ostringstream line;
        row.write_asc(hdr, line);
        EXPECT_EQ(line.str(), read.line);
    }
}

// A row read converting only some columns holds in them what a row read
// whole holds, leaves the others invalid and reads the stream alike.  Rows
// as wide as the blocks the reader searches and wider, a few columns
// chosen or many, read from buffers cutting the text at random places: the
// reader counts the tokens of a block without a chosen column.
TEST(RowFastPath, ReadingChosenColumnsConvertsThoseAlike)
{
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 3000; ++i) {
        const int columns = 1 + static_cast<int>(rng() % (i % 2 == 0 ? 10 : 150));
        const std::string rows = random_rows_text(rng, static_cast<int>(rng() % (3 * columns + 2)));
        std::vector<bool> used(columns);
        const int one_in = 1 + static_cast<int>(rng() % 40);
        for (int c = 0; c < columns; ++c)
            used[c] = rng() % one_in == 0;
        std::istringstream header(header_text(columns));
        const qbd_asc_header hdr(header);
        qbd_sensor_value_collection whole(hdr);
        qbd_sensor_value_collection chosen(hdr);
        std::istringstream whole_in(rows);
        const int chunks[] = {0, 1 + static_cast<int>(rng() % 300), 1 << 20};
        chunked_buffer buffer(rows, static_cast<unsigned>(rng()), chunks[rng() % 3]);
        std::istream chosen_in(&buffer);
        for (bool more = true; more;) {
            more = whole.read_asc(whole_in);
            ASSERT_EQ(chosen.read_asc(chosen_in, chosen.columns_chosen(used)), more) << rows;
            ASSERT_EQ(chosen_in.rdstate(), whole_in.rdstate()) << rows;
            for (int c = 0; c < columns; ++c) {
                if (used[c])
                    ASSERT_TRUE(state_of(chosen[c]) == state_of(whole[c])) << rows;
                else
                    ASSERT_FALSE(chosen[c].is_valid()) << rows;
            }
        }
        ASSERT_EQ(rest_of(chosen_in), rest_of(whole_in)) << rows;
    }
}

// Reads one row from text and writes it both ways: the writer's own text
// and, through a stream set to flush after every insertion, the stream's
// formatting of the same row.
void expect_written_as_the_stream_formats(const qbd_asc_header& hdr,
                                          qbd_sensor_value_collection& row, const std::string& text)
{
    std::istringstream in(text);
    row.read_asc(in);
    std::ostringstream fast;
    std::ostringstream stream;
    stream << std::unitbuf;
    row.write_asc(hdr, fast);
    row.write_asc(hdr, stream);
    ASSERT_EQ(fast.str(), stream.str());
}

// The writer's own text against the stream's formatting of random rows.
TEST(RowFastPath, WritesAsTheStreamFormats)
{
    std::mt19937_64 rng(20261221);
    const int columns = 50;
    std::istringstream header(header_text(columns));
    const qbd_asc_header hdr(header);
    qbd_sensor_value_collection row(hdr);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NO_FATAL_FAILURE(
            expect_written_as_the_stream_formats(hdr, row, random_rows_text(rng, columns) + "\n"));
    }
}

// A value whose type is set after its number was kept as its text is
// written as a value of that type.
TEST(RowFastPath, WritesARetypedValueAsTheStreamFormats)
{
    std::istringstream header(header_text(4));
    const qbd_asc_header hdr(header);
    qbd_sensor_value_collection row(hdr);
    for (const qbd_sensor_value_type type : {isa_int, isa_float, isa_double}) {
        std::istringstream in("1.5 2.25 NaN 4 \n");
        row.read_asc(in);
        row[0].validate(type);
        row[2].validate(type);
        std::ostringstream fast;
        std::ostringstream stream;
        stream << std::unitbuf;
        row.write_asc(hdr, fast);
        row.write_asc(hdr, stream);
        EXPECT_EQ(fast.str(), stream.str()) << "type " << type;
    }
}

// Runs of missing values of every length near the size the writer copies
// them in, and runs longer than its block, at every place in the block.
TEST(RowFastPath, WritesRunsOfMissingValuesAsTheStreamFormats)
{
    std::mt19937_64 rng(20261221);
    const int columns = 3000;
    std::istringstream header(header_text(columns));
    const qbd_asc_header hdr(header);
    qbd_sensor_value_collection row(hdr);
    const int run_lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 2100, columns};
    for (int i = 0; i < 300; ++i) {
        std::string text;
        for (int tokens = 0; tokens < columns;) {
            const int run = rng() % 4 == 0 ? static_cast<int>(rng() % 200)
                                           : run_lengths[rng() % std::size(run_lengths)];
            for (int k = 0; k < run && tokens < columns; ++k, ++tokens)
                text += "NaN ";
            if (tokens < columns) {
                text += printf_general(random_number(rng), 1 + static_cast<int>(rng() % 17)) + " ";
                ++tokens;
            }
        }
        ASSERT_NO_FATAL_FAILURE(expect_written_as_the_stream_formats(hdr, row, text + "\n"));
    }
}

// A token longer than the longest kept word converts to no number, however
// it is cut, and the reading goes on after it.
TEST(RowFastPath, TooLongATokenIsNoNumber)
{
    const std::string long_digits(kel_string::max_word_length + 1, '1');
    const std::string exact_digits(kel_string::max_word_length, '0');
    for (int chunk : {0, 7, 70000}) {
        chunked_buffer buffer(long_digits + " 5 " + exact_digits + " NaN \n", 1, chunk);
        std::istream in(&buffer);
        std::istringstream header(header_text(4));
        const qbd_asc_header hdr(header);
        qbd_sensor_value_collection row(hdr);
        ASSERT_TRUE(row.read_asc(in));
        EXPECT_FALSE(row[0].is_valid());
        EXPECT_EQ(row.lookup_as_double(hdr.sensor_list, "c1"), 5);
        EXPECT_TRUE(row[2].is_valid());
        EXPECT_EQ(row.lookup_as_double(hdr.sensor_list, "c2"), 0);
        std::ostringstream out;
        row.write_asc(hdr, out);
        EXPECT_EQ(out.str(), "NaN 5 0 NaN \n");
        row[0].read_asc_double(std::string("7"));
        std::istringstream again(long_digits + " ");
        row[0].read_asc_double(again);
        EXPECT_FALSE(row[0].is_valid());
        EXPECT_EQ(row.lookup_as_double(hdr.sensor_list, "c0"),
                  std::numeric_limits<double>::infinity());
    }
}

}  // namespace
