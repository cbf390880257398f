#ifndef CONVERTER_SCRIPTS_H
#define CONVERTER_SCRIPTS_H

// The three converters' scripts and index, apart from their mains, so that
// the fuzz target runs what the programs write: each is a writer that
// convert_ascii_data_file is given, with the names of the converter's pair.

#include <iosfwd>
#include <string>

namespace quendle_binary_data {
class qbd_asc_header;
}

// What a converter's file names are made of: the suffix base_matlab_filename
// ends the base in, and the extension of the script or index.
struct converter_names {
    const char* base_suffix;
    const char* script_extension;
};

inline constexpr converter_names mfile_basic_names{"", ".m"};
inline constexpr converter_names mfile_lookup_names{"-gld", ".m"};
inline constexpr converter_names txt_export_names{"-glv", ".txt"};

// The longest sensor name mfile_lookup's script and txt_export's index
// write; a longer one is cut to it.
inline constexpr std::string::size_type max_written_name_length = 63;

// mfile_basic's first-line reader: reads the first data line and from it the
// start time its script gives (start_secs_since_eden), checks that the base
// name is a MATLAB name, and returns the line whole, the data file's first.
// Input with no whole data line, a line longer than 4 MiB, a row that cannot
// be read, a header with neither clock and a base name that is no MATLAB
// name throw qbd_error.
std::string take_mfile_basic_first_data_line(const quendle_binary_data::qbd_asc_header& hdr,
                                             std::istream& ins, double& start_secs_since_eden);

// mfile_basic's script: one global column-number variable per sensor whose
// name is a MATLAB name, after the start time.  Only qbd_error may leave;
// any other failure here ends the program.
void write_mfile_basic_script(const quendle_binary_data::qbd_asc_header& hdr,
                              double start_secs_since_eden, std::ostream& mf);

// mfile_lookup's script: the structure sensor_lookup, one field per sensor
// holding its column number, plus the header's entries when it has optional
// keys.  Only qbd_error may leave; any other failure here ends the program.
void write_mfile_lookup_script(const quendle_binary_data::qbd_asc_header& hdr, std::ostream& mf);

// txt_export's index: the run's name, the header's keys when it has optional
// keys, and one "name = column ;" line per sensor.  Only qbd_error may leave;
// any other failure here ends the program.
void write_txt_export_index(const quendle_binary_data::qbd_asc_header& hdr, std::ostream& mf);

#endif
