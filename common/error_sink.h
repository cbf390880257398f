#ifndef ERROR_SINK_H
#define ERROR_SINK_H

// How every program reports what ends its run: one line on its error
// stream, its lead-in followed by the message, and the exit status that
// goes with it.  Messages of failed reads and writes name the stream
// (named_streams.h); the frame below reports what an exception ends a run
// with.

#include "named_streams.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The exit status of a run that a failed read, write or allocation ended.
constexpr int system_failure_status = 1;

// The message of an exception that no one knows, or of an allocation failure.
inline constexpr char unknown_exception_message[] = "Unknown Exception Caught";

// A program's error lines: on stream, each begins with the lead-in.
class error_sink {
public:
    // leadin is "ERROR prog: <program>: " or, for a program whose lines have
    // none, empty; it must outlive the sink.
    explicit error_sink(std::ostream& stream, std::string_view leadin = {})
        : _stream(stream),
          _leadin(leadin)
    {}

    // Writes the lead-in and the pieces, in order, as one line, and flushes
    // it.  Nothing is allocated on the way, unless a piece allocates to be
    // written.
    template <typename... Pieces>
    void report(const Pieces&... pieces) const
    {
        _stream << _leadin;
        (_stream << ... << pieces) << std::endl;
    }

    // True, once "Error reading " + input.name is reported, when a read of
    // input failed (read_failed).
    bool reported_read_failure(const named_input& input) const;

    // Flushes output; true, once "Error writing " + output.name is reported,
    // when that or an earlier write to it failed (write_failed).
    bool reported_write_failure(const named_output& output) const;

    // The same for a C stream and the words that name it.
    bool reported_read_failure(std::FILE* input, const std::string& name) const;
    bool reported_write_failure(std::FILE* output, const std::string& name) const;

private:
    std::ostream& _stream;
    const std::string_view _leadin;
};

// What an exception ends a run with: the message reported and the status.
struct failure_report {
    std::string message;
    int status;
};

// Says what the exception being handled ends a run with, or nothing for one
// it does not know.  It is called inside the handler and rethrows (throw;)
// to tell which exception it is.
using exception_reporter = std::function<std::optional<failure_report>()>;

// Runs work and returns 0.  An exception that leaves it is reported on
// errors, and the status it ends the run with returned: as known says, for
// an exception that known knows; else unknown_exception_message, with
// system_failure_status after an allocation failure and 0 after anything
// else.
int run_reporting_errors(const error_sink& errors, const std::function<void()>& work,
                         const exception_reporter& known);

#endif
