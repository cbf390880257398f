// mfile_lookup: turns an ASCII data file on standard input into a MATLAB
// script that builds the structure sensor_lookup (one field per sensor
// holding its column number, plus the header's entries when it has optional
// keys), and a numeric data file holding the rows unchanged.

#include "converter_support.h"
#include "converter_work.h"
#include "program_start.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <ostream>
#include <string>

using namespace quendle_binary_data;

// What the base of the file names ends in.
const char* const base_suffix = "-gld";

// Writes the script.  Only qbd_error may leave; any other failure here ends
// the program.
void gen_the_m_file(const qbd_asc_header& hdr, std::ostream& mf)
{
    qbd_errors_only([&] {
        const std::string base_filename = base_matlab_filename(hdr, base_suffix);
        write_script_opening(mf, hdr, base_filename, "sensor_lookup");
        mf << "sensor_lookup = struct(...\n";
        // Every entry but the last continues the call; the header's entries,
        // when there are any, come after the sensors and close it.
        const bool header_entries = hdr.hasOptionalKeys();
        const std::string::size_type max_length = 63;
        const int n = hdr.sensors_per_cycle;
        for (int i = 1; i <= n; ++i) {
            const std::string name_copy = hdr.sensor_list[i - 1].name.substr(0, max_length);
            mf << "'" << matlab_quoted(name_copy) << "'," << i
               << (i < n || header_entries ? " ,...\n" : ");\n");
        }
        if (header_entries) {
            hdr.segment_filenames_to_matlab_struct(mf, false);
            hdr.required_keys_to_matlab_struct(mf, false);
            hdr.optional_keys_to_matlab_struct(mf, true);
        } else if (n == 0) {
            mf << ");\n";
        }
        mf << "data = load('" << matlab_quoted(base_filename) << ".dat');\n";
    });
}

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "mfile_lookup");
    return run_reporting_errors(args.error_msg_leadin(), [] {
        convert_ascii_data_file(standard_input(), write_converter_files, base_suffix, ".m",
                                gen_the_m_file);
    });
}
