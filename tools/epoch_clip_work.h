#ifndef EPOCH_CLIP_WORK_H
#define EPOCH_CLIP_WORK_H

// epoch_clip's work on its input and output, apart from its command line.
// The rows end without a flush: the program writes them out in blocks
// (standard_output_in_line_blocks), a caller with a stream of its own
// when it flushes it.

#include "named_streams.h"
#include "program_error_handler.h"

// Passes the header of the ASCII data file in, its filename with "-tf"
// added, and the rows whose clock value lies within
// earliest_included_t..latest_included_t on to out.  The clock is
// "m_present_time" when are_using_epoch_time, else
// "m_present_secs_into_mission".  An error in the data throws qbd_error; a
// failed read of in throws io_failure_error "Error reading " + in.name
// (run_reading), and output that could not be written "Error writing " +
// out.name.
void clip_rows(const named_input& in, const named_output& out, bool are_using_epoch_time,
               double earliest_included_t, double latest_included_t);

#endif
