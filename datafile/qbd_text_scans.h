#ifndef QBD_TEXT_SCANS_H
#define QBD_TEXT_SCANS_H

// The scans of the token reader and of the number texts that look at many
// characters at once, and the bit helpers they use.  Each fast scan leans
// on the machine, its vector instructions or its byte order, or on the
// compiler's bit instructions; its fallback, written character by character
// (or bit by bit), is built on every machine, so that the differential
// tests compare the two wherever they run.  The fast scan chooses, once,
// which of the two the library uses.  The scan of digits a word at a time,
// which machines without SSE2 use, is built and compared everywhere too.
// Inline, as the readers use them for every token; internal to the
// library, not installed.

#include "qbd_number_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quendle_binary_data::text_scans {

// The place of the lowest and of the highest bit set in bits, which must
// not be zero, and the number of bits set.
inline int lowest_bit_fallback(std::uint64_t bits)
{
    int k = 0;
    while ((bits >> k & 1) == 0)
        ++k;
    return k;
}

inline int highest_bit_fallback(std::uint64_t bits)
{
    int k = 63;
    while ((bits >> k & 1) == 0)
        --k;
    return k;
}

inline int bit_count_fallback(std::uint64_t bits)
{
    int count = 0;
    for (; bits != 0; bits &= bits - 1)
        ++count;
    return count;
}

// The bits set counted in pairs, then fours and eights of bits, and the
// eights added up by a multiplication: for machines without an instruction
// for it, whose compilers call a library function instead.
inline int bit_count_by_halves(std::uint64_t bits)
{
    bits -= bits >> 1 & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + (bits >> 2 & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>(bits * 0x0101010101010101u >> 56);
}

#if defined(__GNUC__)
inline int lowest_bit(std::uint64_t bits)
{
    return __builtin_ctzll(bits);
}
inline int highest_bit(std::uint64_t bits)
{
    return 63 - __builtin_clzll(bits);
}
#else
inline int lowest_bit(std::uint64_t bits)
{
    return lowest_bit_fallback(bits);
}
inline int highest_bit(std::uint64_t bits)
{
    return highest_bit_fallback(bits);
}
#endif

inline int bit_count(std::uint64_t bits)
{
#if defined(__GNUC__) && defined(__POPCNT__)
    return __builtin_popcountll(bits);
#else
    return bit_count_by_halves(bits);
#endif
}

// Where the tokens among the 64 characters of a block start and end, with
// the C locale's white space ('\t' to '\r' and ' '): bit k of each mask
// tells of block[k].
struct block_tokens {
    // A character that is no white space, after one that is or at the
    // block's start.
    std::uint64_t starts;
    // White space after a character that is none.
    std::uint64_t ends;
};

inline bool is_classic_space(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
}

inline block_tokens classic_block_tokens_fallback(const char* block)
{
    block_tokens tokens{0, 0};
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t bit = std::uint64_t(1) << k;
        const bool after_space = k == 0 || is_classic_space(block[k - 1]);
        if (is_classic_space(block[k]) && !after_space)
            tokens.ends |= bit;
        if (!is_classic_space(block[k]) && after_space)
            tokens.starts |= bit;
    }
    return tokens;
}

// Bit k tells whether a token "NaN", the missing value, starts at block[k]
// and ends in the block.
inline std::uint64_t missing_starts_fallback(const char* block)
{
    const block_tokens tokens = classic_block_tokens_fallback(block);
    std::uint64_t missing = 0;
    for (int k = 0; k + 3 < 64; ++k)
        if ((tokens.starts >> k & 1) != 0 && std::memcmp(block + k, "NaN", 3) == 0 &&
            is_classic_space(block[k + 3]))
            missing |= std::uint64_t(1) << k;
    return missing;
}

#ifdef __SSE2__
// Bit k tells whether chunk[k] is white space in the C locale, for the 16
// characters of chunk.
inline std::uint64_t chunk_space_bits(__m128i characters)
{
    // c - '\t', unsigned, is at most '\r' - '\t' for the controls.
    const __m128i from_tab = _mm_sub_epi8(characters, _mm_set1_epi8('\t'));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8('\r' - '\t')), from_tab);
    const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(characters, _mm_set1_epi8(' ')), control);
    return static_cast<unsigned>(_mm_movemask_epi8(space));
}

// Bit k tells whether block[k] is c, for the 64 characters of block.
inline std::uint64_t block_bits_of(const char* block, char c)
{
    const auto chunk_bits = [block, c](int offset) -> std::uint64_t {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
    };
    return chunk_bits(0) | chunk_bits(16) << 16 | chunk_bits(32) << 32 | chunk_bits(48) << 48;
}
#endif

// Inlined however large the compiler finds it: the reader's loop calls it
// for every block, and its masks stay in registers.
[[gnu::always_inline]] inline block_tokens classic_block_tokens(const char* block)
{
#ifdef __SSE2__
    // Written out for the four chunks of 16 characters rather than looped
    // over: the block is scanned for nearly every token of a row.
    const auto chunk_spaces = [block](int offset) {
        return chunk_space_bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset)));
    };
    const std::uint64_t spaces =
        chunk_spaces(0) | chunk_spaces(16) << 16 | chunk_spaces(32) << 32 | chunk_spaces(48) << 48;
    return {~spaces & (spaces << 1 | 1), spaces & ~spaces << 1};
#else
    return classic_block_tokens_fallback(block);
#endif
}

// The same for a block whose tokens are tokens; told apart from the starts
// and ends, as a reader that wants none of a block's values needs only
// those.
[[gnu::always_inline]] inline std::uint64_t missing_starts(const char* block,
                                                           const block_tokens& tokens)
{
#ifdef __SSE2__
    const std::uint64_t capital_ns = block_bits_of(block, 'N');
    const std::uint64_t small_as = block_bits_of(block, 'a');
    // 'N' 'a' 'N' from a start, and the end right after them.
    return tokens.starts & capital_ns & small_as >> 1 & capital_ns >> 2 & tokens.ends >> 3;
#else
    static_cast<void>(tokens);
    return missing_starts_fallback(block);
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

// Bit k tells whether byte k of word (the k-th character, as the loads
// below make it) is a digit.  A byte is one when its high half is 3 and its
// low half below 10; the tests keep each byte's carries within it.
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

// The eight or four characters at p as a word whose byte k is p[k], whatever
// the machine's byte order.
inline std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

inline std::uint64_t load4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
}

// digit_bits a word of characters at a time, for a text of fewer than eight
// characters.
inline std::uint32_t short_digit_bits(const char* first, const char* last)
{
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length >= 4)
        return word_digit_bits(load4(first) | load4(last - 4) << 8 * (length - 4));
    if (length == 0)
        return 0;
    const auto byte = [](char c) -> std::uint64_t { return static_cast<unsigned char>(c); };
    return word_digit_bits(byte(first[0]) | byte(first[length / 2]) << 8 * (length / 2) |
                           byte(last[-1]) << 8 * (length - 1));
}

// The same for a text of at most max_general_text_length characters.
inline std::uint32_t digit_bits_by_words(const char* first, const char* last)
{
    static_assert(max_general_text_length <= 24, "three words cover the text");
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length < 8)
        return short_digit_bits(first, last);
    // Three words, overlapping where the text is shorter than 24.
    const std::size_t middle = std::min<std::size_t>(8, length - 8);
    return word_digit_bits(load8(first)) | word_digit_bits(load8(first + middle)) << middle |
           word_digit_bits(load8(last - 8)) << (length - 8);
}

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
#ifdef __SSE2__
    return last - first >= 8 ? long_digit_bits(first, last) : short_digit_bits(first, last);
#else
    return digit_bits_by_words(first, last);
#endif
}

// The characters that can be read from the start of every token the row
// reader hands on, whatever the token's length: the scans of a number text
// that has them read its characters at once, without a way for each length.
constexpr std::size_t token_room = 32;

// digit_bits for a text with token_room characters readable from first.
inline std::uint32_t digit_bits_with_room(const char* first, const char* last)
{
    static_assert(max_general_text_length < token_room, "a bit beyond the text is clear");
#ifdef __SSE2__
    const auto load = [](const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const std::uint32_t bits = chunk_digit_bits(load(first)) | chunk_digit_bits(load(first + 16))
                                                                   << 16;
    return bits & ((std::uint32_t(1) << (last - first)) - 1);
#else
    return digit_bits(first, last);
#endif
}

// is_general_text for a text with token_room characters readable from
// first (with is_general_text, in qbd_number_text.cpp).
bool is_general_text_with_room(const char* first, const char* last, int precision);

}  // namespace quendle_binary_data::text_scans

#endif
