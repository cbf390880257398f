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

#endif
