#ifndef FAILING_STREAM_BUFFERS_H
#define FAILING_STREAM_BUFFERS_H

// Stream buffers that fail as a device does, for the tests of what reads
// and writes a stream it is given.

#include <ios>
#include <streambuf>
#include <string>
#include <utility>

// Hands out its text, then fails the read after it the way a file stream's
// buffer fails a read error: it throws, and the stream turns that into its
// bad state.
class read_error_buf : public std::streambuf {
public:
    explicit read_error_buf(std::string text) : _text(std::move(text))
    {
        setg(&_text[0], &_text[0], &_text[0] + _text.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string _text;
};

// Takes no character: every write to a stream over it fails.
class write_error_buf : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// Holds what is written to it until a flush, which fails as a device's
// write does: only a flush of a stream over it tells.
class flush_error_buf : public std::streambuf {
public:
    flush_error_buf() { setp(_held, _held + sizeof _held); }

protected:
    int sync() override { return -1; }

private:
    char _held[256];
};

#endif
