#include "epoch_clip_work.h"

#include "qbd_asc_header.h"
#include "qbd_row_writer.h"
#include "qbd_sensor_value_collection.h"

#include <string>

using quendle_binary_data::check_read;
using quendle_binary_data::flush_output;
using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_row_writer;
using quendle_binary_data::qbd_sensor_value_collection;
using quendle_binary_data::run_reading;

namespace {

// Suffix of the output header's file name.
const char* const addto_filename_str = "tf";

}  // namespace

void clip_rows(const named_input& in, const named_output& out, bool are_using_epoch_time,
               double earliest_included_t, double latest_included_t)
{
    run_reading({in}, [&] {
        qbd_asc_header hdr_in(in.stream);
        // The header's last number may have been cut short by a failed read.
        check_read(in);
        qbd_asc_header hdr_out(hdr_in, addto_filename_str);
        hdr_out.write_header(out.stream);

        qbd_sensor_value_collection data_line(hdr_in);
        const std::string clock_name =
            are_using_epoch_time ? "m_present_time" : "m_present_secs_into_mission";
        const int clock_column = data_line.column_of(hdr_in.sensor_list, clock_name);
        // The writer leaves a failed write to the stream's state.
        qbd_row_writer row_out(hdr_out, out.stream, qbd_row_writer::row_end::held);
        while (out.stream && data_line.read_asc(in.stream)) {
            // A "NaN" token is a missing value: the row is judged by the last
            // number of the clock's column.  Only a token that converts to a
            // NaN number ("nan") fails both comparisons and drops the row.
            const double t =
                data_line.lookup_as_double(hdr_in.sensor_list, clock_name, clock_column);
            if (t >= earliest_included_t && t <= latest_included_t)
                data_line.write_asc(row_out);
        }
        flush_output(out);
    });
}
