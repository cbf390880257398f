/*
 * Stream failures are read from lasting error states, the C++ checks calling the C ones for
 * std::cin and std::cout.
 */
#include "read_failure.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

bool read_failed(const std::istream& in)
{
    return in.bad() || (&in == &std::cin && read_failed(stdin));
}

bool write_failed(std::ostream& out)
{
    const bool stream_failed = !out.flush();
    if (&out != &std::cout)
        return stream_failed;
    // Called before the results are joined, so stdout is flushed even when the stream failed.
    const bool stdout_failed = write_failed(stdout);
    return stream_failed || stdout_failed;
}

bool read_failed(std::FILE* in)
{
    return std::ferror(in) != 0;
}

bool write_failed(std::FILE* out)
{
    // A flush can succeed after an earlier write failed; ferror still tells.
    return std::fflush(out) != 0 || std::ferror(out) != 0;
}

bool is_missing_file_error(int error_number)
{
    return error_number == ENOENT || error_number == ENOTDIR;
}
