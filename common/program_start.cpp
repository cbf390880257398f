#include "program_start.h"

#include "error_sink.h"
#include "named_streams.h"
#include "output_file_replacement.h"
#include "standard_descriptors.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

// The lines the program's ends write, made before anything is allocated
// and written without allocating: memory may be gone by then.  Room for
// the lead-in with a name of up to 64 characters and the longest message.
using end_line = char[128];
end_line unhandled_exception_line;
end_line close_failure_line;

// Appends as much of text to line as fits.
void append(end_line& line, const char* text)
{
    std::size_t length = std::strlen(line);
    while (*text != '\0' && length + 1 < sizeof line)
        line[length++] = *text++;
    line[length] = '\0';
}

void make_end_lines(const char* program_name, write_error_line write_error)
{
    end_line leadin = "";
    append(leadin, "ERROR prog: ");
    append(leadin, program_name);
    append(leadin, ": ");
    // The lines of error_sink.h's frame and of a failed write of standard
    // output, put together without allocating.
    std::strcpy(unhandled_exception_line, leadin);
    append(unhandled_exception_line, unknown_exception_message);
    append(unhandled_exception_line, "\n");
    close_failure_line[0] = '\0';
    if (write_error == write_error_line::after_leadin)
        append(close_failure_line, leadin);
    append(close_failure_line, write_error_words);
    append(close_failure_line, standard_output_name);
    append(close_failure_line, "\n");
}

void write_to_standard_error(const end_line& line)
{
    // Nothing more can be done when this write fails.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, std::strlen(line));
}

[[noreturn]] void end_after_unhandled_exception()
{
    write_to_standard_error(unhandled_exception_line);
    output_file_replacement::remove_pending_files();
    ::_exit(1);
}

// A write that failed before was reported where it failed, and the program
// ends with the status it chose then.
void close_standard_output()
{
    const bool failed_before = std::cout.bad() || std::ferror(stdout) != 0;
    const bool flushed = std::cout.flush() && std::fflush(stdout) == 0;
    const bool closed = ::close(STDOUT_FILENO) == 0;
    if (!failed_before && !(flushed && closed)) {
        write_to_standard_error(close_failure_line);
        ::_exit(1);
    }
}

}  // namespace

program_arguments::program_arguments(int argc, char* argv[], const char* program_name)
    : _name(argc > 0 && argv[0] != nullptr ? argv[0] : program_name),
      _count(argc > 0 ? argc - 1 : 0),
      _words(argc > 0 ? argv + 1 : argv),
      _error_msg_leadin(std::string("ERROR prog: ") + program_name + ": ")
{}

program_arguments start_program(int argc, char* argv[], const char* program_name,
                                write_error_line write_error)
{
    make_end_lines(program_name, write_error);
    std::set_terminate(end_after_unhandled_exception);
    // A write past the file-size limit then fails (EFBIG) and is reported
    // as the failed write it is, instead of ending the program mid-row.
    std::signal(SIGXFSZ, SIG_IGN);
    open_closed_standard_descriptors();
    // Runs after main's objects are gone, before the streams' own end.
    std::atexit(close_standard_output);
    return program_arguments(argc, argv, program_name);
}
