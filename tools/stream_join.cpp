// stream_join: merges a vehicle ASCII data file and a science ASCII data file,
// row by row in time order, into one ASCII data file on standard output.

#include "command_line.h"
#include "line_block_buffer.h"
#include "named_streams.h"
#include "program_error_handler.h"
#include "program_start.h"
#include "qbd_error.h"
#include "stream_join_work.h"

#include <fstream>
#include <iostream>
#include <string>

using quendle_binary_data::qbd_error;
using quendle_binary_data::run_reporting_errors;

namespace {

const char* const optv[] = {
    "h|help",
    nullptr,
};

const char* const usage_str_tail =
    " glider_qba_filename science_qba_filename\n"
    "\n"
    "glider_qba_filename + science_qba_filename ==> STDOUT\n"
    "\n"
    " This program merges:\n"
    "    glider_qba_filename  (qbdcat *.qbd/qbh/qbl)\n"
    "    science_qba_filename (qbdcat *.qcd/qch/qcl) -and-\n"
    "into a single data file and delivers output to STDOUT.\n"
    "\n"
    "This program reads and writes only ASCII data (output of qbdcat).\n"
    "This program was required when logging on science was introduced in 2009.\n"
    "\n"
    "   -h                    Print this message\n";

// Opens the two files and merges them onto standard output.  Every error,
// the files' opening included, is thrown with the merge's own lead-in.
void stream_join_workhorse(const char* glider_qba_filename, const char* science_qba_filename)
{
    const char* const emsg_file_and_func = "qbd_merge: stream_join_workhorse(): ";
    const char* const emsg_file_open_error = "File Open Error: ";
    try {
        std::ifstream glider_qba_in(glider_qba_filename);
        if (!glider_qba_in)
            throw qbd_error(emsg_file_open_error, "glider_qba_filename: ", glider_qba_filename);
        std::ifstream science_qba_in(science_qba_filename);
        if (!science_qba_in)
            throw qbd_error(emsg_file_open_error, "science_qba_filename: ", science_qba_filename);
        join_streams({glider_qba_in, std::string("glider_qba_filename: ") + glider_qba_filename},
                     {science_qba_in, std::string("science_qba_filename: ") + science_qba_filename},
                     standard_output());
    } catch (qbd_error& err) {
        err.prepend_to_err_msg(emsg_file_and_func);
        throw;
    }
}

// Parses the command line and merges the two files it names.  Returns the
// exit status; an error of the merge is thrown.
int join_named_files(const program_arguments& args)
{
    command_line cmdline(args, optv, usage_str_tail);

    const char* option_arg = nullptr;
    const int option_char = cmdline.next_option(option_arg);
    if (option_char == 'h')
        return cmdline.help();
    if (option_char != 0)
        return cmdline.option_error();

    const int first_file_indx = cmdline.words_read();
    const int num_of_cmd_line_args = args.count() - first_file_indx;
    if (num_of_cmd_line_args != 2)
        return cmdline.usage_error(
            "ERROR! Must specify glider_qba_filename and science_qba_filename");
    stream_join_workhorse(args[first_file_indx], args[first_file_indx + 1]);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "stream_join");
    // Only the standard streams are used, never C stdio: unsynchronised,
    // std::cout writes through a buffer of its own instead of one C library
    // call per piece of text.
    std::ios_base::sync_with_stdio(false);
    // The rows go out in blocks of whole rows, written before every wait for
    // input and before every line on standard error.
    const standard_output_in_line_blocks output;
    // An error reported by the handler ends the run with status 1.
    int status = 1;
    run_reporting_errors(args.error_msg_leadin(), [&] { status = join_named_files(args); });
    return status;
}
