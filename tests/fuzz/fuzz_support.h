#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

// What the fuzz targets share: a sink for the text the code under test
// writes, a working directory of the target's own, and the split of one
// input into several files.  Linked into every target, it also silences
// the standard output and error streams of the code under test before the
// fuzzing starts (LLVMFuzzerInitialize).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace fuzz {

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
