// epoch_clip: a pipeline stage that passes on, from the ASCII data file on
// standard input, only the rows whose time lies within a closed window.  The
// time of a row is its "m_present_secs_into_mission" value, or with -e its
// "m_present_time" value.

#include "epoch_clip_work.h"
#include "line_block_buffer.h"
#include "options.h"
#include "program_error_handler.h"
#include "program_start.h"

#include <iostream>
#include <sstream>
#include <string>

using quendle_binary_data::run_reporting_errors;
using quendle_binary_data::standard_input;
using quendle_binary_data::standard_output;

namespace {

const char* const optv[] = {
    "h|help",
    "e|epoch",
    nullptr,
};

const char usage_str_tail[] = "earliest_t latest_t";

// Reads one window bound the way a stream extracts a double: leading white
// space is skipped and anything after the number is ignored.  On failure
// prints the usage text and the error line naming the bound; returns false.
bool read_bound(const Options& opts, const char* bound_cptr, const char* which, double& bound)
{
    std::istringstream bound_stream(bound_cptr);
    if (bound_stream >> bound)
        return true;
    opts.usage(std::cerr, usage_str_tail);
    std::cerr << "Error with " << which << "_time arg:" << bound_cptr << std::endl;
    return false;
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
    Options opts(args.name(), optv);
    OptArgvIter iter(args.count(), args.words());

    bool are_using_epoch_time = false;
    int optchar;
    const char* optarg = nullptr;
    while ((optchar = opts(iter, optarg)) != 0) {
        switch (optchar) {
        case 'e':
            are_using_epoch_time = true;
            break;
        case 'h':
            opts.usage(std::cerr, usage_str_tail);
            return 0;
        default:
            std::cerr << "Error! ";
            opts.usage(std::cerr, usage_str_tail);
            return 1;
        }
    }

    // The count covers every argument, so -e must come first and only once.
    if (args.count() != (are_using_epoch_time ? 3 : 2)) {
        opts.usage(std::cerr, usage_str_tail);
        return 1;
    }
    const int first_arg_indx = are_using_epoch_time ? 1 : 0;
    const int second_arg_indx = first_arg_indx + 1;
    double earliest_included_t;
    double latest_included_t;
    if (!read_bound(opts, args[first_arg_indx], "earliest", earliest_included_t) ||
        !read_bound(opts, args[second_arg_indx], "latest", latest_included_t))
        return 1;

    const std::string error_msg_leadin = "ERROR prog: epoch_clip: ";
    const int status = run_reporting_errors(error_msg_leadin, [&] {
        clip_rows(standard_input(), standard_output(), are_using_epoch_time, earliest_included_t,
                  latest_included_t);
    });
    // Errors in the data end with status 0, input that was not read or output
    // that was not written with 1.
    return std::cout ? status : 1;
}
