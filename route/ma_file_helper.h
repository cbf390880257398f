#ifndef QUENDLE_MA_FILE_HELPER_H
#define QUENDLE_MA_FILE_HELPER_H

#include "barg_section.h"
#include "key_value.h"

#include <ostream>
#include <string>

namespace quendle_mission_arguments {

// The writer of one behaviour's mission-argument file.  It derives the file
// name from the behaviour name and a file number of 0 to 99; any other
// number leaves the name empty and not legal.
class ma_file_helper : public key_value, public barg_section {
public:
    ma_file_helper(const char* behavior_name, int filenumber);

    // Writes the line behavior_name=<name>.  Returns true, writing nothing,
    // when the file name is not legal.
    bool write_header(std::ostream& o) const;
    // A mission-argument file has no closing line.
    void write_trailer(std::ostream& o) const;

    const char* filename() const { return _filename.c_str(); }
    bool is_filename_legal() const { return _filename_legal; }
    const char* behavior_name() const { return _behavior_name.c_str(); }

private:
    std::string _behavior_name;
    bool _filename_legal;
    std::string _filename;
};

}  // namespace quendle_mission_arguments

#endif
