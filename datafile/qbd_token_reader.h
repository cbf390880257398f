#ifndef QBD_TOKEN_READER_H
#define QBD_TOKEN_READER_H

#include "kel_string.h"

#include <istream>
#include <locale>
#include <string>
#include <string_view>

namespace quendle_binary_data {

// Reads the white-space-separated tokens of an ASCII data file's rows from
// any input stream.  It leaves the stream's position and state as the
// stream's own extraction of a string would leave them, but scans the
// stream buffer's characters in place instead of going through the
// extraction for every token.
class qbd_token_reader {
public:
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

    bool skip_space(std::streambuf& buffer, const std::ctype<char>& classes);
    void take_token(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);

    // A token that reaches the end of the characters the buffer has ready.
    std::string _token;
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

}  // namespace quendle_binary_data

#endif
