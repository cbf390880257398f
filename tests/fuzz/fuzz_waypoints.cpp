// The route file generator over the input as its standard input, the
// waypoints written to standard output in both of its modes.

#include "fuzz_support.h"

#include <iostream>
#include <sstream>

// route_file_maker's main, compiled into this target under this name.
int route_file_maker_main(int argc, char* argv[]);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char program[] = "route_file_maker";
    char traverse[] = "-t";
    for (int argc : {1, 2}) {
        std::istringstream waypoints(fuzz::text_of(data, size));
        std::streambuf* const standard_input = std::cin.rdbuf(waypoints.rdbuf());
        std::cin.clear();
        char* argv[] = {program, traverse, nullptr};
        route_file_maker_main(argc, argv);
        std::cin.rdbuf(standard_input);
    }
    return 0;
}
