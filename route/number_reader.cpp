#include "number_reader.h"

#include "kel_string.h"
#include "read_failure.h"

#include <cctype>

namespace route_input {

namespace {

// Takes the characters of a number as the stream's extraction of a double
// takes them in the classic locale: a sign, leading zeros kept as one, digits
// with at most one decimal point, and after a digit an exponent mark with its
// optional sign.  A mark or sign without digits after it is taken too, as the
// extraction takes it; the conversion then fails.  False when the text would
// grow beyond the bound.
bool take_number_text(std::istream& in, std::string& text)
{
    std::streambuf& buffer = *in.rdbuf();
    using traits = std::streambuf::traits_type;
    const auto peek = [&] {
        const traits::int_type c = buffer.sgetc();
        if (traits::eq_int_type(c, traits::eof()))
            in.setstate(std::ios::eofbit);
        return c;
    };
    const auto take = [&](char c) {
        if (text.size() == kel_string::max_word_length)
            return false;
        text += c;
        buffer.sbumpc();
        return true;
    };
    text.clear();
    traits::int_type c = peek();
    if (c == '+' || c == '-') {
        take(static_cast<char>(c));
        c = peek();
    }
    bool mantissa = false;
    for (; c == '0'; c = peek()) {
        if (!mantissa)
            text += '0';
        mantissa = true;
        buffer.sbumpc();
    }
    bool point = false;
    bool exponent = false;
    for (;; c = peek()) {
        if (std::isdigit(c)) {
            mantissa = true;
            if (!take(static_cast<char>(c)))
                return false;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            if (!take('.'))
                return false;
        } else if ((c == 'e' || c == 'E') && mantissa && !exponent) {
            exponent = true;
            if (!take('e'))
                return false;
            c = peek();
            if ((c == '+' || c == '-') && !take(static_cast<char>(c)))
                return false;
        } else {
            return true;
        }
    }
}

}  // namespace

read_status number_reader::read(std::istream& in, double& x)
{
    if ((in >> std::ws).peek() == std::istream::traits_type::eof())
        return read_failed(in) ? read_status::read_error : read_status::end_of_input;
    // The text is taken from the stream buffer itself; a read that fails
    // there throws, which marks the stream bad as the extraction would.  A
    // stdio-synced std::cin ends the text there instead, stdin's error set.
    try {
        if (!take_number_text(in, _text))
            return read_status::too_long;
    } catch (...) {
        in.setstate(std::ios::badbit);
    }
    if (read_failed(in))
        return read_status::read_error;
    // The extraction converts what it took; taking the text again converts
    // it the same way.
    _converter.clear();
    _converter.str(_text);
    return _converter >> x ? read_status::number : read_status::not_a_number;
}

}  // namespace route_input
