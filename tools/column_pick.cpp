// column_pick: a pipeline stage that passes on, from the ASCII data file on
// standard input, only the sensor columns named on the command line or in
// sensor-name list files given with -f, in the input's column order.

#include "column_pick_work.h"
#include "command_line.h"
#include "error_sink.h"
#include "input_vector.h"
#include "line_block_buffer.h"
#include "named_streams.h"
#include "program_error_handler.h"
#include "program_start.h"

#include <iostream>
#include <optional>

using quendle_binary_data::run_reporting_errors;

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

// Handles the options one at a time, in command-line order; the words of
// each -f file join names as soon as its option is reached.  Returns the
// exit status when an option ends the run (-h, or an option error after the
// parser's message), else nothing.
std::optional<int> read_options(command_line& cmdline, InputVector& names)
{
    int option_char;
    const char* option_arg = nullptr;
    while ((option_char = cmdline.next_option(option_arg)) != 0) {
        if (option_char == 'h')
            return cmdline.help();
        if (option_char == 'f' && option_arg != nullptr) {
            names.push_back_file(option_arg);
            continue;
        }
        // An unknown option, or -f without its file name: the parser has
        // said which.
        return cmdline.option_error();
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "column_pick");
    // Only the standard streams are used, never C stdio: unsynchronised, the
    // rows are read from a buffer rather than one C library call per character.
    std::ios_base::sync_with_stdio(false);
    // The rows go out in blocks of whole rows, written before every wait for
    // input and before every line on standard error.
    const standard_output_in_line_blocks output;
    std::optional<int> option_status;
    const int status = run_reporting_errors(args.error_msg_leadin(), [&] {
        command_line cmdline(args, optv, usage_str_tail);
        InputVector pass_through_sensor_vector;
        option_status = read_options(cmdline, pass_through_sensor_vector);
        if (option_status)
            return;
        for (int i = cmdline.words_read(); i < args.count(); ++i)
            pass_through_sensor_vector.push_back(args[i]);
        pick_columns(standard_input(), standard_output(), pass_through_sensor_vector);
    });
    if (option_status)
        return *option_status;
    // Errors in the data end with status 0, input that was not read or output
    // that was not written with 1.
    return std::cout ? status : system_failure_status;
}
