#include "qbd_number_text.h"

#include "qbd_text_scans.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// Every number of at most 15 digits from 1e-307 to below 1e308 is a normal
// double.
constexpr int most_normal_exponent = 307;

// The digits of a text short enough for is_general_text.
class digit_runs {
public:
    digit_runs(const char* first, std::uint32_t bits) : _first(first), _bits(bits) {}
    // The end of the run of digits from p (p itself when there are none).
    const char* skip(const char* p) const
    {
        return p + text_scans::lowest_bit(~(_bits >> (p - _first)));
    }
    // Bit k tells whether the k-th character from the text's start, one of
    // those from p up to last, is no digit.
    std::uint32_t others(const char* p, const char* last) const
    {
        const auto below = [this](const char* q) { return (std::uint32_t(1) << (q - _first)) - 1; };
        return ~_bits & below(last) & ~below(p);
    }

private:
    static_assert(max_general_text_length < 32, "a bit beyond the text is clear");

    const char* _first;
    std::uint32_t _bits;
};

// The exponent part of "%g"'s scientific notation from p: 'e', a sign and at
// least two digits without a needless leading zero.  Sets its value.
bool is_general_exponent(const digit_runs& digits, const char* p, const char* last, int& exponent)
{
    if (last - p < 4 || p[0] != 'e' || (p[1] != '+' && p[1] != '-'))
        return false;
    const char* const first_digit = p + 2;
    if (digits.skip(first_digit) != last || (last - first_digit > 2 && *first_digit == '0'))
        return false;
    std::from_chars(first_digit, last, exponent);
    if (p[1] == '-')
        exponent = -exponent;
    return true;
}

// Fixed notation without a point, the digits from mantissa to last: a whole
// number without a leading zero (zero itself is no normal number).
bool is_general_whole(const char* mantissa, const char* last, int precision)
{
    return mantissa != last && *mantissa != '0' && last - mantissa <= precision;
}

// Fixed notation with a point, digits on both sides of it and the last of
// them no needless zero.  Inlined: most number texts of a row are these.
[[gnu::always_inline]] inline bool is_general_fraction(const char* mantissa, const char* point,
                                                       const char* last, int precision)
{
    if (point == mantissa || point + 1 == last || last[-1] == '0')
        return false;
    // With a whole part, the exponent is below precision when the digits
    // are at most precision.
    if (*mantissa != '0')
        return last - mantissa - 1 <= precision;
    if (point - mantissa > 1)
        return false;
    // "0." and up to three zeros before the first significant digit; the
    // last digit, no zero, ends the search.
    const char* significant = point + 1;
    while (*significant == '0')
        ++significant;
    return significant - (point + 1) <= 3 && last - significant <= precision;
}

// Scientific notation, for exponents below -4 or from precision on: one
// digit, no zero, maybe a point and more digits, then the exponent part.
bool is_general_scientific(const digit_runs& digits, const char* mantissa, const char* last,
                           int precision)
{
    const char* end = mantissa + 1;
    if (digits.skip(mantissa) != end || *mantissa == '0')
        return false;
    if (end != last && *end == '.') {
        end = digits.skip(end + 1);
        if (end == mantissa + 2 || end[-1] == '0')
            return false;
    }
    const std::ptrdiff_t significant_digits = end - mantissa - (end == mantissa + 1 ? 0 : 1);
    int exponent = 0;
    return significant_digits <= precision && is_general_exponent(digits, end, last, exponent) &&
           (exponent < -4 || exponent >= precision) && exponent >= -most_normal_exponent &&
           exponent <= most_normal_exponent;
}

bool is_general_length(const char* first, const char* last)
{
    return first != last && static_cast<std::size_t>(last - first) <= max_general_text_length;
}

// The characters other than digits tell the notation at once: none in a
// whole number, a single point in a fraction.  Most texts are one of these.
// Inlined in both callers, as it runs for every number of a row.
[[gnu::always_inline]] inline bool is_general_text_of(const digit_runs& digits, const char* first,
                                                      const char* last, int precision)
{
    const char* const mantissa = first + (*first == '-');
    const std::uint32_t others = digits.others(mantissa, last);
    if (others == 0)
        return is_general_whole(mantissa, last, precision);
    const char* const point = first + text_scans::lowest_bit(others);
    if ((others & (others - 1)) == 0 && *point == '.')
        return is_general_fraction(mantissa, point, last, precision);
    return is_general_scientific(digits, mantissa, last, precision);
}

}  // namespace

bool is_general_text(const char* first, const char* last, int precision)
{
    return is_general_length(first, last) &&
           is_general_text_of(digit_runs(first, text_scans::digit_bits(first, last)), first, last,
                              precision);
}

bool text_scans::is_general_text_with_room(const char* first, const char* last, int precision)
{
    return is_general_length(first, last) &&
           is_general_text_of(digit_runs(first, digit_bits_with_room(first, last)), first, last,
                              precision);
}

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
                                 std::chars_format::scientific)
                .ptr;
        }
    }
    return std::to_chars(out, out + general_text_size, number, std::chars_format::general,
                         precision)
        .ptr;
}

}  // namespace quendle_binary_data
