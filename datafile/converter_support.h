#ifndef CONVERTER_SUPPORT_H
#define CONVERTER_SUPPORT_H

// Helpers shared by the header emitters and the programs that turn an ASCII
// data file into a MATLAB script or a text index plus a numeric data file.

#include "program_error_handler.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace quendle_binary_data {

class qbd_asc_header;

// Writes a converter's two files, the script or index with write_script and
// then the data file with write_data, each to a temporary file beside it; puts
// both in place once both are complete, all or neither, under the directory's
// lock so that another run's pair cannot come between them, and only then
// prints the script's name, so that a failed run leaves the files of an
// earlier one as they were and never one without the other.  A name that holds
// a '/' or a null byte throws qbd_error "Couldn't open filename: " + that
// name; a file that cannot be created, or one that another user owns in a
// sticky directory, throws io_failure_error with that message, one that cannot
// be written whole or put in place "Couldn't write filename: " + its name, a
// lock held by another for the whole wait "Couldn't lock directory: " + the
// current directory's absolute path, an earlier file that could not be put
// back after a failed commit "Couldn't restore filename: " + its name + ", the
// earlier file is kept as " + the temporary name, and a name that cannot be
// printed "Error writing standard output".
void write_converter_files(const std::string& script_filename,
                           const std::function<void(std::ostream&)>& write_script,
                           const std::string& dat_filename,
                           const std::function<void(std::ostream&)>& write_data);

// The base of a converter's file names: the header's filename, a hyphen,
// its filename_extension and suffix, with every '-' turned into '_'.
std::string base_matlab_filename(const qbd_asc_header& hdr, const std::string& suffix);

// The text as it must stand between single quotes in a MATLAB script: every
// single quote written twice, everything else unchanged.
std::string matlab_quoted(const std::string& text);

// True for a letter followed only by letters, digits and underscores.
bool is_matlab_name(const std::string& text);

// Throws qbd_error when the header reader left ins failed before its end
// (a number among the label lines that could not be read): the data that
// follows could then not be copied.
void check_input_not_failed(const std::istream& ins);

// Copies everything that can still be read from ins to outs, in blocks,
// until outs fails.  A stream that has ended or failed yields nothing.
void copy_remaining_input(std::istream& ins, std::ostream& outs);

// The opening lines of the converters' MATLAB scripts, from the comment
// lines to the open time; global_name is the structure or variable that the
// fourth line declares.
void write_script_opening(std::ostream& mf, const qbd_asc_header& hdr,
                          const std::string& base_filename, const char* global_name);

}  // namespace quendle_binary_data

#endif
