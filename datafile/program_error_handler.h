#ifndef PROGRAM_ERROR_HANDLER_H
#define PROGRAM_ERROR_HANDLER_H

// The data programs' error handler, the program's frame (error_sink.h) that
// knows the data-file library's errors; the error that tells a failed read
// or write from an error in the data; and the checks that what a program
// read and wrote got through, which throw it.

#include "named_streams.h"
#include "qbd_error.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace quendle_binary_data {

// A read or a write that the system failed: an output file or standard
// output that could not be written whole, or an input that could not be
// read to its end.  Unlike an error in the data it ends a program with
// status 1.
class io_failure_error : public qbd_error {
public:
    explicit io_failure_error(const std::string& message) : qbd_error(message.c_str()) {}
};

// Runs work in the program's frame (run_reporting_errors of error_sink.h) on
// standard error: a qbd_error that leaves it is printed as error_msg_leadin
// followed by its message, any other failure as error_msg_leadin followed by
// "Unknown Exception Caught", each on a line of its own.  Returns the exit
// status: 1 after an io_failure_error or an allocation failure, else 0.
// Which failures reach it, and which end the program before it, is the
// policy written down in qbd_error.h.
int run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work);

// The named streams are the program's (named_streams.h), here under their
// names in the data-file library too.
using ::named_input;
using ::named_output;
using ::standard_input;
using ::standard_output;

// Flushes the output; throws io_failure_error "Error writing " + output.name
// when that or an earlier write to it failed (for standard output, also one
// through C stdio).
void flush_output(const named_output& output);

// Throws io_failure_error "Error reading " + input.name when a read of the
// stream failed (for standard input, also one through C stdio).
void check_read(const named_input& input);

// Runs work, which reads the inputs.  A read that fails looks to a reader
// like the end of the input, or like a wrong word where the header goes on:
// when work ends, normally or by a qbd_error, after a read of an input
// failed, that read error (check_read) is thrown instead.
void run_reading(std::initializer_list<named_input> inputs, const std::function<void()>& work);

// run_reading of standard input alone.
void run_reading_standard_input(const std::function<void()>& work);

}  // namespace quendle_binary_data

#endif
