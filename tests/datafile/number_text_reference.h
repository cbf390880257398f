#ifndef NUMBER_TEXT_REFERENCE_H
#define NUMBER_TEXT_REFERENCE_H

// What the number texts are compared with, by the differential test and by
// the number-text fuzz target alike.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The bits of a double, which tell apart the values that compare equal.
inline std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// printf's "%.*g", with every not-a-number written "nan".
inline std::string printf_general(double number, int precision)
{
    if (std::isnan(number))
        return "nan";
    char text[512];
    std::snprintf(text, sizeof text, "%.*g", precision, number);
    return text;
}

#endif
