/*
 * Calls write repeatedly, advancing first by each count until it meets last; an empty range
 * succeeds without a call.
 */
#include "write_whole.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

bool write_whole(int descriptor, const char* first, const char* last)
{
    while (first != last) {
        const ssize_t written = ::write(descriptor, first, static_cast<std::size_t>(last - first));
        // A zero count is not retried.
        if (written > 0)
            first += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}
