#ifndef QBD_TOKEN_READER_H
#define QBD_TOKEN_READER_H

#include "kel_string.h"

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
// when the buffer must be asked for more characters.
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

    // Reads count tokens as count reads would, and calls use(first, last)
    // with each as it is read.  The tokens that lie whole in the characters
    // the buffer has ready are taken in one sweep over them.
    template <typename Use>
    void read_tokens(std::istream& ins, const std::ctype<char>& classes, int count, Use use);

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

    // With the C locale's classes, the white space among a block of 64
    // characters is found at once, and the tokens that end in the block
    // are taken from that.
    static bool is_classic(const std::ctype<char>& classes);
    static constexpr int block_length = 64;
    // Bit k tells whether block[k] is white space in the C locale.
    static std::uint64_t space_bits(const char* block);
    template <typename Use>
    static const char* take_tokens_by_block(const char* p, const char* end, int& i, int count,
                                            const std::ctype<char>& classes, Use& use);

    std::string_view read_from_buffer(std::istream& ins, const std::ctype<char>& classes);
    bool skip_space(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);
    void take_token(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);

    // A token that reaches the end of the characters the buffer has ready.
    std::string& _token;
    bool _too_long = false;
};

template <typename Use>
void qbd_token_reader::read_tokens(std::istream& ins, const std::ctype<char>& classes, int count,
                                   Use use)
{
    int i = 0;
    while (i < count) {
        if (ins.good()) {
            std::streambuf& buffer = *ins.rdbuf();
            const char* const end = get_area::end(buffer);
            const char* p = get_area::begin(buffer);
            if (is_classic(classes))
                p = take_tokens_by_block(p, end, i, count, classes, use);
            for (; i < count; ++i) {
                // Tokens are mostly one blank apart.
                if (p != end && classes.is(std::ctype_base::space, *p))
                    ++p;
                const char* const first = classes.scan_not(std::ctype_base::space, p, end);
                const char* const last = token_end(first, end, classes);
                if (last == end)
                    break;
                p = last;
                use(first, static_cast<std::size_t>(last - first) <= kel_string::max_word_length
                               ? last
                               : first);
            }
            get_area::consume(buffer, p);
            if (i == count)
                return;
        }
        // The token reaches the end of the ready characters, or the stream
        // is not good: one read sees to it.
        const std::string_view token = read(ins, classes);
        use(token.data(), token.data() + token.size());
        ++i;
    }
}

// Takes tokens from p while a whole block lies ahead, and returns where it
// stopped: after the last token taken, or where fewer than a block's
// characters are left before end.  The starts and the ends of the block's
// tokens are found for the whole block at once, and each token takes the
// lowest of both: no token's place waits on the one before it.
template <typename Use>
const char* qbd_token_reader::take_tokens_by_block(const char* p, const char* end, int& i,
                                                   int count, const std::ctype<char>& classes,
                                                   Use& use)
{
    while (i < count && end - p >= block_length) {
        const std::uint64_t spaces = space_bits(p);
        if (spaces == 0) {
            // A token at least a block long.
            const char* const last = scan_to_space(p + block_length, end, classes);
            if (last == end)
                return p;
            use(p, static_cast<std::size_t>(last - p) <= kel_string::max_word_length ? last : p);
            ++i;
            p = last;
            continue;
        }
        // A token starts after white space or at p, and ends at the white
        // space after it.
        std::uint64_t starts = ~spaces & (spaces << 1 | 1);
        std::uint64_t ends = spaces & ~spaces << 1;
        int last = 0;
        for (; ends != 0 && i < count; ++i) {
            last = __builtin_ctzll(ends);
            use(p + __builtin_ctzll(starts), p + last);
            starts &= starts - 1;
            ends &= ends - 1;
        }
        if (i == count)
            return p + last;
        // A token that goes on past the block starts the next one.
        p += starts == 0 ? block_length : __builtin_ctzll(starts);
    }
    return p;
}

}  // namespace quendle_binary_data

#endif
