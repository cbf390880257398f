// epoch_clip: a pipeline stage that passes on, from the ASCII data file on
// standard input, only the rows whose time lies within a closed window.  The
// time of a row is its "m_present_secs_into_mission" value, or with -e its
// "m_present_time" value.

#include "command_line.h"
#include "epoch_clip_work.h"
#include "error_sink.h"
#include "line_block_buffer.h"
#include "named_streams.h"
#include "program_error_handler.h"
#include "program_start.h"

#include <iostream>
#include <sstream>
#include <string>

using quendle_binary_data::run_reporting_errors;

namespace {

const char* const optv[] = {
    "h|help",
    "e|epoch",
    nullptr,
};

const char usage_str_tail[] = "earliest_t latest_t";

// Reads one window bound the way a stream extracts a double: leading white
// space is skipped and anything after the number is ignored.  False when
// bound_cptr does not begin with a number.
bool read_bound(const char* bound_cptr, double& bound)
{
    std::istringstream bound_stream(bound_cptr);
    return static_cast<bool>(bound_stream >> bound);
}

// The line after the usage text for a bound that is not a number; which is
// "earliest" or "latest".
std::string bound_error(const char* which, const char* bound_cptr)
{
    return std::string("Error with ") + which + "_time arg:" + bound_cptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "epoch_clip");
    // Only the standard streams are used, never C stdio: unsynchronised, the
    // rows are read from a buffer rather than one C library call per character.
    std::ios_base::sync_with_stdio(false);
    // The rows go out in blocks of whole rows, written before every wait for
    // input and before every line on standard error.
    const standard_output_in_line_blocks output;
    command_line cmdline(args, optv, usage_str_tail);

    bool are_using_epoch_time = false;
    int optchar;
    const char* optarg = nullptr;
    while ((optchar = cmdline.next_option(optarg)) != 0) {
        switch (optchar) {
        case 'e':
            are_using_epoch_time = true;
            break;
        case 'h':
            return cmdline.help();
        default:
            return cmdline.option_error();
        }
    }

    // The count covers every argument, so -e must come first and only once.
    if (args.count() != (are_using_epoch_time ? 3 : 2))
        return cmdline.usage_error();
    const int first_arg_indx = are_using_epoch_time ? 1 : 0;
    const int second_arg_indx = first_arg_indx + 1;
    double earliest_included_t;
    double latest_included_t;
    if (!read_bound(args[first_arg_indx], earliest_included_t))
        return cmdline.usage_error(bound_error("earliest", args[first_arg_indx]));
    if (!read_bound(args[second_arg_indx], latest_included_t))
        return cmdline.usage_error(bound_error("latest", args[second_arg_indx]));

    const int status = run_reporting_errors(args.error_msg_leadin(), [&] {
        clip_rows(standard_input(), standard_output(), are_using_epoch_time, earliest_included_t,
                  latest_included_t);
    });
    // Errors in the data end with status 0, input that was not read or output
    // that was not written with 1.
    return std::cout ? status : system_failure_status;
}
