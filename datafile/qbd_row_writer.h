#ifndef QBD_ROW_WRITER_H
#define QBD_ROW_WRITER_H

#include "qbd_number_text.h"
#include "qbd_sensor_value.h"
#include "qbd_support.h"

#include <cstddef>
#include <ostream>

namespace quendle_binary_data {

class qbd_asc_header;

// Writes one row of an ASCII data file as one line, piece by piece: every
// value followed by the header's fill character, "NaN" for a missing value.
// On a stream that writes numbers as "%.*g" does, the row's text is made
// here and written in blocks; on any other stream each value goes through
// the stream's own formatting.  The stream's format is looked at once, when
// the writer is made: a writer serves every row of one output, handed to the
// rows' write_asc in turn.
class qbd_row_writer : private qbd_support {
public:
    // What ends a row: a line feed and a flush of the stream, as every line
    // the library writes; or the line feed alone, for a stream that writes
    // whole rows in blocks itself (a line_block_buffer).
    enum class row_end { flushed, held };

    qbd_row_writer(const qbd_asc_header& ahdr, std::ostream& outs,
                   row_end ending = row_end::flushed);
    qbd_row_writer(const qbd_row_writer&) = delete;
    qbd_row_writer& operator=(const qbd_row_writer&) = delete;

    // The values from first up to last.  A valid value without a type is an
    // error, thrown once what was made before it has been written out.
    void write(const qbd_sensor_value* first, const qbd_sensor_value* last);
    // count missing values.
    void write_missing(int count);
    // Writes out what is left of the row and ends its line.
    void end_row();

private:
    const qbd_sensor_value* write_fitting(const qbd_sensor_value* first,
                                          const qbd_sensor_value* last);
    char* room(std::size_t size);
    void advance_to(char* end) { _used = static_cast<std::size_t>(end - _block); }
    void write_out();
    void write_as_text(const qbd_sensor_value& value);
    void write_through_stream(const qbd_sensor_value& value);

    // A run of missing values is copied in pieces of this many values.
    static constexpr int missing_per_copy = 16;
    static constexpr int missing_length = 4;

    std::ostream& _outs;
    const char _fill_char;
    const bool _as_text;
    const bool _flushes_rows;
    const int _float_precision;
    char _missing_run[missing_per_copy * missing_length];
    // A missing value's text, as long as a kept number's room.
    char _missing_text[max_general_text_length] = {};
    char _block[8192];
    std::size_t _used = 0;
};

}  // namespace quendle_binary_data

#endif
