/*
 * Holds one value of a row as an int, a float or a double, and fills it from binary bytes or from
 * an ASCII token. Binary values are assembled with the first byte most significant, then passed to
 * the swab step. An ASCII number already written the way rows write doubles is kept as its text
 * and converted only when its number is asked for; other number tokens are converted at once. The
 * figure_swab overloads read a header's check values with the same binary readers and throw on a
 * difference.
 */
#include "qbd_sensor_value.h"

#include "kel_string.h"
#include "qbd_error.h"
#include "qbd_text_scans.h"
#include "qbd_token_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace quendle_binary_data {

namespace {

const int byte_bits = 8;
const int missing_byte = 0xFF;

// One raw byte; a byte past the end of input reads as 0xFF.
int read_byte(std::istream& ins)
{
    // The 0xFF stands in for data only until the caller looks at the stream: read_sensor_value
    // tests eof after reading and drops the value.
    const int c = ins.get();
    return c == std::istream::traits_type::eof() ? missing_byte : c;
}

// Reads bytes_to_read bytes into a word of word_bytes bytes, the first byte
// read the most significant; bytes beyond the word are read and dropped, and
// the word's low bytes stay zero when fewer are read.
std::uint64_t read_word(std::istream& ins, int bytes_to_read, int word_bytes)
{
    // With 2 bytes 12 34 and a 4-byte word the result is 0x12340000. With 6 bytes and a 4-byte
    // word the first four form the word, and the last two are taken from the stream so that it
    // stands behind the value.
    std::uint64_t word = 0;
    for (int i = 0; i < std::max(bytes_to_read, word_bytes); ++i) {
        const std::uint64_t byte = i < bytes_to_read ? read_byte(ins) : 0;
        if (i < word_bytes)
            word = (word << byte_bits) | byte;
    }
    return word;
}

// Copies the length characters at from (1 to 32) to to in two pieces of a
// fixed size that overlap where the text is shorter than twice theirs: a
// copy of a length known only now would be a call.
void copy_short_text(const char* from, std::size_t length, char* to)
{
    // The argument serves only as a buffer whose type fixes the copy size. A length of 22 copies
    // characters 0 to 15 and then 6 to 21; a length of 5 copies 0 to 3 and then 1 to 4.
    const auto pieces = [from, length, to](auto piece) {
        constexpr std::size_t size = sizeof piece;
        std::memcpy(&piece, from, size);
        std::memcpy(to, &piece, size);
        std::memcpy(&piece, from + length - size, size);
        std::memcpy(to + length - size, &piece, size);
    };
    if (length >= 16)
        pieces(std::array<char, 16>());
    else if (length >= 8)
        pieces(std::uint64_t());
    else if (length >= 4)
        pieces(std::uint32_t());
    else {
        // Covers lengths 1 to 3 without a further branch: 3 writes places 0, 1 and 2, 2 writes 0,
        // 1 and 1, and 1 writes place 0 three times. A length of 0 would index before the text.
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

template <typename T>
[[noreturn]] void throw_mismatch(const char* what, const char* exp, T known, const char* got,
                                 T value)
{
    std::ostringstream msg;
    msg << what << exp << known << got << value;
    throw qbd_error(msg);
}

}  // namespace

qbd_sensor_value::qbd_sensor_value()
    : __is_valid(false),
      _data_type(has_not_been_set),
      _text_length(0),
      _number_pending(false),
      _text()
{
    _data.dvalue = 0;
}

int qbd_sensor_value::get_int() const
{
    return qbd_errors_only([&] {
        if (!is_int())
            throw qbd_error("qbd_sensor_value::get_int() Value is NOT integer");
        return _data.ivalue;
    });
}

float qbd_sensor_value::get_float() const
{
    return qbd_errors_only([&] {
        if (!is_float())
            throw qbd_error("qbd_sensor_value::get_float() Value is NOT float");
        return _data.fvalue;
    });
}

double qbd_sensor_value::get_double() const
{
    return qbd_errors_only([&] {
        if (!is_double())
            throw qbd_error("qbd_sensor_value::get_double() Value is NOT double");
        // Goes through stored_double because the number may so far exist only as text, with dvalue
        // out of date.
        return stored_double();
    });
}

double qbd_sensor_value::read_asc_double(const std::string& str)
{
    return read_asc_double(str.data(), str.data() + str.size());
}

double qbd_sensor_value::read_asc_double(const char* first, const char* last)
{
    store_asc_token(first, last);
    // A token that leaves the slot without a valid value is reported as positive infinity, so
    // callers need not expect an exception for it.
    return is_valid() ? stored_double() : std::numeric_limits<double>::infinity();
}

// Inlined in both callers, as it runs for every number of a row.
[[gnu::always_inline]] inline void qbd_sensor_value::store_number(const char* first,
                                                                  const char* last,
                                                                  bool is_own_text, bool with_room)
{
    // "0.1" is its own text and is kept; "1.50" or "1e3" is not, as rows would write 1.5 and 1000,
    // so it is converted right away.
    const std::size_t length = static_cast<std::size_t>(last - first);
    static_assert(max_general_text_length <= 32, "copy_short_text copies the text");
    static_assert(sizeof _text <= text_scans::token_room, "the room holds a kept text's copy");
    if (is_own_text) {
        _text_length = static_cast<std::uint8_t>(length);
        // With room, sizeof _text bytes are copied whatever the length, so the bytes behind the
        // token must be readable too; otherwise exactly the token's characters are read.
        if (with_room)
            std::memcpy(_text, first, sizeof _text);
        else
            copy_short_text(first, length, _text);
        // dvalue is not written here, so until the flag is cleared the number must be taken
        // through stored_double.
        _number_pending = true;
        _data_type = isa_double;
        validate();
        return;
    }
    // Drops a text kept from an earlier token; with the flag still set, stored_double would return
    // that old number instead of dvalue.
    _text_length = 0;
    _number_pending = false;
    // On failure the conversion leaves positive infinity in dvalue.
    if (!kel_string::to_double(first, last, _data.dvalue))
        validate(isa_double);
}

void qbd_sensor_value::store_number_token(const char* first, const char* last)
{
    // Nothing behind last is read, so the token may end right at the end of its memory.
    store_number(first, last, is_general_text(first, last, double_precision), false);
}

void qbd_sensor_value::store_read_number_token(const char* first, const char* last)
{
    // For tokens in a buffer with token_room readable characters from first on, which both the
    // scan and the fixed-size copy may rely on.
    store_number(first, last, text_scans::is_general_text_with_room(first, last, double_precision),
                 true);
}

// A kept text always converts, to the number the scan gives for it.
double qbd_sensor_value::stored_double() const
{
    if (!_number_pending)
        return _data.dvalue;
    // The result is not stored, as the method is const: each call converts again until
    // make_pending_number has run.
    double number;
    kel_string::to_double(_text, _text + _text_length, number);
    return number;
}

// Makes the number of a kept text, before the slot's type can change.
void qbd_sensor_value::make_pending_number()
{
    if (_number_pending) {
        // The number is stored before the flag is cleared, because stored_double needs the flag to
        // know that it must convert the text.
        _data.dvalue = stored_double();
        _number_pending = false;
    }
}

double qbd_sensor_value::read_asc_double(std::istream& ins)
{
    // Declared before the reader that is given it, so it outlives the reader and the token view
    // used below.
    std::string long_token;
    qbd_token_reader tokens(long_token);
    const std::string_view token = tokens.read(ins, std::use_facet<std::ctype<char>>(ins.getloc()));
    return read_asc_double(token.data(), token.data() + token.size());
}

bool qbd_sensor_value::read_sensor_value(std::istream& ins, const qbd_sensor_info& info,
                                         const qbd_swab& swab_info)
{
    return qbd_errors_only([&] {
        reset();
        // Without these two lines a slot that held an ASCII number before would still answer
        // get_double from its old text.
        _text_length = 0;
        _number_pending = false;
        switch (info.orig_bytes_of_storage) {
        case 1:
            // A single byte has no byte order, so this is the one width without a swab step.
            _data.ivalue = read_binary_int(ins, 1);
            validate(isa_int);
            break;
        case 2:
            _data.ivalue = read_binary_int(ins, 2);
            validate(isa_int);
            swab_int(swab_info);
            break;
        case 4:
            _data.fvalue = read_binary_float(ins, 4);
            validate(isa_float);
            swab_float(swab_info);
            break;
        case 8:
            _data.dvalue = read_binary_double(ins, 8);
            validate(isa_double);
            swab_double(swab_info);
            break;
        // The width comes unchecked from the sensor line, so a bad one is first noticed here,
        // before any byte of the value is read.
        default: {
            std::ostringstream msg;
            msg << "Sensor: " << info.name
                << ", unknown bytes of storage=" << info.orig_bytes_of_storage;
            throw qbd_error(msg);
        }
        }
        // A value cut short by the end of the file is no value.
        if (ins.eof())
            reset();
        // The stream reports eof only once a read finds no byte. A 4-byte value ending exactly at
        // the end of the file is therefore kept, while one with 3 bytes left is dropped.
        return is_valid();
    });
}

int qbd_sensor_value::read_binary_int(std::istream& ins, int bytes_to_read)
{
    return qbd_errors_only([&] {
        std::uint32_t bits = 0;
        for (int i = 0; i < bytes_to_read; ++i)
            bits = (bits << byte_bits) | static_cast<std::uint32_t>(read_byte(ins));
        // The casts through the narrow signed types extend the sign: the byte FE gives -2, the
        // bytes FF FE also give -2, and 12 34 gives 4660.
        if (bytes_to_read == 1)
            return static_cast<int>(static_cast<std::int8_t>(bits & 0xFF));
        if (bytes_to_read == 2)
            return static_cast<int>(static_cast<std::int16_t>(bits & 0xFFFF));
        // Any other count is rejected only after that many bytes have been taken from the stream.
        std::ostringstream msg;
        msg << "read_binary_int(), invalid # bytes_to_read: " << bytes_to_read;
        throw qbd_error(msg);
    });
}

float qbd_sensor_value::read_binary_float(std::istream& ins, int bytes_to_read)
{
    // The bits are copied, not converted: the bytes 3F 80 00 00 form 0x3F800000, which is 1.0f.
    const std::uint32_t word = static_cast<std::uint32_t>(read_word(ins, bytes_to_read, 4));
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

double qbd_sensor_value::read_binary_double(std::istream& ins, int bytes_to_read)
{
    return qbd_errors_only([&] {
        // Checked before reading, so the stream has not moved when this throws.
        if (bytes_to_read > 8) {
            std::ostringstream msg;
            msg << "Sample Double has too many bytes" << expect_str() << "8" << got_str()
                << bytes_to_read;
            throw qbd_error(msg);
        }
        // Fewer than 8 bytes fill the word from the top: 3F F0 alone gives 0x3FF0000000000000,
        // which is 1.0.
        const std::uint64_t word = read_word(ins, bytes_to_read, 8);
        double value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    });
}

void qbd_sensor_value::figure_swab(std::istream& ins, unsigned char known, const qbd_swab&)
{
    qbd_errors_only([&] {
        // The mask undoes the sign extension of read_binary_int, so a byte FE compares as 0xFE and
        // not as -2.
        const unsigned char value = static_cast<unsigned char>(read_binary_int(ins, 1) & 0xFF);
        if (value != known)
            throw_mismatch("Sample Byte does not match", expect_str(), static_cast<char>(known),
                           got_str(), static_cast<char>(value));
    });
}

void qbd_sensor_value::figure_swab(std::istream& ins, int known, const qbd_swab&)
{
    qbd_errors_only([&] {
        // Bytes in the opposite order are an error here: for a known 4660 (0x1234), the bytes 34
        // 12 read as 13330 and throw. A known value outside -32768 to 32767 can never match.
        const int value = read_binary_int(ins, 2);
        if (value != known)
            throw_mismatch("Sample int does not match", expect_str(), known, got_str(), value);
    });
}

void qbd_sensor_value::figure_swab(std::istream& ins, float known, const qbd_swab&)
{
    qbd_errors_only([&] {
        // The comparison is exact. If the file ends before the sample, four bytes of 0xFF form a
        // not-a-number, which equals nothing and so throws.
        const float value = read_binary_float(ins, 4);
        if (!(value == known))
            throw_mismatch("Sample float does not match", expect_str(), known, got_str(), value);
    });
}

void qbd_sensor_value::figure_swab(std::istream& ins, double known, const qbd_swab&)
{
    qbd_errors_only([&] {
        // As with the float sample, a wholly absent value reads as a not-a-number and counts as a
        // mismatch.
        const double value = read_binary_double(ins, 8);
        if (!(value == known))
            throw_mismatch("Sample double does not match", expect_str(), known, got_str(), value);
    });
}

}  // namespace quendle_binary_data
