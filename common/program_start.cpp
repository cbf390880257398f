/*
 * Captures the command line once the standard descriptors are open; with argc 0, the words start
 * at argv itself, whose first element is already the null terminator.
 */
#include "program_start.h"

#include "standard_descriptors.h"

program_arguments::program_arguments(int argc, char* argv[], const char* fallback_name)
    : _name(argc > 0 && argv[0] != nullptr ? argv[0] : fallback_name),
      _count(argc > 0 ? argc - 1 : 0),
      _words(argc > 0 ? argv + 1 : argv)
{}

program_arguments start_program(int argc, char* argv[], const char* fallback_name)
{
    open_closed_standard_descriptors();
    return program_arguments(argc, argv, fallback_name);
}
