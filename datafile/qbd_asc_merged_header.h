#ifndef QBD_ASC_MERGED_HEADER_H
#define QBD_ASC_MERGED_HEADER_H

#include "qbd_asc_header.h"
#include "qbd_sensor_value_collection.h"

#include <ostream>

namespace quendle_binary_data {

class qbd_row_writer;

// The merged header of a vehicle and a science ASCII data file, and the
// producer of their merged rows.  Columns are the vehicle's followed by the
// science file's; each call of read_and_merge_asc takes the earlier of the
// two pending rows (both when their times are equal).  At most one row per
// input is held, so the merge streams both files.
//
// Both input streams belong to the caller and must outlive this object.
class qbd_asc_merged_header : public qbd_asc_header {
public:
    qbd_asc_merged_header(const qbd_asc_header& glider_header,
                          const qbd_asc_header& science_header);

    // Its clock copies point into its own input rows.
    qbd_asc_merged_header(const qbd_asc_merged_header&) = delete;
    qbd_asc_merged_header& operator=(const qbd_asc_merged_header&) = delete;

    // True when a merged row is ready for write_asc; false once both inputs
    // are exhausted.
    bool read_and_merge_asc();

    // Writes the current merged row as one line.
    void write_asc(std::ostream& outs) const;
    // The same with a writer made once for all the merged rows.
    void write_asc(qbd_row_writer& row) const;

private:
    void merge_segment_filenames();
    void handle_duplicated_sensors();
    bool pick_input_line_to_use(bool& use_glider_data, bool& use_science_data) const;
    // The clock columns: the vehicle's and the science file's time, and
    // their seconds into the mission.
    enum clock { glider_time, science_time, glider_secs, science_secs, clock_count };
    void sensor_copy_if_missing(clock sci_sensor, clock gld_sensor);
    int clock_column(clock sensor) const;
    const qbd_sensor_value* input_value(int column) const;
    void write_columns(qbd_row_writer& row, int first, int last) const;

    qbd_asc_header _glider_header;
    qbd_asc_header _science_header;
    qbd_sensor_value_collection _glider_data;
    bool _glider_has_data;
    qbd_sensor_value_collection _science_data;
    bool _science_has_data;
    // The merged row is written straight from the input rows it uses; the
    // other side's columns are missing.
    bool _glider_row_used;
    bool _science_row_used;
    // Output columns of the clock names, found once; -1 for a name the
    // merged header lacks.
    int _clock_columns[clock_count];
    // Whether both seconds-into-mission columns are there to copy one into
    // the other.
    bool _has_secs_clocks;
    // A missing vehicle clock takes the science clock's value: the column
    // written from another column's value (none for a missing one) instead
    // of its own.  At most one per clock pair, in column order.
    struct clock_copy {
        int column;
        const qbd_sensor_value* value;
    };
    clock_copy _clock_copies[2];
    int _clock_copy_count;
};

}  // namespace quendle_binary_data

#endif
