#include "qbd_number_text.h"

#include "qbd_text_scans.h"

#include <algorithm>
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

// The digits of a text short enough for is_general_text.
class digit_runs {
public:
    digit_runs(const char* first, const char* last)
        : _first(first),
          _bits(text_scans::digit_bits(first, last))
    {}
    // The end of the run of digits from p (p itself when there are none).
    const char* skip(const char* p) const { return p + __builtin_ctz(~(_bits >> (p - _first))); }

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

}  // namespace

bool is_general_text(const char* first, const char* last, int precision)
{
    // Every number of at most 15 digits from 1e-307 to below 1e308 is a
    // normal double.
    const int most_normal_exponent = 307;
    if (first == last || static_cast<std::size_t>(last - first) > max_general_text_length)
        return false;
    const digit_runs digits(first, last);
    // Counted in rather than branched on: signs come at random.
    const char* const mantissa = first + (*first == '-');
    const char* const whole_end = digits.skip(mantissa);
    const std::ptrdiff_t whole_digits = whole_end - mantissa;
    if (whole_digits == 0 || (*mantissa == '0' && whole_digits > 1))
        return false;
    const char* end = whole_end;
    if (end != last && *end == '.') {
        end = digits.skip(end + 1);
        if (end == whole_end + 1 || end[-1] == '0')
            return false;
    }
    const std::ptrdiff_t fraction_digits = end == whole_end ? 0 : end - whole_end - 1;
    if (end != last) {
        // Scientific notation, for exponents below -4 or from precision on.
        int exponent = 0;
        return whole_digits == 1 && *mantissa != '0' &&
               is_general_exponent(digits, end, last, exponent) &&
               (exponent < -4 || exponent >= precision) && exponent >= -most_normal_exponent &&
               exponent <= most_normal_exponent && 1 + fraction_digits <= precision;
    }
    if (*mantissa != '0') {
        // Fixed notation with a whole part: its exponent is below precision.
        const char* significant_end = end;
        if (fraction_digits == 0)
            while (significant_end[-1] == '0')
                --significant_end;
        return whole_digits <= precision &&
               significant_end - mantissa - (fraction_digits > 0 ? 1 : 0) <= precision;
    }
    if (fraction_digits == 0)
        return false;  // zero, which is not a normal number
    // "0." and up to three zeros before the first significant digit.
    const char* const significant =
        std::find_if(whole_end + 1, end, [](char c) { return c != '0'; });
    return significant - (whole_end + 1) <= 3 && end - significant <= precision;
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
