#include "route_file_maker_work.h"

#include "../common/failing_stream_buffers.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Standard error's text while it exists.
class captured_standard_error {
public:
    captured_standard_error() : _previous(std::cerr.rdbuf(_text.rdbuf())) {}
    ~captured_standard_error() { std::cerr.rdbuf(_previous); }
    std::string text() const { return _text.str(); }

private:
    std::ostringstream _text;
    std::streambuf* const _previous;
};

}  // namespace

// The waypoints are read from the given stream, and its failed read is
// reported even though it looks like the end of the waypoints; nothing is
// written then.
// The read fails after white space, and inside a number, where the
// number is taken from the stream buffer itself.
TEST(MakeRouteFile, AFailedReadOfTheGivenInputEndsTheRun)
{
    for (const char* text : {"-7040.1234 4119.5\n-7041 4120.25\n", "-7040.1234 4119.5\n-7041 41"}) {
        SCOPED_TRACE(text);
        read_error_buf failing(text);
        std::istream in(&failing);
        std::ostringstream out;
        const captured_standard_error err;
        EXPECT_EQ(make_route_file(route_file_options(), in, out), 1);
        EXPECT_EQ(err.text(), "Error reading standard input\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST(MakeRouteFile, AFailedWriteOfTheGivenOutputEndsTheRun)
{
    std::istringstream in("-7040.1234 4119.5\n");
    write_error_buf failing;
    std::ostream out(&failing);
    const captured_standard_error err;
    EXPECT_EQ(make_route_file(route_file_options(), in, out), 1);
    EXPECT_EQ(err.text(), "Error writing standard output\n");
}

namespace {

struct error_stream_case {
    const char* title;
    const char* input;
    bool read_fails;   // after the input
    bool write_fails;  // every write to the output
    const char* error_lines;
};

}  // namespace

// Every line goes to the given error stream, none to standard error.
TEST(MakeRouteFile, WritesItsErrorLinesToTheGivenErrorStream)
{
    const error_stream_case cases[] = {
        {"a waypoint that is not legal", "-7040 9100.5\n", false, false,
         ":( wpt#0 Bad latitude: 9100.5\n"},
        {"a word that is not a number", "1 2 abc 4\n", false, false,
         ":( wpt#1 Bad longitude: not a number\n"},
        {"a failed read", "1 2\n", true, false, "Error reading standard input\n"},
        {"a failed write", "1 2\n", false, true, "Error writing standard output\n"},
    };
    for (const error_stream_case& c : cases) {
        SCOPED_TRACE(c.title);
        std::istringstream text(c.input);
        read_error_buf failing_read(c.input);
        std::istream in(c.read_fails ? static_cast<std::streambuf*>(&failing_read) : text.rdbuf());
        std::ostringstream written;
        write_error_buf failing_write;
        std::ostream out(c.write_fails ? static_cast<std::streambuf*>(&failing_write)
                                       : written.rdbuf());
        std::ostringstream err;
        const captured_standard_error standard_error;
        EXPECT_EQ(make_route_file(route_file_options(), in, out, err), 1);
        EXPECT_EQ(err.str(), c.error_lines);
        EXPECT_EQ(standard_error.text(), "");
    }
}

// The file's numbers are written in a format of their own, which the
// caller's later numbers do not get.
TEST(MakeRouteFile, LeavesTheOutputsPrecisionAndFlagsAsTheyCame)
{
    for (bool write_fails : {false, true}) {
        SCOPED_TRACE(write_fails ? "a failed write" : "a whole file");
        std::istringstream in("-7040.1234 4119.5\n");
        std::ostringstream written;
        write_error_buf failing_write;
        std::ostream out(write_fails ? static_cast<std::streambuf*>(&failing_write)
                                     : written.rdbuf());
        out.precision(3);
        out.setf(std::ios::scientific | std::ios::uppercase);
        const std::ios::fmtflags flags = out.flags();
        std::ostringstream err;
        make_route_file(route_file_options(), in, out, err);
        EXPECT_EQ(out.precision(), 3);
        EXPECT_EQ(out.flags(), flags);
    }
}
