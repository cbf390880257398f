#include "qbd_token_reader.h"

#include "kel_string.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quendle_binary_data {

using traits = std::streambuf::traits_type;

// The C locale's white space lies at or below the blank: '\t' to '\r' and
// ' ' itself.
bool qbd_token_reader::is_classic(const std::ctype<char>& classes)
{
    static const std::ctype<char>& classic =
        std::use_facet<std::ctype<char>>(std::locale::classic());
    return &classes == &classic;
}

std::uint64_t qbd_token_reader::space_bits(const char* block)
{
    std::uint64_t bits = 0;
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i controls_after_tab = _mm_set1_epi8('\r' - '\t');
    for (int k = 0; k < block_length; k += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k));
        // c - '\t', unsigned, is at most '\r' - '\t' for the controls.
        const __m128i from_tab = _mm_sub_epi8(chunk, tab);
        const __m128i control =
            _mm_cmpeq_epi8(_mm_min_epu8(from_tab, controls_after_tab), from_tab);
        const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(chunk, blank), control);
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(space))) << k;
    }
#else
    for (int k = 0; k < block_length; ++k) {
        const unsigned char c = static_cast<unsigned char>(block[k]);
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            bits |= std::uint64_t(1) << k;
    }
#endif
    return bits;
}

// With the C locale's classes, eight characters at a time are searched for
// one at or below the blank, each found one tested: a number token takes a
// step or two instead of a test per character.
const char* qbd_token_reader::scan_to_space(const char* first, const char* last,
                                            const std::ctype<char>& classes)
{
    const char* p = first;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (is_classic(classes)) {
        const std::uint64_t ones = 0x0101010101010101u;
        const std::uint64_t high_bits = 0x8080808080808080u;
        while (last - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The lowest byte flagged is the first below 0x21; bytes above
            // it may be flagged wrongly, and are not looked at.
            const std::uint64_t low = (word - ones * 0x21) & ~word & high_bits;
            if (low == 0) {
                p += 8;
                continue;
            }
            p += __builtin_ctzll(low) / 8;
            if (classes.is(std::ctype_base::space, *p))
                return p;
            ++p;
        }
    }
#endif
    return classes.scan_is(std::ctype_base::space, p, last);
}

// The characters a stream buffer has ready, after asking it for more when
// it had none; empty only at the end of its input.  A buffer without a get
// area (one synchronised with C stdio, say) hands out one character at a
// time.  The stream tied to the input is flushed right before more is asked
// for: what was written goes out before any wait for input, rather than once
// per token or row.
class qbd_token_reader::ready_characters {
public:
    ready_characters(std::streambuf& buffer, std::ostream* tie) : _buffer(buffer)
    {
        if (get_area::begin(buffer) == get_area::end(buffer)) {
            if (tie != nullptr)
                tie->flush();
            const traits::int_type next = buffer.sgetc();
            if (traits::eq_int_type(next, traits::eof())) {
                _begin = _end = nullptr;
                return;
            }
            _one_by_one = get_area::begin(buffer) == get_area::end(buffer);
            _single = traits::to_char_type(next);
        }
        _begin = _one_by_one ? &_single : get_area::begin(buffer);
        _end = _one_by_one ? &_single + 1 : get_area::end(buffer);
    }

    // The range may point into this object.
    ready_characters(const ready_characters&) = delete;
    ready_characters& operator=(const ready_characters&) = delete;

    bool empty() const { return _begin == _end; }
    const char* begin() const { return _begin; }
    const char* end() const { return _end; }

    // Removes the characters before up_to from the buffer.
    void consume(const char* up_to)
    {
        if (_one_by_one && up_to != _begin)
            _buffer.sbumpc();
        else if (!_one_by_one)
            get_area::consume(_buffer, up_to);
    }

private:
    std::streambuf& _buffer;
    bool _one_by_one = false;
    char _single = 0;
    const char* _begin;
    const char* _end;
};

std::string_view qbd_token_reader::read(std::istream& ins, const std::ctype<char>& classes)
{
    if (!ins.good()) {
        ins.setstate(std::ios_base::failbit);
        return {};
    }
    // Only here is the buffer asked for more characters, and a read that
    // fails may throw from it: as the stream's own extraction does, that
    // marks the stream bad (and fails it), never the end of its input.
    try {
        return read_from_buffer(ins, classes);
    } catch (...) {
        ins.setstate(std::ios_base::badbit | std::ios_base::failbit);
        return {};
    }
}

std::string_view qbd_token_reader::read_from_buffer(std::istream& ins,
                                                    const std::ctype<char>& classes)
{
    std::streambuf& buffer = *ins.rdbuf();
    if (!skip_space(buffer, classes, ins)) {
        ins.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return {};
    }
    // Nearly every token ends before the characters ready do: it is read
    // where it stands.
    const char* const begin = get_area::begin(buffer);
    const char* const end = get_area::end(buffer);
    const char* const space = token_end(begin, end, classes);
    if (space != end) {
        const std::size_t length = static_cast<std::size_t>(space - begin);
        get_area::consume(buffer, space);
        return length <= kel_string::max_word_length ? std::string_view(begin, length)
                                                     : std::string_view();
    }
    _token.clear();
    _too_long = false;
    take_token(buffer, classes, ins);
    if (_too_long)
        return {};
    return _token;
}

// Skips white space; false when the input ends first.
bool qbd_token_reader::skip_space(std::streambuf& buffer, const std::ctype<char>& classes,
                                  std::istream& ins)
{
    for (;;) {
        ready_characters ready(buffer, ins.tie());
        if (ready.empty())
            return false;
        const char* const token =
            classes.scan_not(std::ctype_base::space, ready.begin(), ready.end());
        ready.consume(token);
        if (token != ready.end())
            return true;
    }
}

// Takes characters up to the next white space, which stays in the buffer, or
// to the end of the input, which sets the stream's end-of-file state.
void qbd_token_reader::take_token(std::streambuf& buffer, const std::ctype<char>& classes,
                                  std::istream& ins)
{
    for (;;) {
        ready_characters ready(buffer, ins.tie());
        if (ready.empty()) {
            ins.setstate(std::ios_base::eofbit);
            return;
        }
        const char* const space =
            classes.scan_is(std::ctype_base::space, ready.begin(), ready.end());
        const std::size_t length = static_cast<std::size_t>(space - ready.begin());
        _too_long = _too_long || _token.size() + length > kel_string::max_word_length;
        if (_too_long)
            _token.clear();
        else
            _token.append(ready.begin(), length);
        ready.consume(space);
        if (space != ready.end())
            return;
    }
}

}  // namespace quendle_binary_data
