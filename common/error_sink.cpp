/*
 * Turns failed streams and escaped exceptions into one error line and a result the caller acts on;
 * a stream that has not failed gives false and no line.
 */
#include "error_sink.h"

#include "allocation_failure.h"
#include "read_failure.h"

bool error_sink::reported_read_failure(const named_input& input) const
{
    if (!read_failed(input.stream))
        return false;
    report(read_error_message(input.name));
    return true;
}

bool error_sink::reported_write_failure(const named_output& output) const
{
    if (!write_failed(output.stream))
        return false;
    report(write_error_message(output.name));
    return true;
}

bool error_sink::reported_read_failure(std::FILE* input, const std::string& name) const
{
    if (!read_failed(input))
        return false;
    report(read_error_message(name));
    return true;
}

bool error_sink::reported_write_failure(std::FILE* output, const std::string& name) const
{
    if (!write_failed(output))
        return false;
    report(write_error_message(name));
    return true;
}

int run_reporting_errors(const error_sink& errors, const std::function<void()>& work,
                         const exception_reporter& known)
{
    try {
        work();
        return 0;
    } catch (...) {
        // Asked first, so known may claim even std::bad_alloc; it must run inside this handler, as
        // its rethrow needs a current exception.
        if (const std::optional<failure_report> failure = known()) {
            errors.report(failure->message);
            return failure->status;
        }
        errors.report(unknown_exception_message);
        // This rethrows too, so it stays in the handler: an unclaimed std::bad_alloc gives 1, a
        // thrown int 0.
        return handling_allocation_failure() ? system_failure_status : 0;
    }
}
