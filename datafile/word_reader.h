#ifndef WORD_READER_H
#define WORD_READER_H

// Bounded reading of white-space separated words, for the readers of headers
// and word lists: endless input without white space must not grow a word
// without bound.

#include "kel_string.h"

#include <istream>
#include <string>

namespace quendle_binary_data {

enum class word_read_result { word, no_word, too_long };

// Reads one word as `ins >> word` does (leading white space skipped, the word
// ends before the next white space or at the end of the input) but keeps at
// most kel_string::max_word_length characters.  A longer word is not read to
// its end: word holds its beginning, the stream is left failed and the result
// is too_long.  With nothing to read the stream fails, word is left as it
// was and the result is no_word.
word_read_result read_word(std::istream& ins, std::string& word);

// read_word for a word that is a decimal number: its leading zeros carry no
// value, so once the word would grow beyond the bound they are dropped from
// it, and only a word longer without them is too long.
word_read_result read_number_word(std::istream& ins, std::string& word);

// Drops the leading zeros of number, an optional sign and then digits, but
// keeps its last digit; false when it had none to drop or is not such a
// number.
bool drop_leading_zeros(std::string& number);

using kel_string::cut_short;

// Throws qbd_error "Wrong value for " + what + ", exp=at most 65536
// characters, got=" + cut_short(word).
[[noreturn]] void throw_word_too_long(const std::string& what, const std::string& word);

// read_word for a word of a known role: true when a word was read, false
// when none was left; a word that is too long throws as above.
bool read_word(std::istream& ins, std::string& word, const std::string& what);

}  // namespace quendle_binary_data

#endif
