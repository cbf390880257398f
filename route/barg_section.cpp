/*
 * Writes behaviour arguments by handing one fixed section name to the inherited start and end
 * writers and formatting each argument line itself.
 */
#include "barg_section.h"

namespace quendle_mission_arguments {

void barg_section::write_start_barg_section(std::ostream& o) const
{
    write_start_section(section_name(), o);
}

void barg_section::write_end_barg_section(std::ostream& o) const
{
    write_end_section(section_name(), o);
}

void barg_section::write_barg(const char* arg_name, const char* arg_units, double arg_value,
                              std::ostream& o, const char* comment) const
{
    o << "b_arg: " << arg_name << "(" << arg_units << ") " << arg_value;
    // No newline is asked of write_comment, because the endl below ends the line with or without a
    // comment.
    if (comment != nullptr && *comment != '\0')
        write_comment(comment, o, true, true, false);
    o << std::endl;
}

const char* barg_section::section_name() const
{
    return "b_arg";
}

}  // namespace quendle_mission_arguments
