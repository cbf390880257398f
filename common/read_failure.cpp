#include "read_failure.h"

#include <cstdio>
#include <iostream>

bool read_failed(const std::istream& in)
{
    return in.bad() || (&in == &std::cin && std::ferror(stdin));
}
