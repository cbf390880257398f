// column_pick: a pipeline stage that passes on, from the ASCII data file on
// standard input, only the sensor columns named on the command line or in
// sensor-name list files given with -f, in the input's column order.

#include "input_vector.h"
#include "options.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"

#include <iostream>
#include <string>
#include <vector>

using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_error;
using quendle_binary_data::qbd_sensor_value_collection;

// Suffix of the output header's file name.
const char* addto_filename_str = "sf";

namespace {

const char* const optv[] = {
    "h|help",
    "f:pass-through-sensors-filename <sensors_filename>",
    nullptr,
};

const char usage_str_tail[] =
    "[sensor_name_0 ... sensor_name_N]\n"
    "   -h                    Print this message\n"
    "   -f <sensors_filename> Read sensor pass-through list from file\n"
    "\n"
    "Accepts a .qba file from stdin.  The data corresponding to sensors\n"
    "listed on the command line or in the -f <sensors_filename> are written\n"
    "to stdout as a .qba file.  All other sensor data is discarded.  Sensor names\n"
    "in -f <sensors_filename> should be line or space delimited.\n";

}  // namespace

int main(int argc, char* argv[])
{
    // Only the standard streams are used, never C stdio: unsynchronised, the
    // rows are read from a buffer rather than one C library call per character.
    std::ios_base::sync_with_stdio(false);
    const std::string error_msg_leadin = "ERROR prog: column_pick: ";
    try {
        Options cmdline_options(argv[0], optv);
        OptArgvIter cmdline_options_iter(argc - 1, argv + 1);
        InputVector pass_through_sensor_vector;

        int option_char;
        const char* option_arg = nullptr;
        while ((option_char = cmdline_options(cmdline_options_iter, option_arg)) != 0) {
            if (option_char == 'h') {
                cmdline_options.usage(std::cerr, usage_str_tail);
                return 0;
            }
            if (option_char == 'f' && option_arg != nullptr) {
                pass_through_sensor_vector.push_back_file(option_arg);
                continue;
            }
            // An unknown option, or -f without its file name: the parser
            // has said which.
            std::cerr << "Error! ";
            cmdline_options.usage(std::cerr, usage_str_tail);
            return 1;
        }
        for (int i = cmdline_options_iter.index() + 1; i < argc; ++i)
            pass_through_sensor_vector.push_back(argv[i]);

        qbd_asc_header header_in(std::cin);
        qbd_asc_header header_out(header_in, addto_filename_str);
        const std::vector<bool> pass_through_mask_vector =
            pass_through_sensor_vector.filter_mask(header_in.sensor_list);
        header_out.filter_sensors(pass_through_mask_vector);
        header_out.write_header(std::cout);

        qbd_sensor_value_collection data_line_in(header_in);
        qbd_sensor_value_collection data_line_out(header_out);
        // A row of no columns reads nothing, so an input without columns has
        // no rows to pass: stop rather than loop on the text after its header.
        // Only the passed columns are converted: the others are never looked at.
        while (data_line_in.sensors_per_cycle > 0 &&
               data_line_in.read_asc(std::cin, pass_through_mask_vector)) {
            data_line_in.filter_data(data_line_out, pass_through_mask_vector);
            data_line_out.write_asc(header_out, std::cout);
        }
    } catch (const qbd_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
    } catch (...) {
        std::cerr << error_msg_leadin << "Unknown Exception Caught" << std::endl;
    }
    return 0;
}
