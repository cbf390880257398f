#ifndef NUMBER_READER_H
#define NUMBER_READER_H

#include <istream>
#include <sstream>
#include <string>

namespace route_input {

enum class read_status { number, end_of_input, not_a_number, too_long, read_error };

// Reads numbers as `in >> x` reads a double, taking the same characters and
// giving the same value or failure, but keeps at most
// kel_string::max_word_length characters of a number's text: a longer number
// is not read to its end, text() holds its beginning and the result is
// too_long.  Leading zeros are kept as one, as the extraction keeps them.
class number_reader {
public:
    // end_of_input when only white space is left; read_error when a read of
    // in failed (read_failed), also inside a number, whose text is then cut
    // short.
    read_status read(std::istream& in, double& x);
    // The text of the number read last, as it was kept.
    const std::string& text() const { return _text; }

private:
    std::string _text;
    // Converts the text kept; made once, as the numbers are many.
    std::istringstream _converter;
};

}  // namespace route_input

#endif
