#ifndef STREAM_JOIN_WORK_H
#define STREAM_JOIN_WORK_H

// stream_join's work on its two open inputs and its output, apart from its
// command line and the opening of its files.
// The rows end without a flush: the program writes them out in blocks
// (standard_output_in_line_blocks), a caller with a stream of its own
// when it flushes it.

#include "named_streams.h"
#include "program_error_handler.h"

// Merges the vehicle ASCII data file glider_input and the science ASCII
// data file science_input, row by row in time order, into one ASCII data
// file on out.  Both inputs are tied to out, so that the rows merged so far
// go out before either input is waited for.  An error in the data throws
// qbd_error; a failed read of an input throws io_failure_error "Error
// reading " + its name (run_reading), and output that could not be written
// "Error writing " + out.name.
void join_streams(const named_input& glider_input, const named_input& science_input,
                  const named_output& out);

#endif
