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
