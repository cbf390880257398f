#include "kel_string.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kel_string {

namespace {

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

const char* skip_space(const char* p)
{
    while (is_space(*p))
        ++p;
    return p;
}

const char* skip_digits(const char* p)
{
    while (*p >= '0' && *p <= '9')
        ++p;
    return p;
}

// The end of a plain decimal number at p (optional sign, digits with an
// optional point, optional exponent with digits), or nullptr when p does not
// start with one.  Hexadecimal, infinity and not-a-number forms are not plain.
const char* plain_decimal_end(const char* p)
{
    if (*p == '+' || *p == '-')
        ++p;
    const char* const mantissa = p;
    p = skip_digits(p);
    bool has_digits = p != mantissa;
    if (*p == '.') {
        const char* const fraction = p + 1;
        p = skip_digits(fraction);
        has_digits = has_digits || p != fraction;
    }
    if (!has_digits)
        return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        p = skip_digits(exponent);
        if (p == exponent)
            return nullptr;
    }
    return p;
}

// The scan below is slow; a text that is white space around one plain
// decimal number converts to the same double with strtod, which is what the
// scan uses for the digits it collects.  Any other text takes the scan.
bool plain_decimal_to_double(const char* text, double& value)
{
    const char* const number = skip_space(text);
    const char* const end = plain_decimal_end(number);
    if (end == nullptr || *skip_space(end) != '\0')
        return false;
    char* converted_end;
    const double converted = std::strtod(number, &converted_end);
    if (converted_end != end)
        return false;
    value = converted;
    return true;
}

}  // namespace

std::string& to_lower(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool to_double(const std::string& s, double& value)
{
    if (plain_decimal_to_double(s.c_str(), value))
        return false;
    char trailing;
    if (std::sscanf(s.c_str(), " %lf %c", &value, &trailing) == 1)
        return false;
    value = std::numeric_limits<double>::infinity();
    return true;
}

}  // namespace kel_string
