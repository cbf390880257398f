#include "kel_string.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace kel_string {

std::string& to_lower(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool to_double(const std::string& s, double& value)
{
    char trailing;
    if (std::sscanf(s.c_str(), " %lf %c", &value, &trailing) == 1)
        return false;
    value = std::numeric_limits<double>::infinity();
    return true;
}

}  // namespace kel_string
