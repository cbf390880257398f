// Several binary data files of one data set (the parts of the input, each
// written to a file of the target's own) turned into one ASCII data file,
// with the sensor-list cache written and read between them.

#include "fuzz_support.h"
#include "qbd_error.h"
#include "qbd_header.h"
#include "qbd_header_collection.h"

#include <list>
#include <string>
#include <vector>

using namespace quendle_binary_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::work_dir& dir = fuzz::work_dir::instance();
    dir.fresh_cache();
    const std::vector<std::string> parts = fuzz::split_parts(fuzz::text_of(data, size), 4);
    std::list<std::string> paths;
    for (std::vector<std::string>::size_type i = 0; i < parts.size(); ++i)
        paths.push_back(dir.write("part" + std::to_string(i) + ".qbd", parts[i]));

    fuzz::discard_stream out;
    start_adding_to_cache();
    const qbd_header_collection collection(paths, out);
    stop_adding_to_cache();
    try {
        collection.write_asc_header(out, false);
        collection.write_asc_header(out, true);
    } catch (const qbd_error&) {
    }
    for (auto it = collection.begin(); it != collection.end(); ++it)
        collection.write_asc_data(it, out, true);
    return 0;
}
