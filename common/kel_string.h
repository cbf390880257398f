#ifndef KEL_STRING_H
#define KEL_STRING_H

#include <string>

namespace kel_string {

// Lower-cases s in place (default locale) and returns it.
std::string& to_lower(std::string& s);

// Converts the whole text to one double.  Returns false on success; on
// failure (no number, or anything but white space after it) sets value to
// positive infinity and returns true.
bool to_double(const std::string& s, double& value);

}  // namespace kel_string

#endif
