#include "read_failure.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

bool read_failed(const std::istream& in)
{
    return in.bad() || (&in == &std::cin && std::ferror(stdin));
}

bool is_missing_file_error(int error_number)
{
    return error_number == ENOENT || error_number == ENOTDIR;
}
