/*
 * Turns whatever a program's work throws into one line on standard error and a true result, and a
 * failed flush of standard output into a qbd_error that such work can throw.
 */
#include "program_error_handler.h"

#include "qbd_error.h"

#include <iostream>

namespace quendle_binary_data {

bool run_reporting_errors(const std::string& error_msg_leadin, const std::function<void()>& work)
{
    try {
        work();
        return false;
    } catch (const qbd_error& err) {
        std::cerr << error_msg_leadin << err.get_err_msg() << std::endl;
    } catch (...) {
        std::cerr << error_msg_leadin << "Unknown Exception Caught" << std::endl;
    }
    return true;
}

void flush_standard_output()
{
    if (!std::cout.flush())
        throw qbd_error("Error writing standard output");
}

}  // namespace quendle_binary_data
