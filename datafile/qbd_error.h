#ifndef QBD_ERROR_H
#define QBD_ERROR_H

#include "allocation_failure.h"

#include <exception>
#include <sstream>
#include <string>

namespace quendle_binary_data {

// How a failure ends a program, the one policy that qbd_errors_only below
// and run_reporting_errors (program_error_handler.h, over the program's
// frame of error_sink.h) share:
// - An error in the data, or in how a file is named or used, is a
//   qbd_error.  It reaches the program's one handler, run_reporting_errors,
//   which prints it; the program ends with the status it gives such errors.
// - A read or write that the system failed is an io_failure_error, a
//   qbd_error that always ends the program with status 1.
// - A stream's failure is its state, never an exception: code that works on
//   a stream buffer directly turns what the buffer throws into the stream's
//   bad state, as extraction does, and the caller checks that state.
// - Memory that could not be had (std::bad_alloc, or std::length_error for
//   a size beyond what can be held) passes on to run_reporting_errors,
//   which prints "Unknown Exception Caught" and ends the program with
//   status 1; the binary and name-key readers count it as a failed read of
//   their file.  Inside a stream it is the stream's failure, as above.
// - Any other exception is a fault of the program.  Inside an operation
//   that qbd_errors_only bounds it ends the program at once, so that no
//   caller's handler runs on a half-made row or header; outside such an
//   operation it reaches run_reporting_errors, which prints "Unknown
//   Exception Caught".

// The data-file library's only exception: one message text, thrown by value.
class qbd_error {
public:
    // The text is every non-null piece, in argument order, without separators.
    qbd_error(const char* err_msg_0, const char* err_msg_1 = nullptr,
              const char* err_msg_2 = nullptr, const char* err_msg_3 = nullptr,
              const char* err_msg_4 = nullptr, const char* err_msg_5 = nullptr,
              const char* err_msg_6 = nullptr, const char* err_msg_7 = nullptr)
    {
        for (const char* piece : {err_msg_0, err_msg_1, err_msg_2, err_msg_3, err_msg_4, err_msg_5,
                                  err_msg_6, err_msg_7})
            if (piece)
                _err_msg += piece;
    }

    // The text is everything written to err_msg so far.
    explicit qbd_error(std::ostringstream& err_msg) : _err_msg(err_msg.str()) {}

    std::string get_err_msg() const { return _err_msg; }

    // Puts the non-null pieces, in argument order, in front of the text.
    void prepend_to_err_msg(const char* err_msg_0, const char* err_msg_1 = nullptr,
                            const char* err_msg_2 = nullptr, const char* err_msg_3 = nullptr,
                            const char* err_msg_4 = nullptr, const char* err_msg_5 = nullptr,
                            const char* err_msg_6 = nullptr, const char* err_msg_7 = nullptr,
                            const char* err_msg_8 = nullptr, const char* err_msg_9 = nullptr)
    {
        std::string prefix;
        for (const char* piece : {err_msg_0, err_msg_1, err_msg_2, err_msg_3, err_msg_4, err_msg_5,
                                  err_msg_6, err_msg_7, err_msg_8, err_msg_9})
            if (piece)
                prefix += piece;
        _err_msg.insert(0, prefix);
    }

private:
    std::string _err_msg;
};

// The program's test for an allocation failure (allocation_failure.h), here
// under its name in the data-file library too.
using ::handling_allocation_failure;

// Inside a handler at an operation's exception boundary, for an exception
// other than qbd_error: passes an allocation failure on, and ends the
// program at once for anything else, as an exception without a handler
// would, so that no caller's handler runs for it (the policy above).
[[noreturn]] inline void pass_on_allocation_failure_or_end()
{
    if (!handling_allocation_failure())
        std::terminate();
    throw;
}

// Runs body and lets no exception but qbd_error and an allocation failure
// leave it (pass_on_allocation_failure_or_end).
template <typename Body>
decltype(auto) qbd_errors_only(Body&& body)
{
    try {
        return body();
    } catch (const qbd_error&) {
        throw;
    } catch (...) {
        pass_on_allocation_failure_or_end();
    }
}

}  // namespace quendle_binary_data

#endif
