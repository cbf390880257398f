#include "stream_join_work.h"

#include "qbd_asc_header.h"
#include "qbd_asc_merged_header.h"
#include "qbd_row_writer.h"

using quendle_binary_data::check_read;
using quendle_binary_data::flush_output;
using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_asc_merged_header;
using quendle_binary_data::qbd_row_writer;
using quendle_binary_data::run_reading;

void join_streams(const named_input& glider_input, const named_input& science_input,
                  const named_output& out)
{
    glider_input.stream.tie(&out.stream);
    science_input.stream.tie(&out.stream);

    run_reading({glider_input, science_input}, [&] {
        qbd_asc_header glider_header_in(glider_input.stream);
        qbd_asc_header science_header_in(science_input.stream);
        // A header's last number may have been cut short by a failed read.
        check_read(glider_input);
        check_read(science_input);
        qbd_asc_merged_header merged_qba_out(glider_header_in, science_header_in);

        // The writers leave a failed write to the stream's state: a merge
        // that could not be written out whole has failed.
        merged_qba_out.write_header(out.stream);
        qbd_row_writer row_out(merged_qba_out, out.stream, qbd_row_writer::row_end::held);
        while (out.stream && merged_qba_out.read_and_merge_asc()) {
            // A file whose read failed looks as if it had ended: a row
            // merged without it must not go out.
            check_read(glider_input);
            check_read(science_input);
            merged_qba_out.write_asc(row_out);
        }
        flush_output(out);
    });
}
