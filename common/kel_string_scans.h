#ifndef KEL_STRING_SCANS_H
#define KEL_STRING_SCANS_H

// The conversion's scan of eight digits in one word, with its fallback,
// written digit by digit and built on every machine, so that the
// differential test compares the two wherever it runs.  The scan chooses,
// once, which of the two the conversion uses.  Inline, as it runs for every
// eight digits converted; internal to the library, not installed.

#include <cstdint>
#include <cstring>

namespace kel_string {

// True when the eight characters at p are all digits; then sets value to
// the number they write.
inline bool eight_digits_fallback(const char* p, std::uint32_t& value)
{
    std::uint32_t digits = 0;
    for (int k = 0; k < 8; ++k) {
        if (p[k] < '0' || p[k] > '9')
            return false;
        digits = digits * 10 + static_cast<std::uint32_t>(p[k] - '0');
    }
    value = digits;
    return true;
}

inline bool eight_digits(const char* p, std::uint32_t& value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if ((((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u) != 0)
        return false;
    word -= 0x3030303030303030u;
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000FF000000FFu) * (100 + (1000000ULL << 32))) +
            (((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ULL << 32)))) >>
           32;
    value = static_cast<std::uint32_t>(word);
    return true;
#else
    return eight_digits_fallback(p, value);
#endif
}

}  // namespace kel_string

#endif
