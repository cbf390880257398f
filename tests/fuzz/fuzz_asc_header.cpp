// An ASCII data file: its header, the copies and column filter of the
// filters, the MATLAB and text emitters, its rows read, looked up and
// written again, and the whole file through epoch_clip's and column_pick's
// work.

#include "column_pick_work.h"
#include "epoch_clip_work.h"
#include "fuzz_support.h"
#include "input_vector.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"

#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

void emit(const qbd_asc_header& header)
{
    fuzz::discard_file_stream out;
    header.write_header(out);
    header.segment_filenames_to_matlab_struct(out, false);
    header.required_keys_to_matlab_struct(out, false);
    header.optional_keys_to_matlab_struct(out, true);
    header.required_keys_to_matlab_globals(out);
    header.optional_keys_to_matlab_globals(out);
    header.segment_filenames_to_matlab_exe(out);
    header.required_keys_to_matlab_exe(out);
    header.optional_keys_to_matlab_exe(out);
}

// The clock lookups of the filters, the merge and the converters.
void look_up_clocks(const qbd_sensor_value_collection& row, const qbd_asc_header& header)
{
    for (const char* clock :
         {"m_present_time", "sci_m_present_time", "m_present_secs_into_mission"}) {
        try {
            row.lookup_as_double(header.sensor_list, clock);
            row.is_valid(header.sensor_list, clock);
        } catch (const qbd_error&) {
        }
    }
}

// Every other column by name.
InputVector every_other_column(const qbd_asc_header& header)
{
    InputVector names;
    for (std::vector<qbd_sensor_info>::size_type i = 0; i < header.sensor_list.size(); i += 2)
        names.push_back(header.sensor_list[i].name);
    return names;
}

// The text through the filters' own work: epoch_clip on either clock with a
// window that passes every row but those with a NaN time, and column_pick
// passing the named columns.
void filter(const std::string& text, const InputVector& names)
{
    const double infinity = std::numeric_limits<double>::infinity();
    fuzz::discard_stream out;
    for (bool are_using_epoch_time : {false, true}) {
        std::istringstream in(text);
        try {
            clip_rows({in, "input"}, {out, "output"}, are_using_epoch_time, -infinity, infinity);
        } catch (const qbd_error&) {
        }
    }
    std::istringstream in(text);
    try {
        pick_columns({in, "input"}, {out, "output"}, names);
    } catch (const qbd_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz::text_of(data, size);
    std::istringstream in(text);
    try {
        const qbd_asc_header header(in);
        emit(header);
        const InputVector names = every_other_column(header);
        qbd_asc_header picked(header, "sf");
        picked.filter_sensors(names.filter_mask(header.sensor_list));
        emit(picked);
        filter(text, names);

        fuzz::discard_stream out;
        qbd_sensor_value_collection row(header);
        // The first row as one line, as the basic converter reads it.
        std::string first_line;
        std::getline(in, first_line);
        row.read_asc(first_line);
        look_up_clocks(row, header);
        row.write_asc(header, out);
        // A row of no columns reads nothing: the programs stop there too.
        while (row.sensors_per_cycle > 0 && row.read_asc(in)) {
            look_up_clocks(row, header);
            row.write_asc(header, out);
        }
    } catch (const qbd_error&) {
    }
    return 0;
}
