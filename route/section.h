/*
 * Formats the marker lines around a section, and comments that start with comment_char. No state
 * is kept, so pairing each start with an end of the same name is up to the caller.
 */
#ifndef QUENDLE_MA_SECTION_H
#define QUENDLE_MA_SECTION_H

#include <ostream>

namespace quendle_mission_arguments {

// Writes the start and end lines of a named section and comments.
class section {
public:
    void write_start_section(const char* section_name, std::ostream& o) const
    {
        o << "<start:" << section_name << ">" << std::endl;
    }

    void write_end_section(const char* section_name, std::ostream& o) const
    {
        o << "<end:" << section_name << ">" << std::endl;
    }

    // With both spaces and no newline, "loop" comes out as " # loop" and the caller must end the
    // line.
    void write_comment(const char* comment, std::ostream& o, bool leading_space,
                       bool trailing_space, bool trailing_newline) const
    {
        if (leading_space)
            o << ' ';
        o << comment_char();
        if (trailing_space)
            o << ' ';
        o << comment;
        if (trailing_newline)
            o << std::endl;
    }

    char comment_char() const { return '#'; }
};

}  // namespace quendle_mission_arguments

#endif
