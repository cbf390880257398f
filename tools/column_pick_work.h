#ifndef COLUMN_PICK_WORK_H
#define COLUMN_PICK_WORK_H

// column_pick's work on its input and output, apart from its command line.
// The rows end without a flush: the program writes them out in blocks
// (standard_output_in_line_blocks), a caller with a stream of its own
// when it flushes it.

#include "input_vector.h"
#include "named_streams.h"
#include "program_error_handler.h"

// Passes the header of the ASCII data file in, its filename with "-sf"
// added, and its rows on to out, cut down to the columns named in
// pass_through_sensor_vector, in the input's column order.  An error in the
// data throws qbd_error; a failed read of in throws io_failure_error "Error
// reading " + in.name (run_reading), and output that could not be written
// "Error writing " + out.name.
void pick_columns(const named_input& in, const named_output& out,
                  const InputVector& pass_through_sensor_vector);

#endif
