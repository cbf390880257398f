#include "qbd_support.h"

#include "kel_string.h"
#include "qbd_error.h"
#include "word_reader.h"

#include <cctype>
#include <limits>
#include <sstream>

namespace quendle_binary_data {

namespace {

// Eight digits of four bits fill the 32-bit target exactly.
const int hex_digits = 8;

// The text of a decimal number as the stream's extraction takes it: an
// optional sign and all the digits that follow, however many.  Its leading
// zeros carry no value: once the text would grow beyond the bound they are
// dropped from it, and only a number longer without them is too long.
// Without a digit the stream is left failed, as the extraction would leave
// it, and the result is no_word.
word_read_result read_number_text(std::istream& ins, std::string& text)
{
    text.clear();
    if ((ins >> std::ws).peek() == '+' || ins.peek() == '-')
        text += static_cast<char>(ins.get());
    bool dropped_zeros = false;
    while (std::isdigit(ins.peek())) {
        if (text.size() == kel_string::max_word_length) {
            if (!drop_leading_zeros(text))
                return word_read_result::too_long;
            dropped_zeros = true;
        }
        text += static_cast<char>(ins.get());
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.back()))) {
        ins.setstate(std::ios::failbit);
        return word_read_result::no_word;
    }
    // Zeros read since the last drop are leading zeros too.
    if (dropped_zeros)
        drop_leading_zeros(text);
    return word_read_result::word;
}

// Stores the number only when it converts: the stream's own extraction would
// overwrite the target with 0 or a limit on failure.  A number that does not
// fit the target is refused at its own key.
template <typename Number>
void read_number(std::istream& ins, const std::string& key, Number& value)
{
    std::string text;
    const word_read_result result = read_number_text(ins, text);
    if (result == word_read_result::no_word)
        return;
    std::istringstream number(text);
    Number read_value;
    if (result == word_read_result::word && number >> read_value) {
        value = read_value;
        return;
    }
    std::ostringstream msg;
    msg << "Wrong value for " << key << ", exp=" << +std::numeric_limits<Number>::min() << " to "
        << +std::numeric_limits<Number>::max()
        << ", got=" << (result == word_read_result::too_long ? cut_short(text) : text);
    throw qbd_error(msg);
}

// A string key goes out with its length, so a null byte in it is written too.
template <typename Key, typename Value>
void write_line(const Key& key, const Value& value, std::ostream& outs)
{
    outs << key << ' ' << value << std::endl;
}

}  // namespace

void qbd_support::parse_key(std::istream& ins, const std::string& expected_key)
{
    qbd_errors_only([&] {
        std::string word;
        const bool too_long = read_word(ins, word) == word_read_result::too_long;
        // The whole word must match, including upper and lower case.
        if (too_long || word != expected_key) {
            std::ostringstream msg;
            msg << "Wrong ascii field" << expect_str() << expected_key << got_str()
                << (too_long ? cut_short(word) : word);
            throw qbd_error(msg);
        }
    });
}

void qbd_support::parse_header_line(std::istream& ins, const std::string& expected_key,
                                    std::string& value)
{
    qbd_errors_only([&] {
        parse_key(ins, expected_key);
        read_word(ins, value, expected_key);
    });
}

void qbd_support::parse_header_line(std::istream& ins, const std::string& expected_key, int& value)
{
    qbd_errors_only([&] {
        parse_key(ins, expected_key);
        read_number(ins, expected_key, value);
    });
}

void qbd_support::parse_header_line(std::istream& ins, const std::string& expected_key, long& value)
{
    qbd_errors_only([&] {
        parse_key(ins, expected_key);
        read_number(ins, expected_key, value);
    });
}

void qbd_support::parse_header_line(std::istream& ins, const std::string& expected_key,
                                    std::uint32_t& value)
{
    qbd_errors_only([&] {
        parse_key(ins, expected_key);
        read_number(ins, expected_key, value);
    });
}

void qbd_support::parse_header_line(std::istream& ins, const std::string& expected_key, bool& value)
{
    qbd_errors_only([&] {
        parse_key(ins, expected_key);
        // The zero character matches none of the accepted letters, so a read that fails falls
        // through to the throw. One character is taken: "true" sets the value and leaves "rue" for
        // the next key check to meet.
        char c = '\0';
        // At the end of input no character was read: the value shown is empty.
        const std::string got = (ins >> c) ? std::string(1, c) : std::string();
        if (c == '1' || c == 'T' || c == 't')
            value = true;
        else if (c == '0' || c == 'F' || c == 'f')
            value = false;
        else
            throw qbd_error("Wrong value for boolean field", expect_str(), "T t 1 F f 0", got_str(),
                            got.c_str());
    });
}

void qbd_support::parse_header_line_hex(std::istream& ins, const std::string& expected_key,
                                        std::uint32_t& value)
{
    qbd_errors_only([&] {
        std::string word;
        parse_header_line(ins, expected_key, word);
        // With the length fixed at eight, the shifts below cannot push a digit out of the 32 bits.
        if (word.size() != hex_digits) {
            std::ostringstream msg;
            msg << "Wrong number of digits in " << expected_key << ' ' << word << ", expecting "
                << hex_digits;
            throw qbd_error(msg);
        }
        // From here the target itself is built up, so a bad digit throws with a partial number in
        // it. For "0000001F" the value is 1 after seven digits; the last one shifts it to 16 and
        // adds 15, giving 31.
        value = 0;
        for (char digit : word) {
            value <<= 4;
            // Lower case lets one range cover both spellings; the cast is needed because tolower
            // is undefined for negative character values.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                std::ostringstream msg;
                msg << "Non hex digits in " << expected_key << ' ' << word << ", expecting "
                    << hex_digits;
                throw qbd_error(msg);
            }
            if (c >= 'a' && c <= 'f')
                value += static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= '0' && c <= '9')
                value += static_cast<std::uint32_t>(c - '0');
            else
                throw qbd_error("Software error in parse_header_line_hex() ", expected_key.c_str(),
                                " ", word.c_str());
        }
    });
}

void qbd_support::eat_a_header_line(std::istream& ins)
{
    qbd_errors_only([&] {
        const char* const what = "an unchecked header line";
        std::string word;
        // The value is read only if the key was, and overwrites it in word.
        if (read_word(ins, word, what))
            read_word(ins, word, what);
    });
}

bool qbd_support::read_cycle_tag(std::istream& ins, unsigned char expected_tag)
{
    return qbd_errors_only([&] {
        // get() skips no white space, since a byte equal to a blank is data here. The result is
        // kept as int_type so that a byte 0xFF, which is 255, is not taken for the end of file. A
        // stream that had already failed gives the end value too and counts as ended.
        const std::istream::int_type byte = ins.get();
        // Tested before expected_tag, so 'X' cannot serve as a cycle's own tag.
        if (byte == 'X' || byte == std::istream::traits_type::eof())
            return true;
        if (byte == expected_tag)
            return false;
        std::ostringstream msg;
        msg << "bad binary cycle tag" << expect_str() << static_cast<char>(expected_tag)
            << got_str() << "0x" << std::hex << byte;
        throw qbd_error(msg);
    });
}

void qbd_support::write_key_value(const std::string& key, const std::string& value,
                                  std::ostream& outs) const
{
    write_line(key, value, outs);
}

void qbd_support::write_key_value(const char* key, const std::string& value,
                                  std::ostream& outs) const
{
    write_line(key, value, outs);
}

void qbd_support::write_key_value(const char* key, int value, std::ostream& outs) const
{
    write_line(key, value, outs);
}

void qbd_support::write_key_value(const char* key, const char* value, std::ostream& outs) const
{
    write_line(key, value, outs);
}

}  // namespace quendle_binary_data
