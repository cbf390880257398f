/*
 * Takes one white-space delimited word at a time straight from a stream's buffer and holds it to
 * kel_string::max_word_length characters. A single template does the scanning and asks a callback
 * to shorten a word that is full: plain words refuse, number words give up their leading zeros.
 * The result and the stream's state bits together tell a word, nothing to read and a word too long
 * apart, and the overload that takes a role turns the last into a qbd_error.
 */
#include "word_reader.h"

#include "kel_string.h"
#include "qbd_error.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>

namespace quendle_binary_data {

namespace {

// read_word, where make_room(word) is asked to shorten a word at the bound
// before it grows; the word is too long when it cannot.
template <typename MakeRoom>
word_read_result read_bounded_word(std::istream& ins, std::string& word, MakeRoom make_room)
{
    const std::istream::sentry skip_white_space(ins);
    if (!skip_white_space)
        return word_read_result::no_word;
    // Cleared only once the sentry has succeeded, so a stream with nothing left keeps the caller's
    // word.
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
            // Tested before the append, while ch is still unread: a word of exactly the bound
            // passes when white space or the end follows, and on too_long the character that did
            // not fit stays in the stream.
            if (word.size() == kel_string::max_word_length && !make_room(word)) {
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
    // With skipws off the sentry leaves white space in place, so the first character can end the
    // word before anything is taken.
    if (word.empty()) {
        ins.setstate(std::ios::failbit);
        return word_read_result::no_word;
    }
    return word_read_result::word;
}

}  // namespace

word_read_result read_word(std::istream& ins, std::string& word)
{
    return read_bounded_word(ins, word, [](std::string&) { return false; });
}

word_read_result read_number_word(std::istream& ins, std::string& word)
{
    bool dropped_zeros = false;
    const word_read_result result = read_bounded_word(ins, word, [&](std::string& number) {
        if (!drop_leading_zeros(number))
            return false;
        dropped_zeros = true;
        return true;
    });
    // Dropping zeros midway keeps one that later digits make a leading zero: a full word of zeros
    // becomes 0, reading 12 makes it 012, and this pass leaves 12.
    if (dropped_zeros)
        drop_leading_zeros(word);
    return result;
}

bool drop_leading_zeros(std::string& number)
{
    const bool has_sign = !number.empty() && (number[0] == '+' || number[0] == '-');
    const std::string::size_type first = has_sign ? 1 : 0;
    const auto is_digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (number.size() <= first || !std::all_of(number.begin() + first, number.end(), is_digit))
        return false;
    // For -007 first is 1 and zeros_end is 3, leaving -7. For 000 the search finds nothing and the
    // minimum picks the last index, leaving 0.
    const std::string::size_type zeros_end =
        std::min(number.find_first_not_of('0', first), number.size() - 1);
    if (zeros_end == first)
        return false;
    number.erase(first, zeros_end - first);
    return true;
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
