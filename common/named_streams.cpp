/*
 * Binds std::cin and std::cout by reference to their message names and joins texts such as "Error
 * reading standard input".
 */
#include "named_streams.h"

#include <iostream>

named_input standard_input()
{
    return {std::cin, standard_input_name};
}

named_output standard_output()
{
    return {std::cout, standard_output_name};
}

std::string read_error_message(const std::string& name)
{
    return read_error_words + name;
}

std::string write_error_message(const std::string& name)
{
    return write_error_words + name;
}
