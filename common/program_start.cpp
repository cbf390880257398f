#include "program_start.h"

#include "output_file_replacement.h"
#include "standard_descriptors.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>

namespace {

// The line the program's end writes, made before anything is allocated and
// written without allocating: memory may be gone by then.  Room for the
// lead-in with a name of up to 64 characters and the message.
using end_line = char[128];
end_line unhandled_exception_line;

// Appends as much of text to line as fits.
void append(end_line& line, const char* text)
{
    std::size_t length = std::strlen(line);
    while (*text != '\0' && length + 1 < sizeof line)
        line[length++] = *text++;
    line[length] = '\0';
}

void make_end_line(const char* program_name)
{
    unhandled_exception_line[0] = '\0';
    append(unhandled_exception_line, "ERROR prog: ");
    append(unhandled_exception_line, program_name);
    append(unhandled_exception_line, ": Unknown Exception Caught\n");
}

[[noreturn]] void end_after_unhandled_exception()
{
    // Nothing more can be done when this write fails.
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, unhandled_exception_line, std::strlen(unhandled_exception_line));
    output_file_replacement::remove_pending_files();
    ::_exit(1);
}

}  // namespace

program_arguments::program_arguments(int argc, char* argv[], const char* program_name)
    : _name(argc > 0 && argv[0] != nullptr ? argv[0] : program_name),
      _count(argc > 0 ? argc - 1 : 0),
      _words(argc > 0 ? argv + 1 : argv),
      _error_msg_leadin(std::string("ERROR prog: ") + program_name + ": ")
{}

program_arguments start_program(int argc, char* argv[], const char* program_name)
{
    make_end_line(program_name);
    std::set_terminate(end_after_unhandled_exception);
    // A write past the file-size limit then fails (EFBIG) and is reported
    // as the failed write it is, instead of ending the program mid-row.
    std::signal(SIGXFSZ, SIG_IGN);
    open_closed_standard_descriptors();
    return program_arguments(argc, argv, program_name);
}
