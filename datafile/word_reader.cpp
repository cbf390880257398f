/*
 * Takes one word straight from the stream buffer, so that the length is checked before each
 * character is stored. The three-argument read_word calls the two-argument one, turns its too_long
 * result into a qbd_error and its no_word result into false. The error message quotes the word as
 * cut_short returns it.
 */
#include "word_reader.h"

#include "kel_string.h"
#include "qbd_error.h"

#include <locale>
#include <sstream>

namespace quendle_binary_data {

namespace {
const std::string::size_type shown_length = 64;
}

word_read_result read_word(std::istream& ins, std::string& word)
{
    const std::istream::sentry skip_white_space(ins);
    // Returning before the clear is what keeps the caller's old word when only white space or
    // nothing is left.
    if (!skip_white_space)
        return word_read_result::no_word;
    word.clear();
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(ins.getloc());
    std::streambuf& buffer = *ins.rdbuf();
    using traits = std::streambuf::traits_type;
    try {
        for (;;) {
            const std::streambuf::int_type c = buffer.sgetc();
            if (traits::eq_int_type(c, traits::eof())) {
                ins.setstate(std::ios::eofbit);
                break;
            }
            const char ch = traits::to_char_type(c);
            if (ctype.is(std::ctype_base::space, ch))
                break;
            // sgetc only peeks, so a word of exactly the maximum length still passes when white
            // space follows, and the first excess character stays unread.
            if (word.size() == kel_string::max_word_length) {
                ins.setstate(std::ios::failbit);
                return word_read_result::too_long;
            }
            word += ch;
            buffer.sbumpc();
        }
    } catch (const std::ios::failure&) {
        // A read error, which the stream's own extraction records as bad.
        ins.setstate(std::ios::badbit);
    }
    // Characters gathered before a read error still count as a word.
    if (word.empty()) {
        ins.setstate(std::ios::failbit);
        return word_read_result::no_word;
    }
    return word_read_result::word;
}

std::string cut_short(const std::string& word)
{
    return word.substr(0, shown_length) + "...";
}

void throw_word_too_long(const std::string& what, const std::string& word)
{
    std::ostringstream msg;
    msg << "Wrong value for " << what << ", exp=at most " << kel_string::max_word_length
        << " characters, got=" << cut_short(word);
    throw qbd_error(msg);
}

bool read_word(std::istream& ins, std::string& word, const std::string& what)
{
    const word_read_result result = read_word(ins, word);
    if (result == word_read_result::too_long)
        throw_word_too_long(what, word);
    return result == word_read_result::word;
}

}  // namespace quendle_binary_data
