#ifndef QUENDLE_MA_BARG_SECTION_H
#define QUENDLE_MA_BARG_SECTION_H

#include "section.h"

#include <ostream>

namespace quendle_mission_arguments {

// Writes the "b_arg" section of behaviour arguments.
class barg_section : public section {
public:
    void write_start_barg_section(std::ostream& o) const;
    void write_end_barg_section(std::ostream& o) const;

    // One argument line: "b_arg: name(units) value", then " # comment" when
    // comment is neither null nor empty.  The value takes the stream's
    // current number format.
    void write_barg(const char* arg_name, const char* arg_units, double arg_value, std::ostream& o,
                    const char* comment) const;

private:
    const char* section_name() const;
};

}  // namespace quendle_mission_arguments

#endif
