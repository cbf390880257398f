// txt_export: turns an ASCII data file on standard input into a text index
// (the run's name, the header's keys when it has optional keys, and one
// name = column line per sensor) and a numeric data file holding the rows
// unchanged.

#include "converter_scripts.h"
#include "converter_support.h"
#include "converter_work.h"
#include "program_start.h"

using namespace quendle_binary_data;

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "txt_export");
    return run_reporting_errors(args.error_msg_leadin(), [] {
        convert_ascii_data_file(standard_input(), write_converter_files,
                                txt_export_names.base_suffix, txt_export_names.script_extension,
                                write_txt_export_index);
    });
}
