#ifndef QBD_TOKEN_READER_H
#define QBD_TOKEN_READER_H

#include "kel_string.h"
#include "qbd_text_scans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <locale>
#include <string>
#include <string_view>

namespace quendle_binary_data {

// Reads the white-space-separated tokens of an ASCII data file's rows from
// any input stream.  It leaves the stream's position and state as the
// stream's own extraction of a string would leave them, but scans the
// stream buffer's characters in place instead of going through the
// extraction for every token.  The stream tied to the input is flushed only
// when the buffer must be asked for more characters and has none that it
// can hand out at once.
class qbd_token_reader {
public:
    // A token that runs past the characters the buffer has ready is gathered
    // in long_token, which the caller keeps from reader to reader so that
    // its room is made once.
    explicit qbd_token_reader(std::string& long_token) : _token(long_token) {}

    // Reads the next token of ins, white space (as classes, the stream's
    // character classes, define it) skipped.  The token is empty when the
    // input has ended or the stream was not good.  A token longer than
    // kel_string::max_word_length is read to its end but given as the empty
    // token, which no number is.  The text stays valid until the next read
    // from ins.
    std::string_view read(std::istream& ins, const std::ctype<char>& classes);

    // Reads count tokens as count reads would, and hands each that is not the
    // missing-value token "NaN" to take(index, first, last), index counting
    // the tokens of this call from 0, in ascending order: most tokens of a
    // row are "NaN", and take no call.  text_scans::token_room characters
    // can be read from first, whatever the token's length (a short token
    // near the end of the characters ready is handed on from a copy with
    // room after it).  take.wants_any(first, last) tells whether take wants
    // any of the tokens from index first up to last; the tokens of a block
    // that it wants none of are counted, not taken one by one.  The tokens
    // that lie whole in the characters the buffer has ready are taken in
    // one sweep over them.
    template <typename Take>
    void read_tokens(std::istream& ins, const std::ctype<char>& classes, int count, Take& take);

private:
    // The get area of a stream buffer, reached through pointers to its
    // protected members, which a class derived from it may form for any
    // stream buffer.
    struct get_area : std::streambuf {
        static const char* begin(std::streambuf& buffer) { return (buffer.*&get_area::gptr)(); }
        static const char* end(std::streambuf& buffer) { return (buffer.*&get_area::egptr)(); }
        static void consume(std::streambuf& buffer, const char* up_to)
        {
            (buffer.*&get_area::gbump)(static_cast<int>(up_to - begin(buffer)));
        }
    };

    class ready_characters;

    // The end of the token at the start of [first, last), or last when it
    // may go on beyond.  Most tokens are "NaN": told from three characters
    // and the white space after them, without a scan that ends somewhere
    // new each time.
    static const char* token_end(const char* first, const char* last,
                                 const std::ctype<char>& classes)
    {
        if (last - first > 3 && first[0] == 'N' && first[1] == 'a' && first[2] == 'N' &&
            classes.is(std::ctype_base::space, first[3]))
            return first + 3;
        return scan_to_space(first, last, classes);
    }
    static const char* scan_to_space(const char* first, const char* last,
                                     const std::ctype<char>& classes);

    static bool is_missing(const char* first, const char* last)
    {
        return last - first == 3 && first[0] == 'N' && first[1] == 'a' && first[2] == 'N';
    }
    // The token from first to last, or the empty token at first when it is
    // too long.
    static const char* bounded_end(const char* first, const char* last)
    {
        return static_cast<std::size_t>(last - first) <= kel_string::max_word_length ? last : first;
    }

    template <typename Take>
    static void take_with_room(Take& take, int index, const char* first, const char* last,
                               const char* readable_end);

    // With the C locale's classes, the tokens among a block of 64
    // characters are found at once.
    static bool is_classic(const std::ctype<char>& classes);
    static constexpr int block_length = 64;
    template <typename Take>
    static const char* take_tokens_by_block(const char* p, const char* end, int& i, int count,
                                            const std::ctype<char>& classes, Take& take);
    static std::uint64_t up_to_last_end(const text_scans::block_tokens& tokens);
    static std::uint64_t lowest_bits(std::uint64_t bits, int count);
    template <typename Take>
    static void take_numbers(const char* block, const text_scans::block_tokens& tokens, int index,
                             Take& take);
    static const char* after_block_tokens(const char* block,
                                          const text_scans::block_tokens& tokens);

    std::string_view read_from_buffer(std::istream& ins, const std::ctype<char>& classes);
    bool skip_space(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);
    void take_token(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);

    // A token that reaches the end of the characters the buffer has ready.
    std::string& _token;
    bool _too_long = false;
};

template <typename Take>
void qbd_token_reader::read_tokens(std::istream& ins, const std::ctype<char>& classes, int count,
                                   Take& take)
{
    int i = 0;
    while (i < count) {
        if (ins.good()) {
            std::streambuf& buffer = *ins.rdbuf();
            const char* const end = get_area::end(buffer);
            const char* p = get_area::begin(buffer);
            if (is_classic(classes))
                p = take_tokens_by_block(p, end, i, count, classes, take);
            for (; i < count; ++i) {
                // Tokens are mostly one blank apart.
                if (p != end && classes.is(std::ctype_base::space, *p))
                    ++p;
                const char* const first = classes.scan_not(std::ctype_base::space, p, end);
                const char* const last = token_end(first, end, classes);
                if (last == end)
                    break;
                p = last;
                if (!is_missing(first, last))
                    take_with_room(take, i, first, bounded_end(first, last), end);
            }
            get_area::consume(buffer, p);
            if (i == count)
                return;
        }
        // The token reaches the end of the ready characters, or the stream
        // is not good: one read sees to it.
        const std::string_view token = read(ins, classes);
        const char* const after_token = token.data() + token.size();
        if (!is_missing(token.data(), after_token))
            take_with_room(take, i, token.data(), after_token, after_token);
        ++i;
    }
}

// Hands the token on as it stands when the room after its start can be
// read, or else from a copy with room after it.
template <typename Take>
void qbd_token_reader::take_with_room(Take& take, int index, const char* first, const char* last,
                                      const char* readable_end)
{
    if (readable_end - first >= static_cast<std::ptrdiff_t>(text_scans::token_room)) {
        take(index, first, last);
        return;
    }
    char room[text_scans::token_room] = {};
    std::copy(first, last, room);
    take(index, room, room + (last - first));
}

// Takes tokens from p while a whole block and the room after it lie ahead,
// and returns where it stopped: after the last token taken, or where fewer
// characters than those are left before end.  The numbers among a block's
// tokens, each with its index, are found from the block's masks alone: the
// missing values take no step, and no branch on which a token is, which
// rows mixing the two at random would often mispredict.
template <typename Take>
const char* qbd_token_reader::take_tokens_by_block(const char* p, const char* end, int& i,
                                                   int count, const std::ctype<char>& classes,
                                                   Take& take)
{
    int index = i;
    // A token handed on from a block starts in it: with the room after the
    // block, the room after its start can be read.
    while (index < count && end - p >= block_length + static_cast<int>(text_scans::token_room)) {
        text_scans::block_tokens tokens = text_scans::classic_block_tokens(p);
        if (tokens.starts == 1 && tokens.ends == 0) {
            // A token at least a block long, so no missing value.
            const char* const last = scan_to_space(p + block_length, end, classes);
            if (last == end)
                break;
            take(index++, p, bounded_end(p, last));
            p = last;
            continue;
        }
        const int ending = text_scans::bit_count(tokens.ends);
        if (ending >= count - index) {
            // The row ends in the block, after the token that ends first
            // but for as many as the row has left.
            tokens.ends = lowest_bits(tokens.ends, count - index);
            tokens.starts &= up_to_last_end(tokens);
            if (take.wants_any(index, count))
                take_numbers(p, tokens, index, take);
            index = count;
            p += text_scans::highest_bit(tokens.ends);
            break;
        }
        if (take.wants_any(index, index + ending))
            take_numbers(p, tokens, index, take);
        index += ending;
        p = after_block_tokens(p, tokens);
    }
    i = index;
    return p;
}

// Bits 0 to the block's last token end, none when no token ends in it.
inline std::uint64_t qbd_token_reader::up_to_last_end(const text_scans::block_tokens& tokens)
{
    return tokens.ends == 0 ? 0 : ~std::uint64_t(0) >> (63 - text_scans::highest_bit(tokens.ends));
}

// The lowest count of the bits set in bits.
inline std::uint64_t qbd_token_reader::lowest_bits(std::uint64_t bits, int count)
{
    std::uint64_t lowest = 0;
    for (; count > 0; --count) {
        lowest |= bits & (0 - bits);
        bits &= bits - 1;
    }
    return lowest;
}

// Hands on the numbers among the tokens that end in the block, index being
// the first such token's.  Inlined in the loop over the blocks, as its
// masks are.
template <typename Take>
[[gnu::always_inline]] inline void
qbd_token_reader::take_numbers(const char* block, const text_scans::block_tokens& tokens, int index,
                               Take& take)
{
    std::uint64_t number_starts =
        tokens.starts & up_to_last_end(tokens) & ~text_scans::missing_starts(block, tokens);
    for (; number_starts != 0; number_starts &= number_starts - 1) {
        const int first = text_scans::lowest_bit(number_starts);
        const std::uint64_t before = (std::uint64_t(1) << first) - 1;
        const int last = text_scans::lowest_bit(tokens.ends & ~before);
        take(index + text_scans::bit_count(tokens.starts & before), block + first, block + last);
    }
}

// Where the tokens that end in the block are followed by the next one, which
// goes on past the block, or else the block's end.
inline const char* qbd_token_reader::after_block_tokens(const char* block,
                                                        const text_scans::block_tokens& tokens)
{
    const std::uint64_t open_start = tokens.starts & ~up_to_last_end(tokens);
    return block + (open_start == 0 ? block_length : text_scans::lowest_bit(open_start));
}

}  // namespace quendle_binary_data

#endif
