#include "program_error_handler.h"

#include "read_failure.h"

#include <iostream>

namespace quendle_binary_data {

int run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work)
{
    try {
        work();
        return 0;
    } catch (const io_failure_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
        return 1;
    } catch (const qbd_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
    } catch (...) {
        std::cerr << error_msg_leadin << "Unknown Exception Caught" << std::endl;
        return handling_allocation_failure() ? 1 : 0;
    }
    return 0;
}

void flush_output(const named_output& output)
{
    if (!output.stream.flush())
        throw io_failure_error("Error writing " + output.name);
}

void check_read(const named_input& input)
{
    if (read_failed(input.stream))
        throw io_failure_error("Error reading " + input.name);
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
        throw;
    } catch (const qbd_error&) {
        check_reads(inputs);
        throw;
    }
    check_reads(inputs);
}

named_input standard_input()
{
    return {std::cin, "standard input"};
}

named_output standard_output()
{
    return {std::cout, "standard output"};
}

void run_reading_standard_input(const std::function<void()>& work)
{
    run_reading({standard_input()}, work);
}

}  // namespace quendle_binary_data
