// mfile_basic: turns an ASCII data file on standard input into a MATLAB
// script that defines one global column-number variable per sensor, and a
// numeric data file holding the rows unchanged.

#include "converter_support.h"
#include "program_start.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"
#include "word_reader.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

using namespace quendle_binary_data;

// Writes the script.  Only qbd_error may leave; any other failure here ends
// the program.
void gen_the_m_file(const qbd_asc_header& hdr, double start_secs_since_eden, std::ostream& mf)
{
    qbd_errors_only([&] {
        const std::string base_filename = base_matlab_filename(hdr, "");
        write_script_opening(mf, hdr, base_filename, "run_name");
        mf << "clear time0" << std::endl << "start = ";
        if (start_secs_since_eden < 0)
            mf << "NaN";
        else if (std::isnan(start_secs_since_eden))
            mf << "nan";  // whatever its sign bit says
        else
            mf << start_secs_since_eden;
        mf << " ;" << std::endl;
        for (int i = 0; i < hdr.sensors_per_cycle; ++i) {
            const std::string& name = hdr.sensor_list[i].name;
            if (is_matlab_name(name))
                mf << "global " << name << std::endl << name << " = " << i + 1 << " ;" << std::endl;
        }
        mf << "load('" << base_filename << ".dat')" << std::endl
           << "data = " << base_filename << ";" << std::endl
           << "clear " << base_filename << std::endl;
    });
}

// Far beyond the length of any real row, and the bound of what input
// without a line feed can make the first line cost.
const std::string::size_type max_first_line_length = 4 * 1024 * 1024;

// The first data line with its line feed.  Input that ends before a line
// feed has no data line; a longer line than max_first_line_length is refused.
std::string read_first_data_line(std::istream& ins)
{
    std::string line;
    char c;
    while (ins.get(c)) {
        line += c;
        if (c == '\n')
            return line;
        if (line.size() > max_first_line_length) {
            std::ostringstream emsg;
            emsg << "Wrong value for the first data line, exp=at most " << max_first_line_length
                 << " characters, got=" << cut_short(line);
            throw qbd_error(emsg);
        }
    }
    throw qbd_error("Input *.qba file has no data in it, you might try qbdcat -o");
}

// Reads the ASCII data file on standard input and writes the script and the
// data file.
void write_basic_script_and_data()
{
    qbd_asc_header hdr(std::cin);

    // The first data line, kept whole for the data file.
    std::string buffer = read_first_data_line(std::cin);
    const std::string buffer_copy = buffer;

    qbd_sensor_value_collection first_line_values(hdr);
    first_line_values.read_asc(buffer);
    std::string x_present_time_sensor = "m_present_time";
    try {
        first_line_values.is_valid(hdr.sensor_list, x_present_time_sensor);
    } catch (const qbd_error&) {
        x_present_time_sensor = "sci_m_present_time";
        first_line_values.is_valid(hdr.sensor_list, x_present_time_sensor);
    }
    const double mission_start_secs_since_eden =
        first_line_values.lookup_as_double(hdr.sensor_list, x_present_time_sensor);

    // The base name is also a variable name inside the script.
    const std::string base_filename = base_matlab_filename(hdr, "");
    if (!is_matlab_name(base_filename)) {
        std::ostringstream emsg;
        emsg << "Couldn't open filename: " << base_filename << ".m";
        throw qbd_error(emsg);
    }
    write_converter_files(
        base_filename + ".m",
        [&](std::ostream& mf) { gen_the_m_file(hdr, mission_start_secs_since_eden, mf); },
        base_filename + ".dat",
        [&](std::ostream& dat) {
            dat << buffer_copy;
            copy_remaining_input(std::cin, dat);
            check_read(standard_input());
        });
}

int main(int argc, char* argv[])
{
    start_program(argc, argv, "mfile_basic");
    const std::string error_msg_leadin = "ERROR prog: mfile_basic: ";
    return run_reporting_errors(error_msg_leadin,
                                [] { run_reading_standard_input(write_basic_script_and_data); });
}
