#include "program_start.h"

#include "standard_descriptors.h"

program_arguments::program_arguments(int argc, char* argv[], const char* program_name)
    : _name(argc > 0 && argv[0] != nullptr ? argv[0] : program_name),
      _count(argc > 0 ? argc - 1 : 0),
      _words(argc > 0 ? argv + 1 : argv),
      _error_msg_leadin(std::string("ERROR prog: ") + program_name + ": ")
{}

program_arguments start_program(int argc, char* argv[], const char* program_name)
{
    open_closed_standard_descriptors();
    return program_arguments(argc, argv, program_name);
}
