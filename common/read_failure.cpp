#include "read_failure.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

bool read_failed(const std::istream& in)
{
    return in.bad() || (&in == &std::cin && std::ferror(stdin));
}

bool write_failed(std::ostream& out)
{
    const bool stream_failed = !out.flush();
    if (&out != &std::cout)
        return stream_failed;
    const bool stdout_failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    return stream_failed || stdout_failed;
}

bool is_missing_file_error(int error_number)
{
    return error_number == ENOENT || error_number == ENOTDIR;
}
