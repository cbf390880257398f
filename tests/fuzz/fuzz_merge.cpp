// The vehicle/science merge of two ASCII data files, given as two parts of
// the input (one part is merged with itself).

#include "fuzz_support.h"
#include "qbd_asc_header.h"
#include "qbd_asc_merged_header.h"
#include "qbd_error.h"

#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = fuzz::split_parts(fuzz::text_of(data, size), 2);
    std::istringstream vehicle(parts.front());
    std::istringstream science(parts.back());
    try {
        const qbd_asc_header vehicle_header(vehicle);
        const qbd_asc_header science_header(science);
        qbd_asc_merged_header merged(vehicle_header, science_header);
        fuzz::discard_stream out;
        merged.write_header(out);
        while (merged.read_and_merge_asc())
            merged.write_asc(out);
    } catch (const qbd_error&) {
    }
    return 0;
}
