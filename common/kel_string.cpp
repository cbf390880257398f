#include "kel_string.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace kel_string {

namespace {

// A number that std::from_chars takes whole converts to the double the scan
// gives: both round correctly.  Only plain decimal forms are taken, so that
// not-a-number texts keep the scan's bits; a leading '+', white space, a
// hexadecimal form, a result out of range and anything after the number
// are left to the scan.
bool plain_decimal_to_double(const char* first, const char* last, double& value)
{
    const char* const mantissa = first != last && *first == '-' ? first + 1 : first;
    if (mantissa == last || !(std::isdigit(static_cast<unsigned char>(*mantissa)) || *mantissa == '.'))
        return false;
    double converted;
    const std::from_chars_result result = std::from_chars(first, last, converted);
    if (result.ec != std::errc() || result.ptr != last)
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
    const char* const first = s.data();
    return plain_decimal_to_double(first, first + s.size(), value) ? false : scan_to_double(s, value);
}

bool to_double(const char* first, const char* last, double& value)
{
    return plain_decimal_to_double(first, last, value) ? false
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
