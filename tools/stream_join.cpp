// stream_join: merges a vehicle ASCII data file and a science ASCII data file,
// row by row in time order, into one ASCII data file on standard output.

#include "options.h"
#include "qbd_asc_header.h"
#include "qbd_asc_merged_header.h"
#include "qbd_error.h"

#include <fstream>
#include <iostream>
#include <string>

using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_asc_merged_header;
using quendle_binary_data::qbd_error;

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

// The name the parser shows when the program was started without one.
const char* const default_invocation_name = "stream_join";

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

        qbd_asc_header glider_header_in(glider_qba_in);
        qbd_asc_header science_header_in(science_qba_in);
        qbd_asc_merged_header merged_qba_out(glider_header_in, science_header_in);

        // The writers leave a failed write to the stream's state: a merge
        // that could not be written out whole has failed.
        merged_qba_out.write_header(std::cout);
        while (std::cout && merged_qba_out.read_and_merge_asc())
            merged_qba_out.write_asc(std::cout);
        if (!std::cout)
            throw qbd_error("Error writing standard output");
    } catch (qbd_error& err) {
        err.prepend_to_err_msg(emsg_file_and_func);
        throw;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    // Only the standard streams are used, never C stdio: unsynchronised, each
    // merged row goes out in one write instead of one C library call per
    // piece of text.
    std::ios_base::sync_with_stdio(false);
    const std::string error_msg_leadin("ERROR prog: stream_join: ");
    try {
        const char* invocation_name = argc > 0 && argv[0] ? argv[0] : default_invocation_name;
        Options cmdline_options(invocation_name, optv);
        const int num_args = argc > 0 ? argc - 1 : 0;
        const char* const* args = argc > 0 ? argv + 1 : argv;
        OptArgvIter cmdline_options_iter(num_args, args);

        const char* option_arg = nullptr;
        const int option_char = cmdline_options(cmdline_options_iter, option_arg);
        if (option_char == 'h') {
            cmdline_options.usage(std::cerr, usage_str_tail);
            return 0;
        }
        if (option_char != 0) {
            std::cerr << "Error! ";
            cmdline_options.usage(std::cerr, usage_str_tail);
            return 1;
        }

        const int num_of_cmd_line_args = num_args - cmdline_options_iter.index();
        if (num_of_cmd_line_args != 2) {
            cmdline_options.usage(std::cerr, usage_str_tail);
            std::cerr << "ERROR! Must specify glider_qba_filename and science_qba_filename" << std::endl;
            return 1;
        }
        const char* glider_qba_filename = args[cmdline_options_iter.index()];
        const char* science_qba_filename = args[cmdline_options_iter.index() + 1];
        stream_join_workhorse(glider_qba_filename, science_qba_filename);
        return 0;
    } catch (const qbd_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
    } catch (...) {
        std::cerr << error_msg_leadin << "Unknown Exception Caught" << std::endl;
    }
    return 1;
}
