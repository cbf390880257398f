#ifndef ALLOCATION_FAILURE_H
#define ALLOCATION_FAILURE_H

// Telling, inside a handler, memory that could not be had from any other
// exception: a program ends after an allocation failure with the status of
// a failed system call, after another exception with its own.

#include <new>
#include <stdexcept>

// True inside a handler of an allocation failure: std::bad_alloc or
// std::length_error (a size beyond what can be held).
inline bool handling_allocation_failure()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::length_error&) {
        return true;
    } catch (...) {
        return false;
    }
}

#endif
