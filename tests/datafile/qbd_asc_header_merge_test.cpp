// ASCII headers built from binary headers and merged with further ones.

#include "datafile_test_helpers.h"
#include "qbd_asc_header.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;
using qbd_test::qbd_file_builder;

namespace {

// A binary header read in full from the bytes of a file; the stream lives
// as long as the header.
struct binary_header {
    // The header is read during construction, so the stream must already hold the bytes. Members
    // are initialised in order of declaration, which is why in has to stay above hdr.
    explicit binary_header(const qbd_file_builder& file)
        : in(file.file({})),
          hdr(in, "f.qbd", false)
    {}
    std::istringstream in;
    qbd_header hdr;
};

// Overrides just the fields that the merge tests vary. Two files made with the default time agree
// in it, so a merge leaves fileopen_time alone unless a test passes another one.
qbd_file_builder data_set_file(const std::string& full_name, const std::string& short_name,
                               const std::string& open_time = "Tue_May__4_10:11:12_2004")
{
    qbd_file_builder file = qbd_test::sample_sensors();
    file.set("full_filename:", full_name)
        .set("the8x3_filename:", short_name)
        .set("fileopen_time:", open_time);
    return file;
}

// Gives the tests read access to the tag count, which they otherwise see only in written text.
struct tag_probe : qbd_asc_header {
    using qbd_asc_header::qbd_asc_header;
    int tags() const { return num_ascii_tags; }
};

std::string written(const qbd_asc_header& hdr)
{
    std::ostringstream out;
    out << hdr;
    return out.str();
}

// The full file name after merging the second name into the first.
std::string merged_full_name(const std::string& first, const std::string& second)
{
    // Both files share the 8.3 name, so the full name is the only name that differs in this merge.
    binary_header a(data_set_file(first, "u1230000"));
    binary_header b(data_set_file(second, "u1230000"));
    qbd_asc_header h(a.hdr);
    h.merge_header(b.hdr);
    return h.filename;
}

// The 8.3 name after merging the second into the first: a plain text merge.
std::string merged_short_name(const std::string& first, const std::string& second)
{
    // Here the full names are equal and the 8.3 names carry the difference.
    binary_header a(data_set_file("unit-2004-123-0-0", first));
    binary_header b(data_set_file("unit-2004-123-0-0", second));
    qbd_asc_header h(a.hdr);
    h.merge_header(b.hdr);
    return h.the8x3_filename;
}

}  // namespace

TEST(QbdAscHeaderFromBinary, OneFileMakesAHeaderOfOneSegment)
{
    binary_header b(data_set_file("unit-2004-123-0-0", "u1230000"));
    const tag_probe h(b.hdr);
    // Twelve required keys plus num_segments and segment_filename_0.
    EXPECT_EQ(h.tags(), 14);
    EXPECT_EQ(h.segment_filenames, std::vector<std::string>{"unit-2004-123-0-0"});
    // The label is composed from the full name, the extension and the 8.3 name in parentheses. It
    // keeps the extension only until the first merge.
    EXPECT_EQ(written(h),
              "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
              "encoding_ver: 2\n"
              "num_ascii_tags: 14\n"
              "all_sensors: 0\n"
              "filename: unit-2004-123-0-0\n"
              "the8x3_filename: u1230000\n"
              "filename_extension: qbd\n"
              "filename_label: unit-2004-123-0-0-qbd(u1230000)\n"
              "mission_name: test.mi\n"
              "fileopen_time: Tue_May__4_10:11:12_2004\n"
              "sensors_per_cycle: 2\n"
              "num_label_lines: 3\n"
              "num_segments: 1\n"
              "segment_filename_0: unit-2004-123-0-0\n"
              "m_depth m_roll \n"  // the sensors of the data cycles only
              "m rad \n"
              "4 8 \n");
}

TEST(QbdAscHeaderFromBinary, ThreeFilesOfADataSet)
{
    binary_header first(data_set_file("unit-2004-123-0-0", "u1230000"));
    binary_header second(data_set_file("unit-2004-123-0-1", "u1230001"));
    binary_header third(
        data_set_file("unit-2004-124-1-12", "u1240012", "Tue_May__4_11:02:15_2004"));
    // One header takes both merges, so the second one starts from names that already contain an X.
    tag_probe h(first.hdr);

    EXPECT_FALSE(h.merge_header(second.hdr));
    EXPECT_EQ(h.filename, "unit-2004-123-0-X");
    EXPECT_EQ(h.the8x3_filename, "u123000X");
    // The label is rebuilt from the two merged names, this time without the extension.
    EXPECT_EQ(h.filename_label, "unit-2004-123-0-X(u123000X)");
    EXPECT_EQ(h.tags(), 15);

    EXPECT_FALSE(h.merge_header(third.hdr));
    // 123 against 124 gives 12X and 0 against 1 gives X. In the last field the X left by the first
    // merge meets 12: aligned at the right they differ in both places, which gives XX.
    EXPECT_EQ(h.filename, "unit-2004-12X-X-XX");
    // u123000X against u1240012 differs at 3/4, at 0/1 and at X/2. An X never turns back into a
    // digit, even when later files agree with each other.
    EXPECT_EQ(h.the8x3_filename, "u12X00XX");
    EXPECT_EQ(h.filename_label, "unit-2004-12X-X-XX(u12X00XX)");
    // The open time merges as plain text: 10:11:12 against 11:02:15 keeps the first digit of the
    // hours and of the seconds and both colons.
    EXPECT_EQ(h.fileopen_time, "Tue_May__4_1X:XX:1X_2004");
    // Each merge adds one segment key, so the count goes 14, 15, 16; num_segments changes its
    // value but stays one tag.
    EXPECT_EQ(h.tags(), 16);
    EXPECT_EQ(
        h.segment_filenames,
        (std::vector<std::string>{"unit-2004-123-0-0", "unit-2004-123-0-1", "unit-2004-124-1-12"}));
    const std::string text = written(h);
    EXPECT_NE(text.find("num_ascii_tags: 16\n"), std::string::npos);
    EXPECT_NE(text.find("num_segments: 3\n"
                        "segment_filename_0: unit-2004-123-0-0\n"
                        "segment_filename_1: unit-2004-123-0-1\n"
                        "segment_filename_2: unit-2004-124-1-12\n"),
              std::string::npos);
}

// Plain text merge (the 8.3 name): in_str first, merged_str before and after.
TEST(QbdAscHeaderFromBinary, TextMerge)
{
    // Characters are compared from the left. Equal ones stay, different ones become X, and
    // whatever the longer text has beyond the shorter is kept: axc into abcde gives aX, then c,
    // then the tail de. The result is as long as the longer text, whichever side that is.
    const struct {
        const char* in_str;
        const char* before;
        const char* after;
    } cases[] = {
        {"abd", "abc", "abX"},     {"abcde", "abc", "abcde"}, {"ab", "abcde", "abcde"},
        {"axc", "abcde", "aXcde"}, {"xyz", "abc", "XXX"},     {"3", "X", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in_str + std::string(" into ") + c.before);
        EXPECT_EQ(merged_short_name(c.before, c.in_str), c.after);
    }
}

// Full names merge field by field: the name as text, the four numbers
// right-aligned.
TEST(QbdAscHeaderFromBinary, FullNameMerge)
{
    // The shorter number acts as if filled with zeros on the left. So 5 against 15 compares 05
    // with 15 and gives X5, and 7 against 007 gives 007 without any X. An empty field works the
    // same way against a filled one: nothing against 2004 compares 0000 with 2004 and gives X00X.
    // Two empty fields stay empty, and four separators are always written, hence the trailing
    // hyphens of unit-200X---.
    const struct {
        const char* ours;
        const char* theirs;
        const char* merged;
    } cases[] = {
        {"unit-2004-123-0-12", "unit-2004-123-0-13", "unit-2004-123-0-1X"},
        {"unit-2004-123-0-12", "unit-2004-123-0-5", "unit-2004-123-0-XX"},
        {"unit-2004-123-0-5", "unit-2004-123-0-12", "unit-2004-123-0-XX"},
        {"unit-2004-123-0-5", "unit-2004-123-0-15", "unit-2004-123-0-X5"},
        {"unit-2004-123-0-007", "unit-2004-123-0-7", "unit-2004-123-0-007"},
        {"unit-2004-123-0-7", "unit-2004-123-0-007", "unit-2004-123-0-007"},
        {"unit-2004-123-0-X", "unit-2004-123-0-10", "unit-2004-123-0-XX"},
        {"unit-2004-123-0-", "unit-2004-123-0-1", "unit-2004-123-0-X"},
        {"unit-2004-5-0-0", "unit-2004-123-0-0", "unit-2004-XXX-0-0"},
        {"unit-2004-123-0-0", "unix-2005-123-0-0", "uniX-200X-123-0-0"},
        {"-2004-123-0-0", "unit-2004-123-0-0", "unit-2004-123-0-0"},
        {"unit-2004-123-0-0", "-2004-123-0-0", "unit-2004-123-0-0"},
        {"unit--123-0-0", "unit--123-0-0", "unit--123-0-0"},
        // from a fifth separator on, text belongs to no field
        {"unit-a-b-c-d-e", "unit-a-b-c-d-e", "unit-a-b-c-d"},
        // fewer than four separators: the missing fields are empty
        {"unit-2004", "unit-2005", "unit-200X---"},
        {"unit", "unit-2004-123", "unit-X00X-XXX--"},
        {"unit-2004-123-0-0", "other", "XXXXr-X00X-XXX-0-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theirs + std::string(" into ") + c.ours);
        EXPECT_EQ(merged_full_name(c.ours, c.theirs), c.merged);
    }
}

// Segments are not compared with those already present, so a repeated file is listed and counted
// twice. The names contain no X because every character agrees; the label still changes form.
TEST(QbdAscHeaderFromBinary, MergingTheSameHeaderAddsASegmentAndShortensTheLabel)
{
    qbd_file_builder file = data_set_file("unit-2004-123-0-0", "u1230000");
    binary_header b(file);
    tag_probe h(b.hdr);
    h.merge_header(b.hdr);
    EXPECT_EQ(h.filename, "unit-2004-123-0-0");
    EXPECT_EQ(h.the8x3_filename, "u1230000");
    EXPECT_EQ(h.filename_extension, "qbd");
    EXPECT_EQ(h.mission_name, "test.mi");
    EXPECT_EQ(h.fileopen_time, "Tue_May__4_10:11:12_2004");
    EXPECT_EQ(h.filename_label, "unit-2004-123-0-0(u1230000)");
    EXPECT_EQ(h.segment_filenames,
              (std::vector<std::string>{"unit-2004-123-0-0", "unit-2004-123-0-0"}));
    EXPECT_EQ(h.tags(), 15);
}

TEST(QbdAscHeaderFromBinary, AllSensorsOnlyWhileEveryFileHadThem)
{
    qbd_file_builder all = data_set_file("unit-2004-123-0-0", "u1230000");
    all.set("all_sensors:", "1");
    for (auto& s : all.sensors)
        s.flag = "1";
    // Copied after the sensors were changed, so that the two files differ in the all_sensors field
    // alone.
    qbd_file_builder some = all;
    some.set("all_sensors:", "0");
    binary_header with(all), without(some);

    qbd_asc_header h(with.hdr);
    EXPECT_TRUE(h.all_sensors);
    h.merge_header(with.hdr);
    EXPECT_TRUE(h.all_sensors);
    h.merge_header(without.hdr);
    EXPECT_FALSE(h.all_sensors);
    // The flag is combined by a logical and: once one file lacked sensors, a later complete file
    // cannot set it again.
    h.merge_header(with.hdr);
    EXPECT_FALSE(h.all_sensors);
}

TEST(QbdAscHeaderFromBinary, MergeTakesTheLargerColumnCountAndKeepsTheSensorList)
{
    qbd_file_builder narrow = data_set_file("unit-2004-123-0-0", "u1230000");
    // Lowers the column count but leaves the sensors in place, so the list is longer than the
    // count says.
    narrow.set("sensors_per_cycle:", "1");
    binary_header one_column(narrow);
    binary_header two_columns(data_set_file("unit-2004-123-0-1", "u1230001"));

    qbd_asc_header h(one_column.hdr);
    EXPECT_EQ(h.sensors_per_cycle, 1);
    h.merge_header(two_columns.hdr);
    EXPECT_EQ(h.sensors_per_cycle, 2);
    // The smaller count comes second this time, which shows that the result is the maximum and not
    // the latest value.
    h.merge_header(one_column.hdr);
    EXPECT_EQ(h.sensors_per_cycle, 2);
    // The list had both sensors from the start, so raising the count to 2 still leaves one entry
    // per column.
    ASSERT_EQ(h.sensor_list.size(), 2u);
    EXPECT_EQ(h.sensor_list[1].name, "m_roll");
}

// Writing a header reads one sensor-list entry per column, so a column
// count beyond the list is refused before it gets into a header.
TEST(QbdAscHeaderFromBinary, ColumnCountBeyondTheSensorListIsRefused)
{
    qbd_file_builder wide = data_set_file("unit-2004-123-0-1", "u1230001");
    // The sample has two sensors in its data cycles, so 3 is the first count that does not fit.
    wide.set("sensors_per_cycle:", "3");
    binary_header too_wide(wide);
    EXPECT_EQ(error_of([&] { qbd_asc_header h(too_wide.hdr); }),
              "sensors_per_cycle does not fit the in-file sensor list, exp=0 to 2, got=3");

    binary_header first(data_set_file("unit-2004-123-0-0", "u1230000"));
    qbd_asc_header h(first.hdr);
    // The merge has to check the count before it changes names, segments or tags; comparing the
    // whole text before and after would show a partial merge.
    const std::string before = written(h);
    EXPECT_EQ(error_of([&] { h.merge_header(too_wide.hdr); }),
              "sensors_per_cycle does not fit the in-file sensor list, exp=0 to 2, got=3");
    EXPECT_EQ(written(h), before);
}

// The number of the new segment key comes from num_segments. Headers built from a binary file have
// that key, but one read from text has it only if the text does, and with 12 tags this one has no
// optional keys.
TEST(QbdAscHeaderFromBinary, MergeIntoAHeaderWithoutSegmentCountFails)
{
    std::istringstream in(
        "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\nencoding_ver: 2\nnum_ascii_tags: 12\n"
        "all_sensors: 0\nfilename: unit-2004-123-0-0\nthe8x3_filename: u1230000\n"
        "filename_extension: qbd\nfilename_label: x\nmission_name: test.mi\n"
        "fileopen_time: Tue_May__4_10:11:12_2004\nsensors_per_cycle: 2\nnum_label_lines: 3\n"
        "m_depth m_roll\nm rad\n4 8\n");
    qbd_asc_header h(in);
    binary_header b(data_set_file("unit-2004-123-0-1", "u1230001"));
    EXPECT_EQ(error_of([&] { h.merge_header(b.hdr); }),
              "qbd_asc_header::make_segment_filename_key() software error: Expected header key "
              "num_segments: NOT found.");
}
