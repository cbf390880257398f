#ifndef QBD_TEXT_SCANS_H
#define QBD_TEXT_SCANS_H

// The scans of the token reader and of the number texts that look at many
// characters at once.  Each fast scan leans on the machine, its vector
// instructions or its byte order; its fallback, written character by
// character, is built on every machine, so that the differential tests
// compare the two wherever they run.  The fast scan chooses, once, which
// of the two the library uses.  Inline, as the readers use them for every
// token; internal to the library, not installed.

#include "qbd_number_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quendle_binary_data::text_scans {

// Bit k tells whether block[k] is white space in the C locale, for the 64
// characters of block.
inline std::uint64_t classic_space_bits_fallback(const char* block)
{
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; ++k) {
        const unsigned char c = static_cast<unsigned char>(block[k]);
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            bits |= std::uint64_t(1) << k;
    }
    return bits;
}

#ifdef __SSE2__
// Bit k tells whether chunk[k] is white space in the C locale, for the 16
// characters of chunk.
inline std::uint64_t chunk_space_bits(const char* chunk)
{
    const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    // c - '\t', unsigned, is at most '\r' - '\t' for the controls.
    const __m128i from_tab = _mm_sub_epi8(characters, _mm_set1_epi8('\t'));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8('\r' - '\t')), from_tab);
    const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(characters, _mm_set1_epi8(' ')), control);
    return static_cast<unsigned>(_mm_movemask_epi8(space));
}
#endif

// Written out for the four chunks rather than looped over: the block is
// scanned for nearly every token of a row.
inline std::uint64_t classic_space_bits(const char* block)
{
#ifdef __SSE2__
    return chunk_space_bits(block) | chunk_space_bits(block + 16) << 16 |
           chunk_space_bits(block + 32) << 32 | chunk_space_bits(block + 48) << 48;
#else
    return classic_space_bits_fallback(block);
#endif
}

// How many of the eight characters at p come before the first one at or
// below the blank: 8 when none is.
inline int leading_above_blank_fallback(const char* p)
{
    int count = 0;
    while (count < 8 && static_cast<unsigned char>(p[count]) > ' ')
        ++count;
    return count;
}

inline int leading_above_blank(const char* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t high_bits = 0x8080808080808080u;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // The lowest byte flagged is the first below 0x21; bytes above it may be
    // flagged wrongly, and are not looked at.
    const std::uint64_t low = (word - ones * 0x21) & ~word & high_bits;
    return low == 0 ? 8 : __builtin_ctzll(low) / 8;
#else
    return leading_above_blank_fallback(p);
#endif
}

// Bit k tells whether first[k] is a digit, for a text of at most
// max_general_text_length characters.
inline std::uint32_t digit_bits_fallback(const char* first, const char* last)
{
    std::uint32_t bits = 0;
    for (const char* p = first; p != last; ++p)
        bits |= static_cast<std::uint32_t>(*p >= '0' && *p <= '9') << (p - first);
    return bits;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Bit k tells whether byte k of word (the k-th character, in memory order)
// is a digit.  A byte is one when its high half is 3 and its low half below
// 10; the tests keep each byte's carries within it.
inline std::uint32_t word_digit_bits(std::uint64_t word)
{
    const std::uint64_t lows = 0x0F0F0F0F0F0F0F0Fu;
    const std::uint64_t sevens = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t off = ((word & ~lows) ^ 0x3030303030303030u) |
                              (((word & lows) + 0x0606060606060606u) & 0x1010101010101010u);
    // The high bit of each byte that is zero in off.
    const std::uint64_t digit_high = ~(((off & sevens) + sevens) | off | sevens);
    // Gathers the eight high bits into the lowest byte.
    return static_cast<std::uint32_t>((digit_high >> 7) * 0x0102040810204080u >> 56);
}

inline std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint64_t load4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
#endif

#ifdef __SSE2__
// Bit k tells whether byte k of chunk is a digit.
inline std::uint32_t chunk_digit_bits(__m128i chunk)
{
    // c - '0', unsigned, is at most 9 for the digits.
    const __m128i from_zero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(from_zero, _mm_set1_epi8(9)), from_zero);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(digit));
}

// The same for a text of 8 to 32 characters, in two pieces that overlap
// where the text is shorter than twice their size.
inline std::uint32_t long_digit_bits(const char* first, const char* last)
{
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length >= 16) {
        const auto load = [](const char* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        return chunk_digit_bits(load(first)) | chunk_digit_bits(load(last - 16)) << (length - 16);
    }
    const auto load = [](const char* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    const std::uint32_t halves = chunk_digit_bits(_mm_unpacklo_epi64(load(first), load(last - 8)));
    return (halves & 0xFF) | (halves >> 8) << (length - 8);
}
#endif

// Many characters at a time, so that each run of digits is measured without
// a loop of its own: such loops end at random places in a file's numbers,
// and each end would be a mispredicted branch.
inline std::uint32_t digit_bits(const char* first, const char* last)
{
    static_assert(max_general_text_length <= 24, "the pieces cover the text");
    const std::size_t length = static_cast<std::size_t>(last - first);
#if defined(__SSE2__)
    if (length >= 8)
        return long_digit_bits(first, last);
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (length >= 8) {
        // Three words, overlapping where the text is shorter than 24.
        const std::size_t middle = std::min<std::size_t>(8, length - 8);
        return word_digit_bits(load8(first)) | word_digit_bits(load8(first + middle)) << middle |
               word_digit_bits(load8(last - 8)) << (length - 8);
    }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (length >= 4)
        return word_digit_bits(load4(first) | load4(last - 4) << 8 * (length - 4));
    if (length == 0)
        return 0;
    const auto byte = [](char c) -> std::uint64_t { return static_cast<unsigned char>(c); };
    return word_digit_bits(byte(first[0]) | byte(first[length / 2]) << 8 * (length / 2) |
                           byte(last[-1]) << 8 * (length - 1));
#else
    return digit_bits_fallback(first, last);
#endif
}

}  // namespace quendle_binary_data::text_scans

#endif
