#ifndef LINE_BLOCK_BUFFER_H
#define LINE_BLOCK_BUFFER_H

#include <iostream>
#include <streambuf>
#include <vector>

// A stream buffer that writes the text put into it to a descriptor in blocks
// of whole lines, so that a program writing many short lines makes a system
// call per block rather than per line.  A stream using it needs no flush
// after each line; a flush writes out everything held.
//
// When the buffer is full it writes up to its last line feed and keeps the
// rest; a line longer than the buffer is held until it ends and then written
// whole, so no write ends inside a line that is still being made.
//
// A fatal signal ends a write part-way, so blocks are kept from ending a run
// mid-line: to a regular file each block is written with SIGTERM, SIGINT and
// SIGHUP held (the write does not wait on anyone); to anything else (a pipe,
// a FIFO, a terminal), where a stalled reader must not make the program deaf
// to them, no signal is held and blocks of whole lines are at most PIPE_BUF
// bytes, which a pipe takes whole or not at all (a longer line is written
// alone).
//
// A failed write loses what the buffer held and leaves it failed: every later
// write or flush fails too, which sets the stream's badbit.  What is held
// when the buffer ends is dropped: the stream's flush writes it out, and
// tells when it cannot.
class line_block_buffer : public std::streambuf {
public:
    explicit line_block_buffer(int descriptor);
    line_block_buffer(const line_block_buffer&) = delete;
    line_block_buffer& operator=(const line_block_buffer&) = delete;

    static constexpr std::size_t initial_size = 64 * 1024;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool write_whole_lines();
    bool write_blocks(const char* first, const char* last);
    const char* pipe_block_end(const char* first, const char* last) const;
    void fail();

    const int _descriptor;
    const bool _to_regular_file;
    std::vector<char> _held;
};

// While it exists, std::cout writes through a line_block_buffer on standard
// output; once it ends, what is held is flushed and std::cout has its own
// buffer back, keeping a failed write in its state.  std::cerr stays tied
// to std::cout, so every line on standard
// error follows the text written before it.
class standard_output_in_line_blocks {
public:
    standard_output_in_line_blocks();
    standard_output_in_line_blocks(const standard_output_in_line_blocks&) = delete;
    standard_output_in_line_blocks& operator=(const standard_output_in_line_blocks&) = delete;
    ~standard_output_in_line_blocks();

private:
    line_block_buffer _buffer;
    std::streambuf* const _previous;
};

#endif
