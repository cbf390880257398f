/*
 * Checks the text that error_sink writes and the status that run_reporting_errors returns, by
 * collecting the output in string streams and comparing it whole. Failures are provoked with
 * stream buffers that refuse to read, write or flush, and for C stdio with a stream of the wrong
 * mode and a full device. Healthy streams go through the same checks, so a false report would show
 * up as an extra line as well as a wrong result.
 */
#include "error_sink.h"

#include "failing_stream_buffers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const char leadin[] = "ERROR prog: prog: ";

// An exception of a library the frame is told about, with what it ends a
// run with.
struct library_error {
    const char* message;
    int status;
};

// Rethrows the exception being handled to find its type, so it must be called from within a catch
// handler; with no exception in flight, the bare throw would end the program. An empty result says
// that the type is not one it knows, which leaves the choice of line and status to the caller.
std::optional<failure_report> report_of_library_error()
{
    try {
        throw;
    } catch (const library_error& err) {
        return failure_report{err.message, err.status};
    } catch (...) {
        return std::nullopt;
    }
}

// One run of the frame: the work to do, then the status and the exact text expected from it, where
// an empty text means that nothing may be reported.
struct frame_case {
    const char* title;
    std::function<void()> work;
    int status;
    const char* lines;
};

}  // namespace

TEST(ErrorSink, WritesEachLineAfterItsLeadIn)
{
    std::ostringstream stream;
    const error_sink errors(stream, leadin);
    // Arguments of different types are joined without separators, so the spaces belong to the
    // texts, and the sink adds the lead-in and the newline.
    errors.report("Error reading ", "file ", 3);
    const error_sink bare(stream);
    bare.report(":( wpt#", 0, " Bad latitude: ", 9100.5);
    EXPECT_EQ(stream.str(),
              "ERROR prog: prog: Error reading file 3\n:( wpt#0 Bad latitude: 9100.5\n");
}

TEST(RunReportingErrors, ReportsWhatEndsTheRunOnTheSinkWithItsStatus)
{
    // The status does not follow from the line alone: the last three cases share one text, yet
    // memory and size errors give system_failure_status while the runtime_error gives 0. "Bad
    // data" shows that a reported error may also end with status 0.
    const frame_case cases[] = {
        {"work that ends normally", [] {}, 0, ""},
        {"an error the library's reporter knows, with its status",
         [] {
             throw library_error{"Error writing out", 1};
         },
         1, "ERROR prog: prog: Error writing out\n"},
        {"another the reporter knows",
         [] {
             throw library_error{"Bad data", 0};
         },
         0, "ERROR prog: prog: Bad data\n"},
        {"memory that could not be had", [] { throw std::bad_alloc(); }, system_failure_status,
         "ERROR prog: prog: Unknown Exception Caught\n"},
        {"a size beyond what can be held", [] { throw std::length_error("size"); },
         system_failure_status, "ERROR prog: prog: Unknown Exception Caught\n"},
        {"an exception no one knows", [] { throw std::runtime_error("fault"); }, 0,
         "ERROR prog: prog: Unknown Exception Caught\n"},
    };
    for (const frame_case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new stream for each case keeps the lines of one from counting in the next.
        std::ostringstream stream;
        EXPECT_EQ(run_reporting_errors(error_sink(stream, leadin), c.work, report_of_library_error),
                  c.status);
        EXPECT_EQ(stream.str(), c.lines);
    }
}

// Each check reports only a stream whose read or write failed, under the
// stream's name; a write that fails only when flushed counts.
TEST(ErrorSink, ReportsAFailedReadOrWriteUnderTheStreamsName)
{
    std::istringstream good_input("1 2");
    std::string word;
    // The third extraction finds no word and sets the end and fail bits but not the bad bit;
    // running out of input must not count as a read error.
    good_input >> word >> word >> word;  // to its end and past it
    read_error_buf read_error("1 2");
    std::istream failing_input(&read_error);
    // The buffer throws when asked for more after the "2"; the stream catches that and sets its
    // bad bit, which is what separates this input from the good one.
    failing_input >> word >> word >> word;

    std::ostringstream good_output;
    write_error_buf write_error;
    std::ostream failing_output(&write_error);
    flush_error_buf flush_error;
    std::ostream failing_flush(&flush_error);
    for (std::ostream* out :
         {static_cast<std::ostream*>(&good_output), &failing_output, &failing_flush})
        *out << "row\n";
    // The four characters fit in the buffer's 256, so the stream still looks good here. Without
    // this check, the last write failure below could come from the write itself and would not show
    // that the flush is tested.
    ASSERT_TRUE(failing_flush);

    std::ostringstream stream;
    const error_sink errors(stream, leadin);
    EXPECT_FALSE(errors.reported_read_failure({good_input, "the good input"}));
    EXPECT_TRUE(errors.reported_read_failure({failing_input, "the input"}));
    EXPECT_FALSE(errors.reported_write_failure({good_output, "the good output"}));
    EXPECT_TRUE(errors.reported_write_failure({failing_output, "the output"}));
    EXPECT_TRUE(errors.reported_write_failure({failing_flush, "the flushed output"}));
    EXPECT_EQ(stream.str(), "ERROR prog: prog: Error reading the input\n"
                            "ERROR prog: prog: Error writing the output\n"
                            "ERROR prog: prog: Error writing the flushed output\n");
}

TEST(ErrorSink, ReportsAFailedReadOrWriteOfACStream)
{
    // A stream opened for writing alone fails every read; /dev/full fails
    // the write that its buffer's flush makes.
    std::FILE* const write_only = std::tmpfile();
    std::FILE* const full = std::fopen("/dev/full", "w");
    std::FILE* const good = std::tmpfile();
    ASSERT_NE(write_only, nullptr);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(good, nullptr);
    // tmpfile opens for reading and writing, where a read of the empty file would just meet its
    // end. Reopening for writing alone makes the fgetc below set the error indicator instead.
    std::freopen(nullptr, "w", write_only);
    std::fgetc(write_only);
    std::fputs("row\n", full);
    std::fputs("row\n", good);

    std::ostringstream stream;
    const error_sink errors(stream, leadin);
    EXPECT_FALSE(errors.reported_read_failure(good, "the good input"));
    // The read has already failed by now, so the check has to find this from the state that the
    // stream keeps.
    EXPECT_TRUE(errors.reported_read_failure(write_only, "the input"));
    EXPECT_FALSE(errors.reported_write_failure(good, "the good output"));
    EXPECT_TRUE(errors.reported_write_failure(full, "the output"));
    EXPECT_EQ(stream.str(), "ERROR prog: prog: Error reading the input\n"
                            "ERROR prog: prog: Error writing the output\n");
    for (std::FILE* file : {write_only, full, good})
        std::fclose(file);
}
