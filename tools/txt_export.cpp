// txt_export: turns an ASCII data file on standard input into a text index
// (the run's name, the header's keys when it has optional keys, and one
// name = column line per sensor) and a numeric data file holding the rows
// unchanged.

#include "converter_support.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "standard_descriptors.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

using namespace quendle_binary_data;

// filename-extension-glv with every '-' turned into '_'.
std::string base_matlab_filename(const qbd_asc_header& hdr)
{
    std::string m_filename = hdr.filename + "-" + hdr.filename_extension + "-glv";
    std::replace(m_filename.begin(), m_filename.end(), '-', '_');
    return m_filename;
}

// Writes the index file.  Only qbd_error may leave; any other failure here
// ends the program.
void gen_the_txt_file(const qbd_asc_header& hdr, std::ofstream& mf)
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

int main(int, char**)
{
    open_closed_standard_descriptors();
    const std::string error_msg_leadin = "ERROR prog: txt_export: ";
    return run_reporting_errors(error_msg_leadin, [] {
        qbd_asc_header hdr(std::cin);
        check_input_not_failed(std::cin);
        const std::string base_filename = base_matlab_filename(hdr);
        write_converter_files(
            base_filename + ".txt", [&](std::ofstream& mf) { gen_the_txt_file(hdr, mf); },
            base_filename + ".dat", [](std::ofstream& dat) { copy_remaining_input(std::cin, dat); });
    });
}
