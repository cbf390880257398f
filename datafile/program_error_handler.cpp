/*
 * Turns failed stream reads and writes into io_failure_error and gives the program's frame a
 * message and exit status for each library error. run_reading checks its inputs once the work has
 * ended, so a failed read takes the place of the data error it may have caused.
 */
#include "program_error_handler.h"

#include "error_sink.h"
#include "read_failure.h"

#include <iostream>
#include <optional>

namespace quendle_binary_data {

namespace {

// What a qbd_error ends a run with: its message, and status 1 for a failed
// read or write, 0 for an error in the data.
std::optional<failure_report> report_of_qbd_error()
{
    try {
        // Rethrows the exception being handled to learn its type, so a handler must be active.
        throw;
    } catch (const io_failure_error& err) {
        // Caught before its base qbd_error, or status 1 would become 0.
        return failure_report{err.get_err_msg(), system_failure_status};
    } catch (const qbd_error& err) {
        return failure_report{err.get_err_msg(), 0};
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

int run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work)
{
    return ::run_reporting_errors(error_sink(std::cerr, error_msg_leadin), work,
                                  report_of_qbd_error);
}

void flush_output(const named_output& output)
{
    if (write_failed(output.stream))
        throw io_failure_error(write_error_message(output.name));
}

void check_read(const named_input& input)
{
    if (read_failed(input.stream))
        throw io_failure_error(read_error_message(input.name));
}

namespace {

void check_reads(std::initializer_list<named_input> inputs)
{
    for (const named_input& input : inputs)
        check_read(input);
}

}  // namespace

void run_reading(std::initializer_list<named_input> inputs, const std::function<void()>& work)
{
    try {
        work();
    } catch (const io_failure_error&) {
        // Already a system failure, so it passes on without a check of the inputs.
        throw;
    } catch (const qbd_error&) {
        // The first failed input in list order replaces the data error.
        check_reads(inputs);
        throw;
    }
    check_reads(inputs);
}

void run_reading_standard_input(const std::function<void()>& work)
{
    run_reading({standard_input()}, work);
}

}  // namespace quendle_binary_data
