#include "kel_string.h"

#include "kel_string_scans.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kel_string {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds the digits from p on to mantissa and counts them; leading zeros of
// a mantissa still zero are skipped first, counted in skipped.  A mantissa
// of more than 19 digits wraps, but such a count is never used.
void add_digits(const char*& p, const char* last, std::uint64_t& mantissa, int& significant,
                int& skipped)
{
    const char* const first = p;
    if (mantissa == 0)
        while (p != last && *p == '0')
            ++p;
    skipped = static_cast<int>(p - first);
    const char* const digits = p;
    for (std::uint32_t eight; last - p >= 8 && eight_digits(p, eight); p += 8)
        mantissa = mantissa * 100000000 + eight;
    for (; p != last && is_digit(*p); ++p)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    significant += static_cast<int>(p - digits);
}

// A decimal text of at most 15 significant digits and a small exponent:
// the mantissa and the power of ten are exact doubles, so one product or
// quotient rounds, correctly, to the double nearest the text.  False for
// any other text.
bool short_decimal_to_double(const char* first, const char* last, double& value)
{
    static const double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int most_exact_power = 22;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int significant = 0;
    int whole_zeros = 0;
    add_digits(p, last, mantissa, significant, whole_zeros);
    const int whole_digits = whole_zeros + significant;
    int fraction_digits = 0;
    if (p != last && *p == '.') {
        const int whole_significant = significant;
        int fraction_zeros = 0;
        add_digits(++p, last, mantissa, significant, fraction_zeros);
        fraction_digits = fraction_zeros + significant - whole_significant;
    }
    const int most_significant = 15;
    if (whole_digits + fraction_digits == 0 || significant > most_significant)
        return false;
    int exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative_exponent = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        const char* const exponent_digits = p;
        for (; p != last && is_digit(*p) && p - exponent_digits < 4; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (p == exponent_digits)
            return false;
        if (negative_exponent)
            exponent = -exponent;
    }
    if (p != last)
        return false;
    exponent -= fraction_digits;
    double magnitude = static_cast<double>(mantissa);
    if (mantissa != 0 && exponent > 0) {
        if (exponent > most_exact_power)
            return false;
        magnitude *= powers_of_ten[exponent];
    } else if (mantissa != 0 && exponent < 0) {
        if (-exponent > most_exact_power)
            return false;
        magnitude /= powers_of_ten[-exponent];
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// A number that std::from_chars takes whole converts to the double the scan
// gives: both round correctly.  Only plain decimal forms are taken, so that
// not-a-number texts keep the scan's bits; a leading '+', white space, a
// hexadecimal form, a result out of range and anything after the number
// are left to the scan.
bool plain_decimal_to_double(const char* first, const char* last, double& value)
{
    const char* const mantissa = first != last && *first == '-' ? first + 1 : first;
    if (mantissa == last ||
        !(std::isdigit(static_cast<unsigned char>(*mantissa)) || *mantissa == '.'))
        return false;
    if (short_decimal_to_double(first, last, value))
        return true;
    double converted;
    const std::from_chars_result result = std::from_chars(first, last, converted);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = converted;
    return true;
}

}  // namespace

std::string cut_short(const std::string& word)
{
    const std::string::size_type shown_length = 64;
    return word.substr(0, shown_length) + "...";
}

std::string& to_lower(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool to_double(const std::string& s, double& value)
{
    const char* const first = s.data();
    return plain_decimal_to_double(first, first + s.size(), value) ? false
                                                                   : scan_to_double(s, value);
}

bool to_double(const char* first, const char* last, double& value)
{
    return plain_decimal_to_double(first, last, value)
               ? false
               : scan_to_double(std::string(first, last), value);
}

bool scan_to_double(const std::string& s, double& value)
{
    char trailing;
    if (std::sscanf(s.c_str(), " %lf %c", &value, &trailing) == 1)
        return false;
    value = std::numeric_limits<double>::infinity();
    return true;
}

}  // namespace kel_string
