#ifndef READ_FAILURE_H
#define READ_FAILURE_H

// Telling a failed read from the end of the input, and a write that failed
// from one that got through.

#include <cstdio>
#include <istream>
#include <ostream>

// True when a read of in failed (the stream is bad).  std::cin may read
// through C stdio, which alone records a read error: for it a read error of
// stdin counts too.
bool read_failed(const std::istream& in);

// Flushes out; true when that or an earlier write to it failed.  std::cout
// may write through C stdio, which alone records a write error: for it
// stdout is flushed too, and a write error of stdout counts.
bool write_failed(std::ostream& out);

// The same for a C stream: true when a read of in failed; flushes out and
// true when that or an earlier write to it failed.
bool read_failed(std::FILE* in);
bool write_failed(std::FILE* out);

// True when error_number, the errno of a failed open of a file, says only
// that the file is not there (ENOENT, or ENOTDIR: a directory of its path is
// none).  Any other failure to open a file is a failure to read it.
bool is_missing_file_error(int error_number);

#endif
