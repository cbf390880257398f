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

// The word's byte k is p[k], d0 to d7 once '0' is taken off each.
//
// The test: a byte c below 0x30 sets its high bit in c - 0x30 (it borrows),
// one above 0x39 in c + 0x46 (0x39 + 0x46 = 0x7F, 0x3A + 0x46 = 0x80), and
// one from 0xBA up, whose c + 0x46 carries out of the byte, in c - 0x30.
// Only a byte that is no digit borrows or carries, so a word of digits
// sets no high bit and any other word sets at least one.
//
// The value: word * 10 + (word >> 8) makes byte k 10 d(k) + d(k+1), so
// the even bytes 0, 2, 4 and 6 hold the pairs p0 = d0d1, p1 = d2d3,
// p2 = d4d5 and p3 = d6d7 (at most 99 each: no byte carries).  The value
// is p0 10^6 + p1 10^4 + p2 10^2 + p3.  The mask 0x000000FF000000FF takes
// p0 (bits 0-7) and p2 (bits 32-39); times 100 + 10^6 2^32 that puts
// p0 10^6 + p2 100 in bits 32-63.  The same mask after a shift by 16
// takes p1 and p3; times 1 + 10^4 2^32 that puts p1 10^4 + p3 there.  The
// low halves, p0 100 and p1, stay below 10^4 and carry nothing into bit
// 32, and the sum stays below 10^8 < 2^32: shifted down by 32, it is the
// value.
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
