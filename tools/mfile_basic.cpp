// mfile_basic: turns an ASCII data file on standard input into a MATLAB
// script that defines one global column-number variable per sensor, and a
// numeric data file holding the rows unchanged.

#include "converter_scripts.h"
#include "converter_support.h"
#include "converter_work.h"
#include "program_start.h"

#include <istream>
#include <ostream>
#include <string>

using namespace quendle_binary_data;

// Reads the ASCII data file on standard input and writes the script and the
// data file; the script's start time comes from the first data line.
void write_basic_script_and_data()
{
    double start_secs_since_eden = 0;
    convert_ascii_data_file(
        standard_input(), write_converter_files, mfile_basic_names.base_suffix,
        mfile_basic_names.script_extension,
        [&](const qbd_asc_header& hdr, std::ostream& mf) {
            write_mfile_basic_script(hdr, start_secs_since_eden, mf);
        },
        [&](const qbd_asc_header& hdr, std::istream& ins) {
            return take_mfile_basic_first_data_line(hdr, ins, start_secs_since_eden);
        });
}

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "mfile_basic");
    return run_reporting_errors(args.error_msg_leadin(), write_basic_script_and_data);
}
