#include "column_pick_work.h"

#include "qbd_asc_header.h"
#include "qbd_row_writer.h"
#include "qbd_sensor_value_collection.h"

#include <vector>

using quendle_binary_data::check_read;
using quendle_binary_data::flush_output;
using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_row_writer;
using quendle_binary_data::qbd_sensor_value_collection;
using quendle_binary_data::run_reading;

namespace {

// Suffix of the output header's file name.
const char* const addto_filename_str = "sf";

}  // namespace

void pick_columns(const named_input& in, const named_output& out,
                  const InputVector& pass_through_sensor_vector)
{
    run_reading({in}, [&] {
        qbd_asc_header header_in(in.stream);
        // The header's last number may have been cut short by a failed read.
        check_read(in);
        qbd_asc_header header_out(header_in, addto_filename_str);
        const std::vector<bool> pass_through_mask_vector =
            pass_through_sensor_vector.filter_mask(header_in.sensor_list);
        header_out.filter_sensors(pass_through_mask_vector);
        header_out.write_header(out.stream);

        qbd_sensor_value_collection data_line_in(header_in);
        qbd_sensor_value_collection data_line_out(header_out);
        const std::vector<int> passed_columns =
            data_line_in.columns_chosen(pass_through_mask_vector);
        // A row of no columns reads nothing, so an input without columns has
        // no rows to pass: stop rather than loop on the text after its header.
        // Only the passed columns are converted: the others are never looked at.
        // The writer leaves a failed write to the stream's state.
        qbd_row_writer row_out(header_out, out.stream, qbd_row_writer::row_end::held);
        while (out.stream && data_line_in.sensors_per_cycle > 0 &&
               data_line_in.read_asc(in.stream, passed_columns)) {
            data_line_in.filter_columns(data_line_out, passed_columns);
            data_line_out.write_asc(row_out);
        }
        flush_output(out);
    });
}
