// stream_join's merge of two ASCII data files, given as two parts of the
// input after its first byte (one part is merged with itself), each read in
// the pieces that byte chooses: the merge must read them in pieces as it
// reads them whole.

#include "fuzz_support.h"
#include "qbd_error.h"
#include "stream_join_work.h"

#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

// What the merge wrote, with the message of the error that ended it.
std::string merged(std::istream& vehicle, std::istream& science)
{
    std::ostringstream out;
    try {
        join_streams({vehicle, "vehicle"}, {science, "science"}, {out, "output"});
    } catch (const qbd_error& e) {
        return out.str() + "and fails with: " + e.get_err_msg();
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::pieced_input input = fuzz::take_piece_sizes(data, size);
    const std::vector<std::string> parts = fuzz::split_parts(input.text, 2);
    fuzz::pieces_stream vehicle(parts.front(), input.sizes);
    fuzz::pieces_stream science(parts.back(), input.sizes);
    const std::string pieces = merged(vehicle, science);
    std::istringstream whole_vehicle(parts.front());
    std::istringstream whole_science(parts.back());
    const std::string whole = merged(whole_vehicle, whole_science);
    if (pieces != whole)
        fuzz::fail("the merge reads its files in pieces as\n" + pieces + "\nand whole as\n" +
                   whole);
    return 0;
}
