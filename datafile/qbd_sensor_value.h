#ifndef QBD_SENSOR_VALUE_H
#define QBD_SENSOR_VALUE_H

#include "qbd_number_text.h"
#include "qbd_sensor_info.h"
#include "qbd_support.h"
#include "qbd_swab.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <string>
#include <string_view>

namespace quendle_binary_data {

// Which member of a value's union was stored last.
enum qbd_sensor_value_type : std::int32_t {
    has_not_been_set = 0,
    isa_int = 1,
    isa_float = 2,
    isa_double = 3,
};

// One typed value with a validity flag.  Clearing the flag keeps the type and
// the number: an invalid value still carries the last number stored in it.
class qbd_sensor_value : private qbd_support {
    bool __is_valid;
    qbd_sensor_value_type _data_type;
    union {
        std::int32_t ivalue;
        float fvalue;
        double dvalue;
    } _data;
    // The token the double was read from when it is exactly the text
    // general_text makes of it at double_precision, so that it can be
    // written as it stands; empty otherwise.  Every store of a number sets
    // or clears it.  While _number_pending, the number has not been made
    // from this text yet: dvalue does not hold it.
    std::uint8_t _text_length;
    bool _number_pending;
    char _text[max_general_text_length];

public:
    qbd_sensor_value();

    bool is_valid() const { return __is_valid; }
    // The type tests and getters look at the type only, never at the flag.
    bool is_int() const { return _data_type == isa_int; }
    int get_int() const;
    bool is_float() const { return _data_type == isa_float; }
    float get_float() const;
    bool is_double() const { return _data_type == isa_double; }
    double get_double() const;
    // The double's text as read, when it is the text the row writer makes
    // of it; empty when it has to be made, and for a value of another type.
    std::string_view double_text() const { return std::string_view(_text, _text_length); }

    // Clears the flag only.
    void reset() { __is_valid = false; }
    void validate(qbd_sensor_value_type svt)
    {
        make_pending_number();
        if (svt != isa_double)
            _text_length = 0;
        _data_type = svt;
        validate();
    }
    void validate() { __is_valid = true; }

    // Reads one big-endian value of info's width from a binary data cycle.
    // Returns the value's validity: a value cut short by the end of the
    // input is invalid.
    bool read_sensor_value(std::istream& ins, const qbd_sensor_info& info,
                           const qbd_swab& swab_info);

    // Stores the value of one token of an ASCII row: "NaN" is missing,
    // anything else must be exactly one number.  Returns the number, or
    // positive infinity when the value is invalid.
    double read_asc_double(const std::string& str);
    // The same for the token from first to last.
    double read_asc_double(const char* first, const char* last);
    // Stores the token's value as read_asc_double does, but leaves the
    // number of a token that is already its own text to be made when it is
    // asked for.  Most tokens of a row are missing values: those take no
    // call.
    void store_asc_token(const char* first, const char* last)
    {
        reset();
        if (!is_missing_token(first, last))
            store_number_token(first, last);
    }
    // The same for the next token of ins (white space skipped).
    double read_asc_double(std::istream& ins);

private:
    // The exact token invalid_sensor_str, and nothing else, is a missing
    // value.
    bool is_missing_token(const char* first, const char* last) const
    {
        return last - first == 3 && std::memcmp(first, invalid_sensor_str(), 3) == 0;
    }
    // store_asc_token for any other token, whose flag is cleared already.
    void store_number_token(const char* first, const char* last);
    // The same for a number token that a row's read hands on: 32
    // characters can be read from first, whatever the token's length.
    friend class qbd_sensor_value_collection;
    void store_read_number_token(const char* first, const char* last);
    // Stores the number of the token, kept as its text when is_own_text;
    // with_room when the row reader's room follows first.
    void store_number(const char* first, const char* last, bool is_own_text, bool with_room);
    double stored_double() const;
    void make_pending_number();
    // Most significant byte first; a byte past the end of input reads as
    // 0xFF and leaves the stream at its end.  Widths 1 and 2, signed.
    int read_binary_int(std::istream& ins, int bytes_to_read);
    // The bytes read fill the value from its most significant byte down.
    float read_binary_float(std::istream& ins, int bytes_to_read);
    double read_binary_double(std::istream& ins, int bytes_to_read);

public:
    // Each reads one sample value of the check cycle and throws unless it
    // equals known.
    void figure_swab(std::istream& ins, unsigned char known, const qbd_swab& info);
    void figure_swab(std::istream& ins, int known, const qbd_swab& info);
    void figure_swab(std::istream& ins, float known, const qbd_swab& info);
    void figure_swab(std::istream& ins, double known, const qbd_swab& info);

private:
    // Values are always big-endian: nothing to swap.
    void swab_int(const qbd_swab&) {}
    void swab_float(const qbd_swab&) {}
    void swab_double(const qbd_swab&) {}
};

}  // namespace quendle_binary_data

#endif
