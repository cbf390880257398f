/*
 * Merges a vehicle ("glider") file and a science file, both built as text, into one table ordered
 * by time, and checks the header, column names, rows and errors that result. The table-driven
 * tests run through one helper that constructs the merged header, writes it, and then alternates
 * between reading a merged row and writing it. A second helper computes the same rows in a simpler
 * way, and the last test compares the two on thousands of random file pairs. Errors are kept as
 * text next to the rows produced before them, so a case can check both.
 */
#include "qbd_asc_header.h"
#include "qbd_asc_merged_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_asc_merged_header;
using quendle_binary_data::qbd_error;
using quendle_binary_data::qbd_sensor_value;
using quendle_binary_data::qbd_sensor_value_collection;

// The merged header owns its output row: a copy would release it twice.
static_assert(!std::is_copy_constructible<qbd_asc_merged_header>::value,
              "merged header must not be copyable");
static_assert(!std::is_copy_assignable<qbd_asc_merged_header>::value,
              "merged header must not be assignable");

namespace {

using Lines = std::vector<std::string>;

// An ASCII data file: the twelve required lines (the tag count follows from
// the optional lines), the optional lines, the three label lines and the rows.
// Columns are given as names; units are "u<column>" and widths 4.
std::string data_file(const std::string& filename, const Lines& optional_lines, const Lines& names,
                      const Lines& rows)
{
    std::ostringstream out;
    out << "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
        << "encoding_ver: 2\n"
        << "num_ascii_tags: " << 12 + optional_lines.size() << "\n"
        << "all_sensors: 1\n"
        << "filename: " << filename << "\n"
        << "the8x3_filename: 00410000\n"
        << "filename_extension: qbd\n"
        << "filename_label: " << filename << "-qbd(00410000)\n"
        << "mission_name: test.mi\n"
        << "fileopen_time: Fri_Apr_10_12:00:00_2009\n"
        << "sensors_per_cycle: " << names.size() << "\n"
        << "num_label_lines: 3\n";
    for (const std::string& line : optional_lines)
        out << line << "\n";
    // A blank follows each name, unit and width, the last one included, which is also how the
    // merged header writes its label lines.
    for (const std::string& name : names)
        out << name << " ";
    out << "\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << "u" << i << " ";
    out << "\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << "4 ";
    out << "\n";
    for (const std::string& row : rows)
        out << row << "\n";
    return out.str();
}

// For cases where the filename and the optional keys do not matter.
std::string data_file(const Lines& names, const Lines& rows)
{
    return data_file("f", {}, names, rows);
}

// Everything a merge produced: the written header, the column names, the
// written rows, and the message of the error that ended it (if any).
struct Merged {
    std::string header;
    Lines names;
    // Rows written before an error stay here, so a case can tell an early failure from a late one.
    Lines rows;
    // Empty when the merge ran to its end.
    std::string error;
};

// More rows than any case holds: a merge that gets there does not end.
const size_t max_rows = 100;

// Sets up the stream each merged row is written to.
using RowFormat = std::function<void(std::ostream&)>;

Merged merge(
    const std::string& glider_file, const std::string& science_file,
    const RowFormat& format = [](std::ostream&) {})
{
    std::istringstream glider_in(glider_file);
    std::istringstream science_in(science_file);
    Merged merged;
    // Covers the construction of the headers as well as the rows, because missing keys are
    // reported by the one and missing clocks by the other.
    try {
        qbd_asc_header glider_header(glider_in);
        qbd_asc_header science_header(science_in);
        qbd_asc_merged_header merged_header(glider_header, science_header);
        std::ostringstream header_out;
        // Written before any row is read, so the header does not depend on whether the rows can be
        // merged.
        merged_header.write_header(header_out);
        merged.header = header_out.str();
        for (const auto& info : merged_header.sensor_list)
            merged.names.push_back(info.name);
        // The limit is tested first, so a merge that would go on forever is stopped without
        // another read.
        while (merged.rows.size() < max_rows && merged_header.read_and_merge_asc()) {
            // A new stream for each row, so that format settings are applied afresh and do not
            // build up from row to row.
            std::ostringstream row_out;
            format(row_out);
            merged_header.write_asc(row_out);
            merged.rows.push_back(row_out.str());
        }
        // Reads once more after the end. When the loop was stopped by max_rows instead, this call
        // returns true and reports the endless merge.
        EXPECT_FALSE(merged_header.read_and_merge_asc()) << "an ended merge must stay ended";
    } catch (const qbd_error& err) {
        merged.error = err.get_err_msg();
    }
    return merged;
}

// Both files carry the two clock pairs, so rows that come from the science file alone have both
// vehicle clocks filled in.
const Lines glider_columns = {"m_present_time", "m_present_secs_into_mission", "m_depth"};
const Lines science_columns = {"sci_m_present_time", "sci_m_present_secs_into_mission",
                               "sci_water_temp"};
// The times 10, 20, 30 and 15, 20 overlap at 20, so the five input rows make four merged rows.
const Lines glider_rows = {"10 100 1.5", "20 110 2.5", "30 120 3.5"};
const Lines science_rows = {"15 105 11.25", "20 110 12.5"};

TEST(MergedHeader, InterleavedTimesGiveOneRowPerDistinctTime)
{
    const Merged merged = merge(
        data_file("gld-2009-100-0-0", {"num_segments: 1", "segment_filename_0: gld-seg-0"},
                  glider_columns, glider_rows),
        data_file("sci-2009-100-0-0",
                  {"num_segments: 1", "segment_filename_0: sci-seg-0", "sensor_list_crc: 1f2e3d4c"},
                  science_columns, science_rows));
    EXPECT_EQ(merged.error, "");
    // The tag count is twelve required lines, num_segments and two segment names: 15. The science
    // file's sensor_list_crc key is neither carried over nor counted. Columns are the vehicle's
    // followed by the science file's, 3 + 3 = 6.
    EXPECT_EQ(merged.header, "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                             "encoding_ver: 2\n"
                             "num_ascii_tags: 15\n"
                             "all_sensors: 1\n"
                             "filename: gld-2009-100-0-0\n"
                             "the8x3_filename: 00410000\n"
                             "filename_extension: qbd\n"
                             "filename_label: gld-2009-100-0-0-qbd(00410000)\n"
                             "mission_name: test.mi\n"
                             "fileopen_time: Fri_Apr_10_12:00:00_2009\n"
                             "sensors_per_cycle: 6\n"
                             "num_label_lines: 3\n"
                             "num_segments: 2\n"
                             "segment_filename_0: gld-seg-0\n"
                             "segment_filename_1: sci-seg-0\n"
                             "m_present_time m_present_secs_into_mission m_depth "
                             "sci_m_present_time sci_m_present_secs_into_mission sci_water_temp \n"
                             "u0 u1 u2 u0 u1 u2 \n"
                             "4 4 4 4 4 4 \n");
    // At time 15 just the science file has a row: its clocks 15 and 105 are copied into the
    // vehicle's clock columns, while m_depth has no science counterpart and stays NaN.
    EXPECT_EQ(merged.rows, (Lines{
                               "10 100 1.5 NaN NaN NaN \n",
                               "15 105 NaN 15 105 11.25 \n",
                               "20 110 2.5 20 110 12.5 \n",
                               "30 120 3.5 NaN NaN NaN \n",
                           }));
}

// Two lists of input rows and the merged rows expected from them, where a column without a value
// is written as NaN.
struct RowCase {
    const char* what;
    Lines glider_rows;
    Lines science_rows;
    Lines expected;
};

// Vehicle columns m_present_time, a; science columns sci_m_present_time, b.
// Neither file has the second clock pair, so its copy is skipped silently.
// clang-format off
const RowCase row_cases[] = {
    {"a science file without rows", {"10 1", "20 2"}, {},
     {"10 1 NaN NaN \n", "20 2 NaN NaN \n"}},
    {"a vehicle file without rows gets the science clock", {}, {"15 7", "25 8"},
     {"15 NaN 15 7 \n", "25 NaN 25 8 \n"}},
    {"two files without rows", {}, {}, {}},
    {"equal times give one row each", {"10 1", "20 2"}, {"10 7", "20 8"},
     {"10 1 10 7 \n", "20 2 20 8 \n"}},
    {"a NaN vehicle clock competes with the previous vehicle time",
     {"10 1", "NaN 2", "30 3"},
     {"12 7", "25 8"},
     {"10 1 NaN NaN \n", "NaN 2 NaN NaN \n", "12 NaN 12 7 \n", "25 NaN 25 8 \n",
      "30 3 NaN NaN \n"}},
    {"a NaN science clock competes with the previous science time",
     {"10 1", "20 2"},
     {"5 7", "NaN 8"},
     {"5 NaN 5 7 \n", "NaN NaN NaN 8 \n", "10 1 NaN NaN \n", "20 2 NaN NaN \n"}},
    {"a vehicle clock that does not convert comes after every science row",
     {"10 1", "abc 2", "30 3"},
     {"12 7", "25 8"},
     {"10 1 NaN NaN \n", "12 NaN 12 7 \n", "25 NaN 25 8 \n", "NaN 2 NaN NaN \n",
      "30 3 NaN NaN \n"}},
    {"not-a-number clocks on both sides form one row", {"nan 1"}, {"nan 7"}, {"nan 1 nan 7 \n"}},
    {"a not-a-number clock on one side forms one row", {"nan 1", "20 2"}, {"5 7"},
     {"nan 1 5 7 \n", "20 2 NaN NaN \n"}},
    {"rows going back in time keep their file order", {"10 1", "5 2"}, {"7 9"},
     {"7 NaN 7 9 \n", "10 1 NaN NaN \n", "5 2 NaN NaN \n"}},
};
// clang-format on

TEST(MergedHeader, RowsComeInTimeOrder)
{
    // The next unused row of each file is compared and the earlier one written, so rows are not
    // sorted within a file: vehicle times 10, 5 against science time 7 give 7, 10, 5. A clock
    // given as "NaN" is a missing value and competes with the last time of its file, whereas "nan"
    // is a number that is neither smaller nor larger than another, so both rows go into one merged
    // row.
    for (const RowCase& c : row_cases) {
        SCOPED_TRACE(c.what);
        const Merged merged = merge(data_file({"m_present_time", "a"}, c.glider_rows),
                                    data_file({"sci_m_present_time", "b"}, c.science_rows));
        EXPECT_EQ(merged.error, "");
        EXPECT_EQ(merged.rows, c.expected);
    }
}

// One file has no columns, and the other holds both clock names, so that the lookups for the clock
// copy would find what they need and a wrongly accepted row would appear as a row.
struct NoColumnsCase {
    const char* what;
    std::string glider_file;
    std::string science_file;
};

// Text after a header without columns must not pass for rows.
// clang-format off
const NoColumnsCase no_columns_cases[] = {
    {"a vehicle file without columns", data_file({}, {"junk"}),
     data_file({"sci_m_present_time", "m_present_time"}, {})},
    {"a science file without columns", data_file({"m_present_time", "sci_m_present_time"}, {}),
     data_file({}, {"junk"})},
};
// clang-format on

TEST(MergedHeader, FileWithoutColumnsHasNoRows)
{
    for (const NoColumnsCase& c : no_columns_cases) {
        SCOPED_TRACE(c.what);
        const Merged merged = merge(c.glider_file, c.science_file);
        EXPECT_EQ(merged.error, "");
        EXPECT_EQ(merged.rows, Lines{});
    }
}

TEST(MergedHeader, SecondClockPairIsCopiedWhenBothFilesHaveIt)
{
    const Merged merged =
        merge(data_file(glider_columns, {}), data_file(science_columns, {"15 105 11.25"}));
    // The vehicle file has no rows at all, yet its two clock columns are filled from the science
    // row; m_depth stays NaN.
    EXPECT_EQ(merged.rows, Lines{"15 105 NaN 15 105 11.25 \n"});
}

TEST(MergedHeader, SecondClockPairMissingOnOneSideIsNoError)
{
    const Merged merged = merge(data_file({"m_present_time", "m_present_secs_into_mission"}, {}),
                                data_file({"sci_m_present_time"}, {"15"}));
    EXPECT_EQ(merged.error, "");
    // The first clock is copied as usual. The vehicle's second clock has no science column to copy
    // from and stays NaN without an error, unlike the first pair, whose absence is reported.
    EXPECT_EQ(merged.rows, Lines{"15 NaN 15 \n"});
}

// When a science name equals a vehicle name, one of the two columns is renamed. If the shared name
// begins with "sci_", the vehicle column gets "gld_dup_"; otherwise the science column gets
// "sci_dup_". Each science name is matched with the first vehicle column of that name as read, so
// results of renaming are not compared again and may themselves repeat.
struct DuplicateCase {
    const char* what;
    Lines glider_names;
    Lines science_names;
    Lines expected_names;
};

// clang-format off
const DuplicateCase duplicate_cases[] = {
    {"a repeated plain name marks the science column",
     {"m_present_time", "m_depth"}, {"sci_m_present_time", "m_depth"},
     {"m_present_time", "m_depth", "sci_m_present_time", "sci_dup_m_depth"}},
    {"a repeated science name marks the vehicle column",
     {"m_present_time", "sci_water_temp"}, {"sci_m_present_time", "sci_water_temp"},
     {"m_present_time", "gld_dup_sci_water_temp", "sci_m_present_time", "sci_water_temp"}},
    {"only a leading sci_ counts as the science marker",
     {"m_present_time", "xsci_a"}, {"sci_m_present_time", "xsci_a"},
     {"m_present_time", "xsci_a", "sci_m_present_time", "sci_dup_xsci_a"}},
    {"only the first of two vehicle columns is compared",
     {"m_present_time", "x", "x"}, {"sci_m_present_time", "x"},
     {"m_present_time", "x", "x", "sci_m_present_time", "sci_dup_x"}},
    {"only the first of two vehicle science columns is prefixed",
     {"m_present_time", "sci_z", "sci_z"}, {"sci_m_present_time", "sci_z"},
     {"m_present_time", "gld_dup_sci_z", "sci_z", "sci_m_present_time", "sci_z"}},
    {"every one of two science columns is compared",
     {"m_present_time", "x"}, {"sci_m_present_time", "x", "x"},
     {"m_present_time", "x", "sci_m_present_time", "sci_dup_x", "sci_dup_x"}},
    {"two science columns prefix a vehicle column once",
     {"m_present_time", "sci_y"}, {"sci_m_present_time", "sci_y", "sci_y"},
     {"m_present_time", "gld_dup_sci_y", "sci_m_present_time", "sci_y", "sci_y"}},
    {"names that match nothing are kept",
     {"m_present_time", "a"}, {"sci_m_present_time", "A"},
     {"m_present_time", "a", "sci_m_present_time", "A"}},
    // Names are compared as read: a prefix may make a name equal to another,
    // and a prefixed name is not compared again.
    {"a prefixed science name may equal a vehicle name",
     {"m_present_time", "x", "sci_dup_x"}, {"sci_m_present_time", "x"},
     {"m_present_time", "x", "sci_dup_x", "sci_m_present_time", "sci_dup_x"}},
    {"a prefixed science name may equal a later science name",
     {"m_present_time", "x"}, {"sci_m_present_time", "x", "sci_dup_x"},
     {"m_present_time", "x", "sci_m_present_time", "sci_dup_x", "sci_dup_x"}},
    {"a prefixed vehicle name may equal another vehicle name",
     {"m_present_time", "sci_c", "gld_dup_sci_c"}, {"sci_m_present_time", "sci_c"},
     {"m_present_time", "gld_dup_sci_c", "gld_dup_sci_c", "sci_m_present_time", "sci_c"}},
    {"a science name equal to a prefixed vehicle name is kept",
     {"m_present_time", "sci_b"}, {"sci_m_present_time", "sci_b", "gld_dup_sci_b"},
     {"m_present_time", "gld_dup_sci_b", "sci_m_present_time", "sci_b", "gld_dup_sci_b"}},
    {"a science name matches a later vehicle column",
     {"m_present_time", "a", "b", "sci_d"}, {"sci_m_present_time", "sci_d", "b", "a"},
     {"m_present_time", "a", "b", "gld_dup_sci_d", "sci_m_present_time", "sci_d", "sci_dup_b",
      "sci_dup_a"}},
};
// clang-format on

TEST(MergedHeader, DuplicatedNamesGetPrefixes)
{
    for (const DuplicateCase& c : duplicate_cases) {
        SCOPED_TRACE(c.what);
        // No rows are needed, since the names are settled when the merged header is constructed.
        const Merged merged = merge(data_file(c.glider_names, {}), data_file(c.science_names, {}));
        EXPECT_EQ(merged.error, "");
        EXPECT_EQ(merged.names, c.expected_names);
    }
}

TEST(MergedHeader, ClockCopyFindsScienceClockWhenVehicleHasOneToo)
{
    // The vehicle's own sci_m_present_time becomes gld_dup_sci_m_present_time,
    // so a science-only row takes its clock from the science column.  The
    // times are compared under the names as read.
    const Merged merged = merge(data_file({"m_present_time", "sci_m_present_time"}, {"10 99"}),
                                data_file({"sci_m_present_time"}, {"15"}));
    EXPECT_EQ(merged.error, "");
    // The rename frees the plain name sci_m_present_time for the science column, and that is the
    // name the clock copy looks up.
    EXPECT_EQ(merged.names,
              (Lines{"m_present_time", "gld_dup_sci_m_present_time", "sci_m_present_time"}));
    // In the second row the vehicle side is missing, so a copy from the vehicle's own renamed
    // column would leave NaN in front; the 15 shows that the science column was used.
    EXPECT_EQ(merged.rows, (Lines{"10 99 NaN \n", "15 NaN 15 \n"}));
}

// The optional lines of both files and the tag count and keys expected in the merged header. A
// science segment name is added unless it is already listed, and each added name raises both
// counts by one: from one vehicle name a, the science names c, c, a, d add c and d, giving three
// segments and 14 + 2 = 16 tags.
struct SegmentCase {
    const char* what;
    Lines glider_optional;
    Lines science_optional;
    std::string expected_tags_and_keys;
};

// The header lines from "num_ascii_tags:" and from "num_label_lines:" on, up
// to the label lines.
std::string tags_and_optional_lines(const std::string& header)
{
    // Relies on the shape of the written header: the tag line is followed by required lines that
    // are skipped, and the optional keys stand between the num_label_lines line and the names.
    const size_t tags = header.find("num_ascii_tags:");
    // One past the line end, so the returned line keeps it.
    const size_t tags_end = header.find('\n', tags) + 1;
    // Skips the 19 characters of the searched text, its line end included. Without optional keys
    // this is already the start of the label lines, and the second part is empty.
    const size_t optional = header.find("num_label_lines: 3\n") + 19;
    // The blank after the name belongs to the label line. The vehicle file must have
    // m_present_time as its first column for this to mark the start of the names.
    const size_t labels = header.find("m_present_time ");
    return header.substr(tags, tags_end - tags) + header.substr(optional, labels - optional);
}

// clang-format off
const SegmentCase segment_cases[] = {
    {"a name the vehicle lists already is not added",
     {"num_segments: 2", "segment_filename_0: a", "segment_filename_1: b"},
     {"num_segments: 1", "segment_filename_0: b"},
     "num_ascii_tags: 15\nnum_segments: 2\nsegment_filename_0: a\nsegment_filename_1: b\n"},
    {"a name the science file repeats is added once, in science order",
     {"num_segments: 1", "segment_filename_0: a"},
     {"num_segments: 4", "segment_filename_0: c", "segment_filename_1: c", "segment_filename_2: a",
      "segment_filename_3: d"},
     "num_ascii_tags: 16\nnum_segments: 3\nsegment_filename_0: a\nsegment_filename_1: c\n"
     "segment_filename_2: d\n"},
    {"other science keys are not carried over",
     {"num_segments: 0"},
     {"sensor_list_crc: 1f2e3d4c", "extra_key: 7"},
     "num_ascii_tags: 13\nnum_segments: 0\n"},
    {"no segment names on either side need no num_segments key", {}, {}, "num_ascii_tags: 12\n"},
};
// clang-format on

TEST(MergedHeader, ScienceSegmentNamesAreMerged)
{
    for (const SegmentCase& c : segment_cases) {
        SCOPED_TRACE(c.what);
        // Both files have a clock column and no rows, which leaves the segment keys as the one
        // thing that differs between cases.
        const Merged merged =
            merge(data_file("gld", c.glider_optional, {"m_present_time"}, {}),
                  data_file("sci", c.science_optional, {"sci_m_present_time"}, {}));
        EXPECT_EQ(merged.error, "");
        EXPECT_EQ(tags_and_optional_lines(merged.header), c.expected_tags_and_keys);
    }
}

// A pair of files whose merge fails, with the message and the rows written before it.
struct ErrorCase {
    const char* what;
    std::string glider_file;
    std::string science_file;
    std::string expected_error;
    // Filled in for the case where the vehicle rows 10 and NaN meet a science file without rows or
    // a clock. The first row has its own time and is written; the second needs the science clock
    // for the copy, and that lookup fails.
    Lines rows_before;
};

// clang-format off
const ErrorCase error_cases[] = {
    {"science segment names and no num_segments in the vehicle header",
     data_file("gld", {}, {"m_present_time"}, {"10"}),
     data_file("sci", {"num_segments: 1", "segment_filename_0: s"}, {"sci_m_present_time"}, {"10"}),
     "qbd_asc_header::make_segment_filename_key() software error: "
     "Expected header key num_segments: NOT found.",
     {}},
    {"a vehicle file without its clock", data_file({"a"}, {"1"}),
     data_file({"sci_m_present_time"}, {"10"}),
     "lookup_as_double(): Unknown sensor: m_present_time", {}},
    {"a science file without its clock", data_file({"m_present_time"}, {"10"}),
     data_file({"b"}, {"1"}),
     "lookup_as_double(): Unknown sensor: sci_m_present_time", {}},
    {"a vehicle clock that has held no number", data_file({"m_present_time"}, {"NaN"}),
     data_file({"sci_m_present_time"}, {"10"}),
     "lookup_as_double(): Unknown sensor_value type: m_present_time", {}},
    {"a science clock that has held no number", data_file({"m_present_time"}, {"10"}),
     data_file({"sci_m_present_time"}, {"abc"}),
     "lookup_as_double(): Unknown sensor_value type: sci_m_present_time", {}},
    {"a science-only row and no vehicle clock column", data_file({"a"}, {}),
     data_file({"sci_m_present_time"}, {"10"}), "lookup(): Unknown sensor: m_present_time", {}},
    {"a missing vehicle clock and no science clock column",
     data_file({"m_present_time"}, {"10", "NaN"}),
     data_file({"b"}, {}), "lookup(): Unknown sensor: sci_m_present_time", {"10 NaN \n"}},
};
// clang-format on

TEST(MergedHeader, ErrorsReachTheCaller)
{
    // Two stages report a missing clock. With a row on both sides the times are compared, and the
    // message begins with lookup_as_double(). With a row on one side no comparison takes place,
    // and the later clock copy reports lookup() instead.
    for (const ErrorCase& c : error_cases) {
        SCOPED_TRACE(c.what);
        const Merged merged = merge(c.glider_file, c.science_file);
        EXPECT_EQ(merged.error, c.expected_error);
        EXPECT_EQ(merged.rows, c.rows_before);
    }
}

// Checks by stream position that rows are read as they are needed and that neither file is loaded
// beforehand.
TEST(MergedHeader, ReadsEachFileOnlyOneRowAhead)
{
    const std::string glider_file = data_file(glider_columns, glider_rows);
    const std::string science_file = data_file(science_columns, science_rows);
    std::istringstream glider_in(glider_file);
    std::istringstream science_in(science_file);
    qbd_asc_header glider_header(glider_in);
    qbd_asc_header science_header(science_in);
    qbd_asc_merged_header merged(glider_header, science_header);

    // The first merged row (time 10) has read the first row of each file
    // and nothing of their second rows.
    ASSERT_TRUE(merged.read_and_merge_asc());
    // A position past the start of the first row shows that it was read. The upper bound is
    // inclusive, which allows the line end to be consumed but no character of the second row.
    EXPECT_GT(glider_in.tellg(), std::streamoff(glider_file.find("10 100 1.5")));
    EXPECT_LE(glider_in.tellg(), std::streamoff(glider_file.find("20 110 2.5")));
    // The science row of time 15 is not part of the first merged row, but it had to be read to
    // find out that 10 comes first.
    EXPECT_GT(science_in.tellg(), std::streamoff(science_file.find("15 105 11.25")));
    EXPECT_LE(science_in.tellg(), std::streamoff(science_file.find("20 110 12.5")));
}

// The merge made the plain way: each merged row built in a row of the
// merged columns, the used rows' values copied into it, the other side's
// marked missing and the clock copies made there, then that row written.
// The header and the column names are the merged header's.
Merged merge_through_output_row(const std::string& glider_file, const std::string& science_file,
                                const RowFormat& format)
{
    std::istringstream glider_in(glider_file);
    std::istringstream science_in(science_file);
    Merged merged;
    try {
        const qbd_asc_header glider_header(glider_in);
        const qbd_asc_header science_header(science_in);
        const qbd_asc_merged_header merged_header(glider_header, science_header);
        std::ostringstream header_out;
        merged_header.write_header(header_out);
        merged.header = header_out.str();
        for (const auto& info : merged_header.sensor_list)
            merged.names.push_back(info.name);

        // One row object for each input and one for the result, each shaped by its own header. The
        // input rows keep their values from one pass to the next, which is what allows a row to
        // wait.
        qbd_sensor_value_collection glider_row(glider_header);
        qbd_sensor_value_collection science_row(science_header);
        qbd_sensor_value_collection output_row(merged_header);
        const auto& names = merged_header.sensor_list;
        const auto copy_if_missing = [&](const char* science_clock, const char* glider_clock) {
            // The vehicle clock is looked up first and on every row, so its absence is an error
            // even if nothing would be copied. The science clock is looked up just when the
            // vehicle value is missing, so its absence shows up no earlier than that.
            qbd_sensor_value& glider_value = output_row.lookup(names, glider_clock);
            if (!glider_value.is_valid())
                glider_value = output_row.lookup(names, science_clock);
        };
        // Reads a row if none is waiting. A file without columns must not read at all, or the text
        // after its header would pass for rows, and a stream that is no longer good counts as
        // ended.
        const auto fill = [](qbd_sensor_value_collection& row, std::istream& ins, bool& has_row) {
            if (!has_row && row.sensors_per_cycle > 0 && ins.good())
                has_row = row.read_asc(ins);
        };
        // Tell whether a row has been read and not yet written. With times 10 and 15 the vehicle
        // row is used first and the science row waits for the next pass.
        bool glider_has_row = false;
        bool science_has_row = false;
        while (merged.rows.size() < max_rows) {
            fill(glider_row, glider_in, glider_has_row);
            fill(science_row, science_in, science_has_row);
            // Start from what is available; the comparison below can then drop one side, but not
            // both.
            bool use_glider = glider_has_row;
            bool use_science = science_has_row;
            if (!use_glider && !use_science)
                break;
            // Without a row on both sides there is nothing to compare, so a file with a missing
            // clock column can still be merged against a file that has no more rows.
            if (use_glider && use_science) {
                // The input headers are used for these lookups because the merged names may carry
                // prefixes.
                const double glider_t =
                    glider_row.lookup_as_double(glider_header.sensor_list, "m_present_time");
                const double science_t =
                    science_row.lookup_as_double(science_header.sensor_list, "sci_m_present_time");
                // Equal times pass both tests and keep both sides, so 20 and 20 give one row. A
                // not-a-number time also passes both, since it is neither smaller nor larger.
                if (glider_t < science_t)
                    use_science = false;
                else if (science_t < glider_t)
                    use_glider = false;
            }
            // The copy in the output row is reset and the input row is left alone, because a side
            // that is not used now is still waiting to be written.
            for (int i = 0; i < glider_row.sensors_per_cycle; ++i) {
                output_row[i] = glider_row[i];
                if (!use_glider)
                    output_row[i].reset();
            }
            for (int i = 0; i < science_row.sensors_per_cycle; ++i) {
                // Science columns follow the vehicle's, so with three vehicle columns science
                // column 0 goes to slot 3.
                qbd_sensor_value& slot = output_row[glider_row.sensors_per_cycle + i];
                slot = science_row[i];
                if (!use_science)
                    slot.reset();
            }
            // A row is given up once it has been used; a row that was passed over stays marked and
            // keeps fill from reading the next one.
            glider_has_row = glider_has_row && !use_glider;
            science_has_row = science_has_row && !use_science;
            // Comes after both sides are in place, because it looks at which vehicle values are
            // missing. An unknown name in this pair ends the merge with an error.
            copy_if_missing("sci_m_present_time", "m_present_time");
            // The second clock pair is optional. A failed lookup throws before the assignment, so
            // the row is written with the values it has.
            try {
                copy_if_missing("sci_m_present_secs_into_mission", "m_present_secs_into_mission");
            } catch (const qbd_error&) {
            }
            std::ostringstream row_out;
            // Applied to a new stream, as in merge(), so both ways write under the same settings.
            format(row_out);
            output_row.write_asc(merged_header, row_out);
            merged.rows.push_back(row_out.str());
        }
    } catch (const qbd_error& err) {
        merged.error = err.get_err_msg();
    }
    return merged;
}

// Column names where the clock copies and the duplicate prefixes matter:
// the clocks of both sides, one side's clock on the other side, repeats.
const char* const random_names[] = {"m_present_time",
                                    "sci_m_present_time",
                                    "m_present_secs_into_mission",
                                    "sci_m_present_secs_into_mission",
                                    "m_depth",
                                    "sci_water_temp",
                                    "x"};

// Tokens that are missing, not a number, out of range, not their own text,
// or no number at all, with small clock-like numbers that often tie.
const char* const random_tokens[] = {
    "NaN",   "NaN",   "NaN", "nan", "-nan", "inf",   "-inf",  "1e400", "5e-324",
    "0x1p3", "12abc", "abc", "007", "1.5",  "-2.25", "1e300", "0.1",   "123456789012345678"};

// Draws a small file with zero to five columns. Names come from a short list, so repeated names
// and clocks on either side turn up often.
std::string random_file(std::mt19937_64& rng)
{
    Lines names(std::uniform_int_distribution<int>(0, 5)(rng));
    for (std::string& name : names)
        name = random_names[std::uniform_int_distribution<std::size_t>(0, std::size(random_names) -
                                                                              1)(rng)];
    std::ostringstream rows;
    // Zero to six full rows, and in about half of the files one more word, which leaves the last
    // row incomplete when there is more than one column. With zero columns it is text that must
    // not pass for a row.
    const int tokens = std::uniform_int_distribution<int>(0, 6)(rng) * int(names.size()) +
                       std::uniform_int_distribution<int>(0, 1)(rng);
    // Covers twice the number of tokens: with 18 of them, draws 0 to 17 pick a token and 18 to 35
    // give a small number, such as 20 % 8 = 4. Small numbers make equal times frequent.
    std::uniform_int_distribution<int> pick(0, 2 * int(std::size(random_tokens)) - 1);
    for (int t = 0; t < tokens; ++t) {
        const int k = pick(rng);
        if (k < int(std::size(random_tokens)))
            rows << random_tokens[k];
        else
            rows << k % 8;
        // About one word in five ends a line, regardless of the columns, so rows run across lines
        // and lines hold parts of several rows.
        rows << (std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? "\n" : " ");
    }
    return data_file(names, {rows.str()});
}

TEST(MergedHeader, RowsWrittenFromTheInputRowsAgreeWithAnOutputRowOnRandomMerges)
{
    // The second format writes a plus sign before positive numbers, so a number whose text was
    // simply passed through would be noticed.
    const RowFormat formats[] = {
        [](std::ostream&) {},
        [](std::ostream& outs) { outs.setf(std::ios_base::showpos); },
    };
    // A fixed seed gives the same files on each run with the same standard library; the
    // distributions may draw differently with another one.
    std::mt19937_64 rng(20261222);
    for (int merge_number = 0; merge_number < 4000; ++merge_number) {
        // The two files are drawn in separate statements, which fixes the order in which they take
        // numbers from the generator.
        const std::string glider_file = random_file(rng);
        const std::string science_file = random_file(rng);
        // The formats take turns, so each is used for 2000 merges.
        const RowFormat& format = formats[merge_number % 2];
        // Puts both input files into a failure message, so the pair can be turned into a case of
        // its own.
        SCOPED_TRACE(glider_file + "--\n" + science_file);
        const Merged merged = merge(glider_file, science_file, format);
        const Merged expected = merge_through_output_row(glider_file, science_file, format);
        // Errors must agree as well as rows, and rows are compared even after an error, so both
        // ways have to fail at the same point. The first difference ends the test instead of
        // repeating for the remaining merges.
        ASSERT_EQ(merged.error, expected.error);
        ASSERT_EQ(merged.names, expected.names);
        ASSERT_EQ(merged.rows, expected.rows);
    }
}

}  // namespace
