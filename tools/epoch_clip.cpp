// epoch_clip: a pipeline stage that passes on, from the ASCII data file on
// standard input, only the rows whose time lies within a closed window.  The
// time of a row is its "m_present_secs_into_mission" value, or with -e its
// "m_present_time" value.

#include "line_block_buffer.h"
#include "options.h"
#include "program_error_handler.h"
#include "program_start.h"
#include "qbd_asc_header.h"
#include "qbd_row_writer.h"
#include "qbd_sensor_value_collection.h"

#include <iostream>
#include <sstream>
#include <string>

using quendle_binary_data::check_read;
using quendle_binary_data::flush_standard_output;
using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_row_writer;
using quendle_binary_data::qbd_sensor_value_collection;
using quendle_binary_data::run_reading_standard_input;
using quendle_binary_data::run_reporting_errors;
using quendle_binary_data::standard_input;

// Suffix of the output header's file name.
const char* addto_filename_str = "tf";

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

// Passes the header and the rows of standard input whose clock value lies
// within earliest_included_t..latest_included_t on to standard output.
void clip_rows(bool are_using_epoch_time, double earliest_included_t, double latest_included_t)
{
    qbd_asc_header hdr_in(std::cin);
    // The header's last number may have been cut short by a failed read.
    check_read(standard_input());
    qbd_asc_header hdr_out(hdr_in, addto_filename_str);
    hdr_out.write_header(std::cout);

    qbd_sensor_value_collection data_line(hdr_in);
    const std::string clock_name =
        are_using_epoch_time ? "m_present_time" : "m_present_secs_into_mission";
    const int clock_column = data_line.column_of(hdr_in.sensor_list, clock_name);
    // The rows go out in blocks (standard_output_in_line_blocks), and the
    // writer leaves a failed write to the stream's state.
    qbd_row_writer row_out(hdr_out, std::cout, qbd_row_writer::row_end::held);
    while (std::cout && data_line.read_asc(std::cin)) {
        // A NaN time fails both comparisons, so such a row is never passed.
        const double t = data_line.lookup_as_double(hdr_in.sensor_list, clock_name, clock_column);
        if (t >= earliest_included_t && t <= latest_included_t)
            data_line.write_asc(row_out);
    }
    flush_standard_output();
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
        run_reading_standard_input(
            [&] { clip_rows(are_using_epoch_time, earliest_included_t, latest_included_t); });
    });
    // Errors in the data end with status 0, input that was not read or output
    // that was not written with 1.
    return std::cout ? status : 1;
}
