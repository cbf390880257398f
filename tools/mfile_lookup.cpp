// mfile_lookup: turns an ASCII data file on standard input into a MATLAB
// script that builds the structure sensor_lookup (one field per sensor
// holding its column number, plus the header's entries when it has optional
// keys), and a numeric data file holding the rows unchanged.

#include "converter_scripts.h"
#include "converter_support.h"
#include "converter_work.h"
#include "program_start.h"

using namespace quendle_binary_data;

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "mfile_lookup");
    return run_reporting_errors(args.error_msg_leadin(), [] {
        convert_ascii_data_file(standard_input(), write_converter_files,
                                mfile_lookup_names.base_suffix,
                                mfile_lookup_names.script_extension, write_mfile_lookup_script);
    });
}
