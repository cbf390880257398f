#ifndef KEL_STRING_H
#define KEL_STRING_H

#include <cstddef>
#include <string>

namespace kel_string {

// The longest word a reader keeps; longer ones are refused, not grown into.
constexpr std::size_t max_word_length = 65536;

// The beginning of an over-long word followed by "...", as messages show it.
std::string cut_short(const std::string& word);

// Lower-cases s in place (default locale) and returns it.
std::string& to_lower(std::string& s);

// Converts the whole text to one double.  Returns false on success; on
// failure (no number, or anything but white space after it) sets value to
// positive infinity and returns true.
bool to_double(const std::string& s, double& value);
// The same for the text from first to last.
bool to_double(const char* first, const char* last, double& value);

// The same conversion done by the system library's formatted scan alone,
// which defines it: to_double gives exactly its results, faster.
bool scan_to_double(const std::string& s, double& value);

}  // namespace kel_string

#endif
