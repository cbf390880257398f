#include "qbd_number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quendle_binary_data {

namespace {

// The shortest digits that read back as the number, with their decimal
// exponent: the number is 0.d1d2...dn times ten to (exponent + 1).
struct shortest_digits {
    bool negative;
    char digits[20];
    int count;
    int exponent;
};

shortest_digits shortest_of(double number)
{
    char text[general_text_size];
    const char* const end =
        std::to_chars(text, text + sizeof text, number, std::chars_format::scientific).ptr;
    shortest_digits d{};
    const char* p = text;
    d.negative = *p == '-';
    if (d.negative)
        ++p;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    ++p;  // the exponent's sign: from_chars takes '-' but not '+'
    if (*p == '+')
        ++p;
    std::from_chars(p, end, d.exponent);
    return d;
}

// "%.*g" in fixed notation of digits d at exponent -4 <= X < precision.
char* fixed_text(const shortest_digits& d, char* out)
{
    if (d.negative)
        *out++ = '-';
    if (d.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > d.exponent; --i)
            *out++ = '0';
        std::memcpy(out, d.digits, d.count);
        return out + d.count;
    }
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i)
        *out++ = i < d.count ? d.digits[i] : '0';
    if (d.count > whole) {
        *out++ = '.';
        std::memcpy(out, d.digits + whole, d.count - whole);
        out += d.count - whole;
    }
    return out;
}

}  // namespace

// "%.*g" rounds the number to precision digits.  For a normal double of
// at most 15 shortest round-trip digits, those digits are that rounding:
// the number lies within half a unit in its last binary place, 2^-53 of
// itself, of them, well inside half a step of a 15-digit decimal grid.
// Then the text is laid out from them, which is much cheaper than the
// exact rounding; every other number takes the exact rounding.
char* general_text(double number, int precision, char* out)
{
    if (std::isnan(number)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    const int most_shortest_digits = 15;
    if (precision >= 1 && precision <= most_shortest_digits &&
        (std::isnormal(number) || number == 0)) {
        const shortest_digits d = shortest_of(number);
        if (d.count <= precision) {
            if (d.exponent >= -4 && d.exponent < precision)
                return fixed_text(d, out);
            // Scientific notation: the shortest scientific text is already
            // laid out as "%g" lays it out.
            return std::to_chars(out, out + general_text_size, number,
                                 std::chars_format::scientific).ptr;
        }
    }
    return std::to_chars(out, out + general_text_size, number, std::chars_format::general,
                         precision).ptr;
}

}  // namespace quendle_binary_data
