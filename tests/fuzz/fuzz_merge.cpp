// stream_join's merge of two ASCII data files, given as two parts of the
// input (one part is merged with itself).

#include "fuzz_support.h"
#include "qbd_error.h"
#include "stream_join_work.h"

#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = fuzz::split_parts(fuzz::text_of(data, size), 2);
    std::istringstream vehicle(parts.front());
    std::istringstream science(parts.back());
    fuzz::discard_stream out;
    try {
        join_streams({vehicle, "vehicle"}, {science, "science"}, {out, "output"});
    } catch (const qbd_error&) {
    }
    return 0;
}
