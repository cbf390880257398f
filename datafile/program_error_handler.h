#ifndef PROGRAM_ERROR_HANDLER_H
#define PROGRAM_ERROR_HANDLER_H

// The one error handler around a data program's reading and writing, and
// the check that what it wrote on standard output got there.

#include <functional>
#include <string>

namespace quendle_binary_data {

// Runs work; a qbd_error that leaves it is printed on standard error as
// error_msg_leadin followed by its message, any other failure as
// error_msg_leadin followed by "Unknown Exception Caught", each on a line of
// its own.  Returns true when it printed such a line, false when work ended
// normally.
bool run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work);

// Flushes standard output; throws qbd_error "Error writing standard output"
// when that or an earlier write to it failed.
void flush_standard_output();

}  // namespace quendle_binary_data

#endif
