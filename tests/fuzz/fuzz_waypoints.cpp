// route_file_maker's work over the input after its first byte, read in the
// pieces that byte chooses, the file written to a stream in both of its
// modes.

#include "fuzz_support.h"
#include "route_file_maker_work.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::pieced_input input = fuzz::take_piece_sizes(data, size);
    for (bool looping : {true, false}) {
        fuzz::pieces_stream waypoints(input.text, input.sizes);
        fuzz::discard_stream out;
        route_file_options options;
        options.looping = looping;
        make_route_file(options, waypoints, out);
    }
    return 0;
}
