// A name-key file and a sensor-name list file, read from a file of the
// target's own.

#include "fuzz_support.h"
#include "input_vector.h"
#include "mlg_file.h"
#include "qbd_error.h"
#include "qbd_sensor_info.h"

#include <string>
#include <vector>

using namespace quendle_binary_data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The same bytes are read twice from this path, first as name keys and then as a name list.
    const std::string path = fuzz::work_dir::instance().write("names", fuzz::text_of(data, size));

    mlg_file name_keys;
    if (name_keys.open(path.c_str())) {
        name_keys.is_mlg_file();
        name_keys.the8x3_filename();
        name_keys.full_filename();
    }

    InputVector names;
    // An error here does not end the run; the mask and the output below still use whatever names
    // holds.
    try {
        names.push_back_file(path);
    } catch (const qbd_error&) {
    }
    std::vector<qbd_sensor_info> columns(2);
    columns[0].name = "m_depth";
    // back() needs a nonempty list, so a file without names gives an empty column name.
    columns[1].name = names.empty() ? "" : names.back();
    names.filter_mask(columns);
    fuzz::discard_stream out;
    names.write_items(out);
    return 0;
}
