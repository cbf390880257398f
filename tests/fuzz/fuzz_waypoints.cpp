// route_file_maker's work over the input, the file written to a stream in
// both of its modes.

#include "fuzz_support.h"
#include "route_file_maker_work.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (bool looping : {true, false}) {
        std::istringstream waypoints(fuzz::text_of(data, size));
        fuzz::discard_stream out;
        route_file_options options;
        options.looping = looping;
        make_route_file(options, waypoints, out);
    }
    return 0;
}
