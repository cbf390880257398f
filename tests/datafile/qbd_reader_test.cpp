/*
 * Writes small data files to disk, runs the reader's constructors on them, and checks the
 * converted text, the error messages and the header that is kept. All reading happens during
 * construction: the form with a path and a flag reads just the header, abbreviated or full, while
 * the form with an output stream also turns data cycles into text rows. A failure in these reads
 * does not leave the constructor; it shows in the reader's boolean value and its message getters.
 * The fixture supplies the file builder and the directory, and expected output is joined from one
 * header text and the row texts that match the sample cycles.
 */
#include "datafile_test_helpers.h"
#include "qbd_file_builder.h"
#include "qbd_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quendle_binary_data;
using qbd_test::qbd_file_builder;
using qbd_test::sample;

namespace {

// The ASCII header converted from qbd_test::sample_sensors().
const std::string ascii_header = "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                                 "encoding_ver: 2\n"
                                 "num_ascii_tags: 14\n"
                                 "all_sensors: 0\n"
                                 "filename: unit_123-2004-123-0-0\n"
                                 "the8x3_filename: 00410000\n"
                                 "filename_extension: qbd\n"
                                 "filename_label: unit_123-2004-123-0-0-qbd(00410000)\n"
                                 "mission_name: test.mi\n"
                                 "fileopen_time: Tue_May__4_10:11:12_2004\n"
                                 "sensors_per_cycle: 2\n"
                                 "num_label_lines: 3\n"
                                 "num_segments: 1\n"
                                 "segment_filename_0: unit_123-2004-123-0-0\n"
                                 "m_depth m_roll \n"
                                 "m rad \n"
                                 "4 8 \n";

// Three cycles of depth (a single) and roll (a double), and their rows.
const std::vector<sample> cycle_1 = {{2, 12.5}, {2, 0.25}};
// Code 0 stands for no value, so depth comes out as NaN. The 0 beside it is never written to the
// file, because the builder writes values for code 2 alone.
const std::vector<sample> cycle_2 = {{0, 0}, {2, -0.5}};
const std::vector<sample> cycle_3 = {{1, 0}, {0, 0}};
const std::string row_1 = "12.5 0.25 \n";
const std::string row_2 = "NaN -0.5 \n";
const std::string row_3 = "12.5 NaN \n";

// GoogleTest builds a new fixture for each test, so every test starts with its own directory and
// no files from another one.
class QbdReaderTest : public ::testing::Test {
protected:
    // The builder's third sensor is not in the data cycles, which is why a cycle here has two
    // samples, depth then roll.
    const qbd_file_builder file = qbd_test::sample_sensors();

    // A file of the temporary directory holding bytes.
    std::string file_of(const std::string& bytes, const std::string& name = "data.qbd")
    {
        // Calls that keep the default name share one path, so a test needing two files at once
        // must pass different names.
        const std::string path = dir.path + "/" + name;
        qbd_test::write_file(path, bytes);
        return path;
    }

    // What the converting reader writes for a file of these bytes.
    std::string converted(const std::string& bytes, bool output_header,
                          bool output_initial_data_values)
    {
        std::ostringstream out;
        // The conversion is finished once the constructor returns, so the stream can be read right
        // after it.
        const qbd_reader reader(file_of(bytes).c_str(), out, output_header,
                                output_initial_data_values);
        // A non-fatal check, so the text is still returned and the caller's comparison shows what
        // was written before a failure.
        EXPECT_TRUE(reader) << reader.get_err_msg();
        return out.str();
    }

private:
    qbd_test::temp_dir dir;
};

// An output stream whose every write fails with an exception that is not a
// qbd_error.
struct throwing_stream : std::streambuf, std::ostream {
    // The streambuf base comes first, so it is already constructed when the ostream base receives
    // it. It has no buffer, so each character goes to overflow(), whose eof result sets badbit,
    // and the exception mask turns that into std::ios_base::failure.
    throwing_stream() : std::ostream(this) { exceptions(std::ios::badbit); }
    int overflow(int) override { return std::char_traits<char>::eof(); }
};

}  // namespace

TEST_F(QbdReaderTest, HeaderOnlyReads)
{
    const std::string path = file_of(file.file({cycle_1}));
    qbd_reader abbreviated(path.c_str(), true);
    ASSERT_TRUE(abbreviated);
    EXPECT_TRUE(abbreviated.is_ok());
    EXPECT_EQ(abbreviated.get_err_msg(), "");
    EXPECT_EQ(abbreviated.get_brief_err_msg(), "");
    EXPECT_EQ(abbreviated.hdr().full_filename, "unit_123-2004-123-0-0");
    EXPECT_STREQ(abbreviated.hdr().filename_as_opened(), path.c_str());
    // An abbreviated read stops after the key lines, so the list stays empty although the file has
    // sensor lines.
    EXPECT_TRUE(abbreviated.hdr().full_sensor_list.empty());

    qbd_reader full(path.c_str(), false);
    ASSERT_TRUE(full);
    EXPECT_EQ(qbd_test::sensor_names(full.hdr().infile_sensor_list),
              (std::vector<std::string>{"m_depth", "m_roll"}));
}

// The kept header refers to the reader's own file stream, closed once the
// constructor is done: a read through it fails and touches no stream that
// is gone.
TEST_F(QbdReaderTest, AReadThroughTheKeptHeaderFails)
{
    const std::string path = file_of(file.file({cycle_1}));
    std::ostringstream out;
    qbd_reader converting(path.c_str(), out, true, true);
    qbd_reader full(path.c_str(), false);
    qbd_reader abbreviated(path.c_str(), true);
    for (qbd_reader* reader : {&converting, &full, &abbreviated}) {
        ASSERT_TRUE(*reader) << reader->get_err_msg();
        std::istream& ins = reader->hdr()._ins;
        EXPECT_EQ(ins.get(), std::char_traits<char>::eof());
        // get() sets failbit when it extracts nothing, so the failure stays visible to later reads
        // as well.
        EXPECT_TRUE(ins.fail());
    }
}

TEST_F(QbdReaderTest, MissingFile)
{
    // The helper creates an empty file; the name with the suffix added was never created.
    const std::string path = file_of("") + ".missing";
    const std::string brief = "file:" + path + " Couldn't open file";
    std::ostringstream out;
    qbd_reader converting(path.c_str(), out, true, true);
    qbd_reader header_only(path.c_str(), true);
    for (qbd_reader* reader : {&converting, &header_only}) {
        EXPECT_FALSE(*reader);
        EXPECT_EQ(reader->get_brief_err_msg(), brief);
        EXPECT_EQ(reader->get_err_msg(), brief + "\nAt input character position: -1");
    }
    EXPECT_EQ(error_of([&] { header_only.hdr(); }), "hdr(): No header has been read");
    EXPECT_EQ(out.str(), "");
}

// Only a file that is not there (ENOENT, ENOTDIR) is no failed read: one that
// cannot be opened for another reason (here ELOOP) can still be a data file.
TEST_F(QbdReaderTest, AFileThatCannotBeOpenedForAnotherReasonIsAFailedRead)
{
    const std::string data_file = file_of(file.file({cycle_1}));
    const std::string loop = data_file + ".loop";
    // A link to itself makes open() follow it until the system gives up with ELOOP. The check is
    // fatal because without the link the path would just be missing, and the last case would test
    // the wrong thing.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    // The second path treats a regular file as a directory, which gives ENOTDIR.
    const struct {
        std::string path;
        bool read_failed;
    } cases[] = {{data_file + ".missing", false}, {data_file + "/below", false}, {loop, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream out;
        const qbd_reader converting(c.path.c_str(), out, true, true);
        const qbd_reader header_only(c.path.c_str(), true);
        for (const qbd_reader* reader : {&converting, &header_only}) {
            EXPECT_FALSE(*reader);
            EXPECT_EQ(reader->read_failed(), c.read_failed);
        }
    }
}

TEST_F(QbdReaderTest, BadLabelShowsThePositionAfterTheLabelWord)
{
    const std::string path = file_of("qbd_label: QBD(other)file\nencoding_ver: 5\n");
    qbd_reader reader(path.c_str(), true);
    EXPECT_FALSE(reader);
    // The position counts characters consumed: 10 for the key, 1 for the space and 14 for the
    // label word make 25, with the line feed still unread.
    EXPECT_EQ(reader.get_err_msg(),
              "file:" + path +
                  " Not a QBD file:, exp=QBD(quendle_binary_data)file, got=QBD(other)file\n"
                  "At input character position: 25");
    EXPECT_EQ(error_of([&] { reader.hdr(); }), "hdr(): No header has been read");
}

TEST_F(QbdReaderTest, DamageAfterTheKeyLinesShowsOnlyInAFullRead)
{
    // The key lines and the first sensor line are valid, so the damage lies beyond the point where
    // an abbreviated read stops.
    const std::string path = file_of(file.key_lines() + "s: 1 0 0 4 m_depth\nnot a sensor line\n");
    EXPECT_TRUE(qbd_reader(path.c_str(), true));
    EXPECT_FALSE(qbd_reader(path.c_str(), false));
}

TEST_F(QbdReaderTest, FileEndingInsideTheKeyLinesShowsPositionMinusOne)
{
    const std::string keys = file.key_lines();
    // The cut falls just before the key, so all earlier lines are whole and the next word read is
    // empty, hence nothing after "got=".
    const std::string path = file_of(keys.substr(0, keys.find("state_bytes_per_cycle:")));
    // Reading at the end of the file puts the stream in a failed state, in which tellg() returns
    // -1 instead of an offset.
    const std::string expected = "file:" + path +
                                 " Wrong ascii field, exp=state_bytes_per_cycle:, got=\n"
                                 "At input character position: -1";
    std::ostringstream out;
    EXPECT_EQ(qbd_reader(path.c_str(), true).get_err_msg(), expected);
    EXPECT_EQ(qbd_reader(path.c_str(), false).get_err_msg(), expected);
    EXPECT_EQ(qbd_reader(path.c_str(), out, true, true).get_err_msg(), expected);
    EXPECT_EQ(out.str(), "");
}

TEST_F(QbdReaderTest, ConvertsEveryCycleAfterTheHeader)
{
    const std::string three_cycles = file.file({cycle_1, cycle_2, cycle_3});
    // With the initial values off, the first cycle is still read and just its row is left out:
    // row_3 keeps the 12.5 that cycle_1 brought.
    const struct {
        bool output_header;
        bool output_initial_data_values;
        std::string expected;
    } cases[] = {
        {true, true, ascii_header + row_1 + row_2 + row_3},
        {true, false, ascii_header + row_2 + row_3},
        {false, true, row_1 + row_2 + row_3},
        {false, false, row_2 + row_3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.output_header << ", initial "
                                        << c.output_initial_data_values);
        EXPECT_EQ(converted(three_cycles, c.output_header, c.output_initial_data_values),
                  c.expected);
    }
}

// The header goes out only in front of a row, so a file without rows to
// write leaves the output empty.
TEST_F(QbdReaderTest, NoRowsNoHeader)
{
    const std::string only_first_cycle = file.file({cycle_1});
    EXPECT_EQ(converted(only_first_cycle, true, false), "");
    EXPECT_EQ(converted(only_first_cycle, true, true), ascii_header + row_1);
    EXPECT_EQ(converted(file.file({}), true, true), "");         // only the end mark
    EXPECT_EQ(converted(file.file({}, false), true, true), "");  // no data at all
    EXPECT_EQ(converted(file.file({cycle_1, cycle_2}, false), true, false),
              ascii_header + row_2);  // last cycle ends at the last byte
}

TEST_F(QbdReaderTest, BadTagInTheFifthCycleKeepsTheRowsBeforeIt)
{
    // The end mark is left out so that the stray "A" (0x41) stands where the fifth cycle's tag is
    // expected.
    const std::string bytes =
        file.file({cycle_1, cycle_2, cycle_3, cycle_2}, false) + "A" + file.cycle(cycle_1);
    const std::string path = file_of(bytes);
    std::ostringstream out;
    qbd_reader reader(path.c_str(), out, true, true);
    EXPECT_FALSE(reader);
    EXPECT_EQ(out.str(), ascii_header + row_1 + row_2 + row_3 + row_2);
    EXPECT_EQ(reader.get_brief_err_msg(),
              "file:" + path + " bad binary cycle tag, exp=d, got=0x41");
    // One byte of the bad tag has been consumed, so the position is where the last cycle's 14
    // bytes begin: tag, one state byte, 4 for depth and 8 for roll.
    const std::size_t after_tag = bytes.size() - file.cycle(cycle_1).size();
    EXPECT_EQ(reader.get_err_msg(), reader.get_brief_err_msg() + "\nAt input character position: " +
                                        std::to_string(after_tag));
    // The header was complete before the bad cycle, so it remains available from a failed reader.
    EXPECT_EQ(reader.hdr().full_filename, "unit_123-2004-123-0-0");
}

TEST_F(QbdReaderTest, FirstCycleMustBringEverySensor)
{
    // Roll has code 1 in the first cycle, where there is no earlier value to repeat. The full
    // cycle after it does not make up for that.
    const std::string path = file_of(file.file({{{2, 1.0}, {1, 0}}, cycle_1}));
    std::ostringstream out;
    qbd_reader reader(path.c_str(), out, true, true);
    EXPECT_FALSE(reader);
    EXPECT_EQ(reader.get_brief_err_msg(),
              "file:" + path + " sensor m_roll: not in input file (initial line missing?)");
    EXPECT_EQ(out.str(), "");
}

TEST_F(QbdReaderTest, AnyOtherFailureIsCaughtToo)
{
    const std::string path = file_of(file.file({cycle_1, cycle_2}));
    throwing_stream out;
    qbd_reader reader(path.c_str(), out, true, true);
    EXPECT_FALSE(reader);
    // The fixed text has no file name or position, unlike the message of a qbd_error.
    EXPECT_EQ(reader.get_err_msg(), "Unknown Exception Caught");
    EXPECT_EQ(reader.get_brief_err_msg(), "Unknown Exception Caught");
    // Output starts after the header has been read, so a failing write does not lose it.
    EXPECT_EQ(reader.hdr().the8x3_filename, "00410000");
}
