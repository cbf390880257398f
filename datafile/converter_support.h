#ifndef CONVERTER_SUPPORT_H
#define CONVERTER_SUPPORT_H

// Helpers shared by the header emitters and the programs that turn an ASCII
// data file into a MATLAB script or a text index plus a numeric data file.

#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

namespace quendle_binary_data {

class qbd_asc_header;

// Runs a converter's work inside its one error handler: a qbd_error is
// printed on standard error as error_msg_leadin and its message, any other
// failure as error_msg_leadin and "Unknown Exception Caught".
void run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work);

// The text as it must stand between single quotes in a MATLAB script: every
// single quote written twice, everything else unchanged.
std::string matlab_quoted(const std::string& text);

// True for a letter followed only by letters, digits and underscores.
bool is_matlab_name(const std::string& text);

// Opens file on filename for writing, replacing any file of that name.
// Throws qbd_error "Couldn't open filename: " + filename when it cannot be
// opened or when the name holds a '/' (the converters write only into the
// current directory) or a null byte (which would cut the name short).
void open_output_file(std::ofstream& file, const std::string& filename);

// Throws qbd_error when the header reader left ins failed before its end
// (a number among the label lines that could not be read): the data that
// follows could then not be copied.
void check_input_not_failed(const std::istream& ins);

// Copies everything that can still be read from ins to outs, in blocks.
// A stream that has ended or failed yields nothing.
void copy_remaining_input(std::istream& ins, std::ostream& outs);

// The opening lines of the converters' MATLAB scripts, from the comment
// lines to the open time; global_name is the structure or variable that the
// fourth line declares.
void write_script_opening(std::ostream& mf, const qbd_asc_header& hdr,
                          const std::string& base_filename, const char* global_name);

}  // namespace quendle_binary_data

#endif
