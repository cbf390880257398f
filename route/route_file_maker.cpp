// route_file_maker: reads longitude/latitude pairs from standard input and
// writes a mission-argument file for the goto_list behaviour, to standard
// output or, with -f N, to the file goto_lNN.ma.

#include "command_line.h"
#include "program_start.h"
#include "route_file_maker_work.h"

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const char* const optv[] = {"h|help", "l|loop", "t|traverse", "f?file N", nullptr};

// Made once main runs, where running out of memory is reported.
std::string usage_str_tail()
{
    return std::string("Reads longitude/latitude pairs from stdin.\n"
                       "Writes a *.ma file suitable for the goto_list behavior.\n"
                       "-f causes file to be written to goto_l<N>, otherwise writes to stdout.\n") +
           route_file_maker_version + "\n";
}

// The leading decimal integer of text, 0 when it has none, as atoi reads it.
// A number beyond the range of int is held at the nearest limit, where it
// stays outside the file numbers, instead of being wrapped into them.
int file_number_of(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args =
        start_program(argc, argv, "route_file_maker", write_error_line::alone);
    const std::string usage_tail = usage_str_tail();
    command_line cmdline(args, optv, usage_tail.c_str());
    route_file_options options;
    int optchar;
    const char* optarg = nullptr;
    bool cmd_line_error = false;

    while ((optchar = cmdline.next_option(optarg)) != 0) {
        switch (optchar) {
        case 'h':
            return cmdline.help();
        case 'l':
            options.looping = true;
            break;
        case 't':
            options.looping = false;
            break;
        case 'f':
            options.writing_to_file = true;
            if (optarg != nullptr)
                options.file_number = file_number_of(optarg);
            break;
        default:
            cmd_line_error = true;
        }
    }
    if (cmdline.words_read() != args.count()) {
        cmd_line_error = true;
        std::cerr << ":( Extra stuff on the command line" << std::endl;
    }
    if (!is_legal_file_number(options.file_number)) {
        cmd_line_error = true;
        std::cerr << ":( Bad filename, probably bad file_number" << std::endl;
    }
    if (cmd_line_error) {
        std::cerr << ":( Error!" << std::endl;
        return cmdline.usage_error();
    }
    return make_route_file(options, std::cin, std::cout, std::cerr);
}
