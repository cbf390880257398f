// txt_export: turns an ASCII data file on standard input into a text index
// (the run's name, the header's keys when it has optional keys, and one
// name = column line per sensor) and a numeric data file holding the rows
// unchanged.

#include "converter_support.h"
#include "converter_work.h"
#include "program_start.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <ostream>
#include <string>

using namespace quendle_binary_data;

// What the base of the file names ends in.
const char* const base_suffix = "-glv";

// Writes the index file.  Only qbd_error may leave; any other failure here
// ends the program.
void gen_the_txt_file(const qbd_asc_header& hdr, std::ostream& mf)
{
    qbd_errors_only([&] {
        mf << "run_name = '" << matlab_quoted(hdr.filename_label) << "';\n";
        if (hdr.hasOptionalKeys()) {
            hdr.segment_filenames_to_matlab_exe(mf);
            hdr.required_keys_to_matlab_exe(mf);
            hdr.optional_keys_to_matlab_exe(mf);
        }
        const std::string::size_type max_length = 63;
        for (int i = 1; i <= hdr.sensors_per_cycle; ++i) {
            const std::string name_copy = hdr.sensor_list[i - 1].name.substr(0, max_length);
            mf << name_copy << " = " << i << " ;\n";
        }
    });
}

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "txt_export");
    return run_reporting_errors(args.error_msg_leadin(), [] {
        convert_ascii_data_file(standard_input(), write_converter_files, base_suffix, ".txt",
                                gen_the_txt_file);
    });
}
