#ifndef QBD_NUMBER_TEXT_H
#define QBD_NUMBER_TEXT_H

#include <cstddef>

namespace quendle_binary_data {

// Room general_text needs for any number at a precision of at most
// max_general_precision.
constexpr int max_general_precision = 17;
constexpr std::size_t general_text_size = 32;

// Writes number at out as printf's "%.*g" with this precision writes it,
// except that every not-a-number is "nan" whatever its sign.  precision is
// 0 to max_general_precision; returns the end of the text.
char* general_text(double number, int precision, char* out);

}  // namespace quendle_binary_data

#endif
