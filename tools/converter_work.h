#ifndef CONVERTER_WORK_H
#define CONVERTER_WORK_H

// The converters' work on their input, apart from their mains: the header,
// the names of the pair of files, the script or index and the data file that
// holds the rest of the input unchanged.  Where the pair goes is the
// caller's: the programs put it in place in the current directory
// (write_converter_files), a test may keep it in memory.

#include "program_error_handler.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace quendle_binary_data {
class qbd_asc_header;
}

// Writes a converter's pair: the script or index named script_filename with
// write_script, then the data file named dat_filename with write_data, and
// keeps both or, when either throws, neither.
using converter_files_writer = std::function<void(
    const std::string& script_filename, const std::function<void(std::ostream&)>& write_script,
    const std::string& dat_filename, const std::function<void(std::ostream&)>& write_data)>;

// Writes a converter's script or index for the header.
using converter_script_writer =
    std::function<void(const quendle_binary_data::qbd_asc_header&, std::ostream&)>;

// Reads the first data line after the header, for a script that needs it,
// and returns it whole, the start of the data file.  A qbd_error it throws
// refuses the input before any file is written.
using first_data_line_reader =
    std::function<std::string(const quendle_binary_data::qbd_asc_header&, std::istream&)>;

// Reads the header of the ASCII data file in and writes, with write_files,
// the script (write_script) named base + script_extension and the data file
// base + ".dat", base being base_matlab_filename(header, base_suffix).  The
// data file holds what take_first_data_line returned, when it is given, and
// then the rest of in unchanged.  Without it, a header that was not read to
// its end is refused (check_input_not_failed).  An error in the data throws
// qbd_error; a failed read of in throws io_failure_error "Error reading " +
// in.name (run_reading), from inside write_data when the data file's copy
// met it, so that a data file cut short is never kept.
void convert_ascii_data_file(const quendle_binary_data::named_input& in,
                             const converter_files_writer& write_files,
                             const std::string& base_suffix, const std::string& script_extension,
                             const converter_script_writer& write_script,
                             const first_data_line_reader& take_first_data_line = nullptr);

#endif
