#ifndef QBD_TOKEN_READER_H
#define QBD_TOKEN_READER_H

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

private:
    bool skip_space(std::streambuf& buffer, const std::ctype<char>& classes);
    void take_token(std::streambuf& buffer, const std::ctype<char>& classes, std::istream& ins);

    // A token that reaches the end of the characters the buffer has ready.
    std::string _token;
    bool _too_long = false;
};

}  // namespace quendle_binary_data

#endif
