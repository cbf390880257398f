/*
 * Splits one ASCII data input into a script made from its header and a data file made from what
 * follows. The stream is read strictly forward: header, optional first line, then the rest during
 * the data file's write.
 */
#include "converter_work.h"

#include "converter_support.h"
#include "qbd_asc_header.h"

#include <istream>
#include <ostream>

using quendle_binary_data::base_matlab_filename;
using quendle_binary_data::check_input_not_failed;
using quendle_binary_data::check_read;
using quendle_binary_data::copy_remaining_input;
using quendle_binary_data::named_input;
using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::run_reading;

void convert_ascii_data_file(const named_input& in, const converter_files_writer& write_files,
                             const std::string& base_suffix, const std::string& script_extension,
                             const converter_script_writer& write_script,
                             const first_data_line_reader& take_first_data_line)
{
    run_reading({in}, [&] {
        const qbd_asc_header hdr(in.stream);
        std::string first_data_line;
        if (take_first_data_line)
            first_data_line = take_first_data_line(hdr, in.stream);
        else
            check_input_not_failed(in.stream);
        const std::string base_filename = base_matlab_filename(hdr, base_suffix);
        // Both writers capture locals by reference, so write_files must call them before it
        // returns.
        write_files(
            base_filename + script_extension, [&](std::ostream& file) { write_script(hdr, file); },
            base_filename + ".dat",
            [&](std::ostream& dat) {
                // Already taken from the stream, so the copy below would miss it; empty when no
                // reader was given.
                dat << first_data_line;
                copy_remaining_input(in.stream, dat);
                check_read(in);
            });
    });
}
