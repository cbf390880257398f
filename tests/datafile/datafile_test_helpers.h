#ifndef DATAFILE_TEST_HELPERS_H
#define DATAFILE_TEST_HELPERS_H

#include "qbd_error.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

// The message of the qbd_error that action throws, or "" when it throws none.
inline std::string error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const quendle_binary_data::qbd_error& e) {
        return e.get_err_msg();
    }
    return "";
}

// A string buffer that notes the length of its text at every flush.
struct flush_recording_buf : std::stringbuf {
    std::string flushes;
    int sync() override
    {
        flushes += std::to_string(str().size()) + ' ';
        return std::stringbuf::sync();
    }
};

// An output stream over a flush_recording_buf, so tests can tell where the
// writers flushed.
class flush_recording_stream : private flush_recording_buf, public std::ostream {
public:
    flush_recording_stream() : std::ostream(static_cast<flush_recording_buf*>(this)) {}
    std::string text() const { return str(); }
    // The length of the text at each flush, each followed by a blank.
    const std::string& flush_points() const { return flushes; }
    // True when the stream was flushed right after every line feed and at
    // no other point.
    bool flushed_at_every_line_end() const
    {
        std::string expected;
        const std::string all = text();
        for (std::string::size_type i = 0; i < all.size(); ++i)
            if (all[i] == '\n')
                expected += std::to_string(i + 1) + ' ';
        return expected == flushes;
    }
};

#endif
