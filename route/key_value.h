#ifndef QUENDLE_MA_KEY_VALUE_H
#define QUENDLE_MA_KEY_VALUE_H

#include <ostream>

namespace quendle_mission_arguments {

// Writes key lines: key=value, no blanks around the '='.
class key_value {
public:
    void write_key_value(const char* key, const char* value, std::ostream& o) const
    {
        o << key << "=" << value << std::endl;
    }
};

}  // namespace quendle_mission_arguments

#endif
