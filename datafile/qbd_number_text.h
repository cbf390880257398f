#ifndef QBD_NUMBER_TEXT_H
#define QBD_NUMBER_TEXT_H

#include <cstddef>

namespace quendle_binary_data {

// Rows write doubles as "%.15g".
constexpr int double_precision = 15;

// Room general_text needs for any number at a precision of at most
// max_general_precision.
constexpr int max_general_precision = 17;
constexpr std::size_t general_text_size = 32;

// Writes number at out as printf's "%.*g" with this precision writes it,
// except that every not-a-number is "nan" whatever its sign.  precision is
// 0 to max_general_precision; returns the end of the text.
char* general_text(double number, int precision, char* out);

// True when the text from first to last reads as a normal double and is
// exactly what general_text writes for it at this precision (1 to 15): at
// most precision significant digits laid out as "%.*g" lays them out, and a
// decimal exponent from -307 to 307.  Such a text can be copied through.
bool is_general_text(const char* first, const char* last, int precision);

// Longest text for which is_general_text can be true.
constexpr std::size_t max_general_text_length = 22;

}  // namespace quendle_binary_data

#endif
