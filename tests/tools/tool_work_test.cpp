// The filters' and the merge's work on the streams they are given: what the
// programs run, away from standard input and output.

#include "column_pick_work.h"
#include "epoch_clip_work.h"
#include "stream_join_work.h"

#include "../common/failing_stream_buffers.h"
#include "../datafile/datafile_test_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using quendle_binary_data::named_input;
using quendle_binary_data::named_output;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a wrong fixture name shows
// up only as a failed expectation in the test that uses it.
std::string fixture_text(const std::string& name)
{
    std::ifstream file(std::string(TEST_FIXTURE_DIR) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ends_with(const std::string& text, const std::string& end)
{
    // The size test has to come first: the subtraction is unsigned and would wrap for a text
    // shorter than end, and compare throws on a position past the text.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct work_case {
    const char* title;
    // The work over the fixture's text as its input, the merge's science
    // input being sci.qba.
    std::function<void(const named_input& in, const named_output& out)> work;
    const char* fixture;
    // The end of the output: the last label lines and the rows.
    const char* output_end;
};

// The clip window 100 to 200 expects the rows at exactly 100 and 200, so both bounds are
// inclusive. A NaN in a column other than the clock does not drop a row.
const work_case work_cases[] = {
    {"epoch_clip",
     [](const named_input& in, const named_output& out) { clip_rows(in, out, false, 100, 200); },
     "filters/clock.qba", "8 4 4 \n1050 100 2 \n1200 150 NaN \n1150 200 3.25 \n"},
    {"column_pick",
     [](const named_input& in, const named_output& out) {
         // Named in the opposite order to the input's columns: the expected output has
         // m_present_time first, so the input's order wins.
         InputVector names;
         names.push_back("m_depth");
         names.push_back("m_present_time");
         pick_columns(in, out, names);
     },
     "filters/columns.qba",
     "m_present_time m_depth \ntimestamp m \n8 4 \n1000 1.5 \n1010 NaN \n1020 3.25 \n"},
    {"stream_join",
     [](const named_input& in, const named_output& out) {
         // Built anew on each call, so every test starts with unread science data, and in the
         // failed-read test only the stream passed as in fails.
         std::istringstream science(fixture_text("stream_join/sci.qba"));
         join_streams(in, {science, "science"}, out);
     },
     "stream_join/gld.qba",
     "8 4 4 8 4 4 4 \n"
     "1239364810 10 1.5 NaN NaN NaN NaN \n"
     "1239364815.5 15.5 NaN 1239364815.5 15.5 12.5 0.15 \n"
     "1239364820 20 2.25 1239364820 20 12.25 0.225 \n"
     "1239364830 30 NaN NaN NaN NaN NaN \n"
     "1239364835 35 NaN 1239364835 35 12 NaN \n"
     "1239364840 40 4.125 NaN NaN NaN NaN \n"},
};

}  // namespace

TEST(ToolWork, ReadsTheGivenInputAndWritesTheGivenOutput)
{
    for (const work_case& c : work_cases) {
        SCOPED_TRACE(c.title);
        std::istringstream in(fixture_text(c.fixture));
        std::ostringstream out;
        EXPECT_EQ(error_of([&] { c.work({in, "the input"}, {out, "the output"}); }), "");
        // Only the end is compared, which leaves the header lines before it unchecked; a mismatch
        // prints the whole output.
        EXPECT_TRUE(ends_with(out.str(), c.output_end)) << out.str();
    }
}

// A read that fails after the whole text looks like its end: only the check
// of the given stream tells.
TEST(ToolWork, AFailedReadOfTheGivenInputIsItsReadError)
{
    for (const work_case& c : work_cases) {
        SCOPED_TRACE(c.title);
        // Declared before the stream that points to it, so that it is destroyed after that stream.
        read_error_buf failing(fixture_text(c.fixture));
        std::istream in(&failing);
        std::ostringstream out;
        EXPECT_EQ(error_of([&] {
                      c.work({in, "the input"}, {out, "the output"});
                  }),
                  "Error reading the input");
    }
}

// In clip_rows and pick_columns a failed write does not throw at the row: it stays in the stream's
// state, ends the row loop, and becomes this error in flush_output.
TEST(ToolWork, AFailedWriteOfTheGivenOutputIsItsWriteError)
{
    for (const work_case& c : work_cases) {
        SCOPED_TRACE(c.title);
        std::istringstream in(fixture_text(c.fixture));
        write_error_buf failing;
        std::ostream out(&failing);
        EXPECT_EQ(error_of([&] {
                      c.work({in, "the input"}, {out, "the output"});
                  }),
                  "Error writing the output");
    }
}

// The table cannot cover this, since its stream_join case makes its own science stream. Here the
// glider input is good and the three names differ, so the message shows which stream was blamed.
TEST(JoinStreams, AFailedReadOfTheScienceInputIsNamedForIt)
{
    std::istringstream glider(fixture_text("stream_join/gld.qba"));
    read_error_buf failing(fixture_text("stream_join/sci.qba"));
    std::istream science(&failing);
    std::ostringstream out;
    EXPECT_EQ(error_of([&] {
                  join_streams({glider, "glider"}, {science, "science"}, {out, "out"});
              }),
              "Error reading science");
}
