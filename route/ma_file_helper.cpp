/*
 * Builds the file name once, in the constructor, and records whether the number allowed it;
 * write_header tests that flag before it writes.
 */
#include "ma_file_helper.h"

#include <cstdio>

namespace quendle_mission_arguments {

namespace {

// A shorter behaviour name is used whole.
const std::string::size_type num_chars_of_behavior_name = 6;
const char* const ma_extension = ".ma";

}  // namespace

ma_file_helper::ma_file_helper(const char* behavior_name, int filenumber)
    : _behavior_name(behavior_name),
      _filename_legal(false)
{
    if (filenumber < 0 || filenumber > 99)
        return;
    char number[16];
    // Zero padding gives each accepted number two digits: goto_list with 7 becomes goto_l07.ma,
    // its first six characters being goto_l.
    std::snprintf(number, sizeof number, "%02d", filenumber);
    _filename = _behavior_name.substr(0, num_chars_of_behavior_name) + number + ma_extension;
    _filename_legal = true;
}

bool ma_file_helper::write_header(std::ostream& o) const
{
    if (!_filename_legal)
        return true;
    write_key_value("behavior_name", behavior_name(), o);
    return false;
}

void ma_file_helper::write_trailer(std::ostream&) const {}

}  // namespace quendle_mission_arguments
