// One binary data file, read from a file of the target's own: the header
// alone (abbreviated and full, the full read writing the sensor-list cache)
// and the conversion into an ASCII data file.

#include "fuzz_support.h"
#include "qbd_header.h"
#include "qbd_reader.h"

#include <string>

using namespace quendle_binary_data;

namespace {

void report(qbd_reader& reader)
{
    reader.get_err_msg();
    reader.get_brief_err_msg();
    if (reader)
        reader.hdr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::work_dir& dir = fuzz::work_dir::instance();
    dir.fresh_cache();
    const std::string path = dir.write("data.qbd", fuzz::text_of(data, size));

    qbd_reader abbreviated(path.c_str(), true);
    report(abbreviated);
    start_adding_to_cache();
    qbd_reader full(path.c_str(), false);
    stop_adding_to_cache();
    report(full);
    fuzz::discard_stream out;
    qbd_reader converting(path.c_str(), out, true, true);
    report(converting);
    qbd_reader rows_only(path.c_str(), out, false, false);
    report(rows_only);
    return 0;
}
