#ifndef CONVERTER_FILES_IN_MEMORY_H
#define CONVERTER_FILES_IN_MEMORY_H

// A converter's pair kept in memory, for the tests and the fuzz target that
// run the converters' work without writing files.

#include "converter_work.h"

#include <sstream>
#include <string>

// The names and texts of the pair the last writer() was given; as
// write_converter_files puts a pair in place, both are kept only once both
// were written without an exception, else the earlier ones stay.
struct converter_files_in_memory {
    std::string script_filename;
    std::string script;
    std::string dat_filename;
    std::string dat;

    // A writer that keeps the pair here.
    converter_files_writer writer()
    {
        return [this](const std::string& script_name,
                      const std::function<void(std::ostream&)>& write_script,
                      const std::string& dat_name,
                      const std::function<void(std::ostream&)>& write_data) {
            std::ostringstream script_text;
            std::ostringstream dat_text;
            write_script(script_text);
            write_data(dat_text);
            script_filename = script_name;
            script = script_text.str();
            dat_filename = dat_name;
            dat = dat_text.str();
        };
    }
};

#endif
