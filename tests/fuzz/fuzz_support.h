#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

// What the fuzz targets share: a sink for the text the code under test
// writes, an input stream that hands its text out in pieces as a pipe does,
// a working directory of the target's own, the split of one input into
// several files, and the end of a run on a failed check.  Linked into every
// target, it also silences the standard output and error streams of the
// code under test before the fuzzing starts (LLVMFuzzerInitialize).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Writes what failed to standard error and aborts, so that the fuzzer keeps
// the input.
[[noreturn]] void fail(const std::string& what);

// A stream buffer that takes every character and keeps none.
class discard_buf : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// An output stream that discards what it is given.
class discard_stream : public std::ostream {
public:
    discard_stream() : std::ostream(&buf) {}

private:
    discard_buf buf;
};

// A file stream, as the emitters take, whose text is discarded instead of
// written: the stream's buffer is replaced, its file is never opened.
class discard_file_stream : public std::ofstream {
public:
    discard_file_stream() { std::ios::rdbuf(&buf); }

private:
    discard_buf buf;
};

// The sizes of the pieces a text is handed out in, chosen by one byte of
// the input: its low and its high four bits each pick a size, and the
// pieces take the two in turn.  A size of 0 is one character handed out
// with no get area, as a buffer synchronised with C stdio hands it out:
// the byte 0 reads the whole text that way, 0xff in pieces of 1 MiB.  The
// other sizes cut the text around the token reader's 64-character blocks,
// at the 8 KiB the programs read at a time, and at the word bound.
std::vector<std::size_t> piece_sizes(std::uint8_t choice);

// A stream buffer that hands out its text in pieces of the sizes given (at
// least one), in turn, as a pipe or a file read in blocks does: the reader
// must ask it for more wherever a piece ends.
class pieces_buf : public std::streambuf {
public:
    pieces_buf(std::string text, std::vector<std::size_t> sizes);

protected:
    int_type underflow() override;
    int_type uflow() override;

private:
    std::string text;
    std::vector<std::size_t> sizes;
    std::size_t next = 0;   // the first character not yet handed out
    std::size_t piece = 0;  // the number of pieces handed out
};

// An input stream over a pieces_buf.
class pieces_stream : public std::istream {
public:
    pieces_stream(std::string text, std::vector<std::size_t> sizes)
        : std::istream(&buf),
          buf(std::move(text), std::move(sizes))
    {}

private:
    pieces_buf buf;
};

// An input whose first byte chooses the piece sizes its text, the rest, is
// read in.
struct pieced_input {
    std::vector<std::size_t> sizes;
    std::string text;
};
pieced_input take_piece_sizes(const std::uint8_t* data, std::size_t size);

// A directory of this process's own, made in the current directory and
// removed with everything in it when the process ends normally.
class work_dir {
public:
    static work_dir& instance();

    const std::string& path() const { return dir; }
    // Writes bytes to the named file of the directory; returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // The sensor-list cache directory, emptied and made the library's.
    void fresh_cache() const;

private:
    work_dir();
    ~work_dir();

    std::string dir;
};

// The input as text.
std::string text_of(const std::uint8_t* data, std::size_t size);

// The parts of text between the lines "=====", at most max_parts (the last
// part takes the rest).
std::vector<std::string> split_parts(const std::string& text, std::size_t max_parts);

}  // namespace fuzz

#endif
