/*
 * Checks how a header is parsed from a stream, edited in memory and written back as text. Most
 * tests start from one valid header text, change a few of its fields, parse it through a string
 * stream and compare the resulting fields, the text written again or the error message. The parser
 * reads words in a fixed order, so a change to a count also moves the place from which the
 * following words are taken. Where a warning is expected, stderr is captured before the header is
 * constructed, because the constructor itself prints it.
 */
#include "datafile_test_helpers.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

// Opens up parts of the header that the tests need: the merge method becomes callable here, and
// the constructors are inherited, so a probe is built from a stream or from a header and a suffix,
// just as its base is.
struct header_probe : qbd_asc_header {
    using qbd_asc_header::merge_segment_filename;
    using qbd_asc_header::qbd_asc_header;
    // The stored count, which can differ from the written one: a header that holds 13 is written
    // with 12 once its optional keys are switched off.
    int tags() const { return num_ascii_tags; }
    int version() const { return encoding_ver; }
};

// The text of a header; each field can be set to a bad or unusual value.
struct header_text {
    std::string label = "QBD_ASC(quendle_binary_data_ascii)file";
    std::string encoding_ver = "2";
    // Counts the twelve required lines that str() writes, this one included. Each line added to
    // optional_lines must raise it by one, since the reader takes the tag count less twelve as the
    // number of optional keys.
    std::string num_ascii_tags = "12";
    std::string all_sensors = "1";
    // Has to match the words in label_lines, which hold this many names, then as many units, then
    // as many widths.
    std::string sensors_per_cycle = "2";
    std::string num_label_lines = "3";
    // Each optional line brings its own line end, because str() puts the label lines directly
    // after this text.
    std::string optional_lines;
    std::string label_lines = "m_present_time m_depth \ntimestamp m \n8 4 \n";

    std::string str() const
    {
        // Field values are inserted unchecked, so a test can place a word of any length or form at
        // an exact position in the header.
        return "qbd_label: " + label + "\nencoding_ver: " + encoding_ver +
               "\nnum_ascii_tags: " + num_ascii_tags + "\nall_sensors: " + all_sensors +
               "\nfilename: unit_1-2024-100-0-3\nthe8x3_filename: 01230003\n"
               "filename_extension: qbh\nfilename_label: unit_1-2024-100-0-3-qbh(01230003)\n"
               "mission_name: SAMPLE.MI\nfileopen_time: Thu_Apr_11_10:02:13_2024\n"
               "sensors_per_cycle: " +
               sensors_per_cycle + "\nnum_label_lines: " + num_label_lines + "\n" + optional_lines +
               label_lines;
    }
};

std::string written(const qbd_asc_header& hdr)
{
    std::ostringstream out;
    out << hdr;
    return out.str();
}

std::string read_error(const std::string& text)
{
    // The stream is local and the header keeps its address, so the header is built and dropped
    // inside the lambda and just the message leaves. An empty result means that nothing was
    // thrown.
    std::istringstream in(text);
    return error_of([&] { qbd_asc_header hdr(in); });
}

bool ends_with(const std::string& text, const std::string& tail)
{
    // The size comparison has to come first: with a tail longer than the text, the unsigned
    // subtraction would wrap around to a huge position.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> names_of(const qbd_asc_header& hdr)
{
    std::vector<std::string> names;
    for (const qbd_sensor_info& s : hdr.sensor_list)
        names.push_back(s.name);
    return names;
}

}  // namespace

TEST(QbdAscHeader, ReadsFieldsAndLeavesStreamAtFirstRow)
{
    // Uses values that differ from what would be written back: version 7 must be kept as read, and
    // "T" must be understood as true.
    header_text h;
    h.encoding_ver = "7";
    h.all_sensors = "T";
    // The blanks, line end and tab before 1.5 must be consumed with the header, so that the peek
    // at the end of this test sees the '1' of the first row.
    std::istringstream in(h.str() + " \n\t1.5 NaN\n");
    header_probe hdr(in);
    EXPECT_EQ(&hdr._ins, &in);
    EXPECT_EQ(hdr.version(), 7);
    EXPECT_TRUE(hdr.all_sensors);
    EXPECT_EQ(hdr.filename, "unit_1-2024-100-0-3");
    EXPECT_EQ(hdr.the8x3_filename, "01230003");
    EXPECT_EQ(hdr.filename_extension, "qbh");
    EXPECT_EQ(hdr.filename_label, "unit_1-2024-100-0-3-qbh(01230003)");
    EXPECT_EQ(hdr.mission_name, "SAMPLE.MI");
    EXPECT_EQ(hdr.fileopen_time, "Thu_Apr_11_10:02:13_2024");
    EXPECT_EQ(hdr.sensors_per_cycle, 2);
    EXPECT_EQ(hdr.num_label_lines, 3);
    // A header read from a stream rather than opened by name has an empty name here.
    EXPECT_STREQ(hdr.filename_as_opened(), "");
    ASSERT_EQ(hdr.sensor_list.size(), 2u);
    EXPECT_EQ(hdr.sensor_list[1].name, "m_depth");
    EXPECT_EQ(hdr.sensor_list[1].units, "m");
    EXPECT_EQ(hdr.sensor_list[1].orig_bytes_of_storage, 4);
    EXPECT_FALSE(hdr.sensor_list[1].is_in_input_file);
    EXPECT_FALSE(hdr.hasOptionalKeys());
    EXPECT_EQ(in.peek(), '1');
}

TEST(QbdAscHeader, LineBreaksCarryNoMeaning)
{
    std::string text = header_text().str();
    // The values contain no blanks, so this splits just the pairs and the label words:
    // "encoding_ver: 2" becomes two lines. A reader that worked line by line would then produce a
    // different header.
    for (char& c : text)
        if (c == ' ')
            c = '\n';
    std::istringstream one_pair_per_line(header_text().str());
    std::istringstream one_word_per_line(text);
    EXPECT_EQ(written(qbd_asc_header(one_word_per_line)),
              written(qbd_asc_header(one_pair_per_line)));
}

TEST(QbdAscHeader, WritesFixedValuesInMapOrderWithAFlushPerLine)
{
    // Version 7 and "T" are normalized on output to 2 and 1, while the tag count 15, twelve
    // required plus three optional, is written as it was read.
    header_text h;
    h.encoding_ver = "7";
    h.all_sensors = "T";
    h.num_ascii_tags = "15";
    // Given in descending order, so that the written text shows the sorting by key while
    // segment_filenames still shows the order of reading, b before a.
    h.optional_lines = "segment_filename_1: b\nsegment_filename_0: a\nnum_segments: 2\n";
    std::istringstream in(h.str());
    const qbd_asc_header hdr(in);
    flush_recording_stream out;
    hdr.write_header(out);
    EXPECT_EQ(out.text(), "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                          "encoding_ver: 2\n"
                          "num_ascii_tags: 15\n"
                          "all_sensors: 1\n"
                          "filename: unit_1-2024-100-0-3\n"
                          "the8x3_filename: 01230003\n"
                          "filename_extension: qbh\n"
                          "filename_label: unit_1-2024-100-0-3-qbh(01230003)\n"
                          "mission_name: SAMPLE.MI\n"
                          "fileopen_time: Thu_Apr_11_10:02:13_2024\n"
                          "sensors_per_cycle: 2\n"
                          "num_label_lines: 3\n"
                          "num_segments: 2\n"
                          "segment_filename_0: a\n"
                          "segment_filename_1: b\n"
                          "m_present_time m_depth \n"
                          "timestamp m \n"
                          "8 4 \n");
    // The comparison of the text cannot show when data was flushed, so the recording stream is
    // asked separately.
    EXPECT_TRUE(out.flushed_at_every_line_end());
    EXPECT_TRUE(hdr.hasOptionalKeys());
    EXPECT_EQ(hdr.segment_filenames, (std::vector<std::string>{"b", "a"}));
}

TEST(QbdAscHeader, TagCountIsWrittenAsStored)
{
    // One header with its tag count and optional lines, and what must be written for it with the
    // optional output on or off.
    struct Case {
        const char* tags;
        const char* optional_lines;
        bool output_optional_keys;
        const char* tags_line;
        bool has_optional_keys;
    };
    // A count below twelve, even the lowest int, means no optional keys and is still written
    // unchanged. For that lowest value, subtracting twelve in an int would overflow. With the
    // optional output off, 13 is written as 12 to agree with the lines that remain.
    const Case cases[] = {
        {"12", "", true, "num_ascii_tags: 12\n", false},
        {"10", "", true, "num_ascii_tags: 10\n", false},
        {"-2147483648", "", true, "num_ascii_tags: -2147483648\n", false},
        {"13", "x: 1\n", true, "num_ascii_tags: 13\n", true},
        {"13", "x: 1\n", false, "num_ascii_tags: 12\n", true},
        // A repeated key keeps its first value and is written once, but both
        // lines stay counted.
        {"14", "k: first\nk: second\n", true, "num_ascii_tags: 14\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tags) + " " + c.optional_lines);
        header_text h;
        h.num_ascii_tags = c.tags;
        h.optional_lines = c.optional_lines;
        std::istringstream in(h.str());
        qbd_asc_header hdr(in);
        hdr.put_output_optional_keys(c.output_optional_keys);
        const std::string text = written(hdr);
        EXPECT_NE(text.find(c.tags_line), std::string::npos) << text;
        EXPECT_EQ(hdr.hasOptionalKeys(), c.has_optional_keys);
        // Without optional lines the label lines follow num_label_lines directly, so finding the
        // two side by side means that no optional key was written.
        const bool optional_written =
            text.find("num_label_lines: 3\nm_present_time") == std::string::npos;
        EXPECT_EQ(optional_written, c.output_optional_keys && c.has_optional_keys);
        EXPECT_EQ(text.find("second"), std::string::npos);
        // Correct names show that exactly the counted optional lines were consumed before the
        // label lines began.
        EXPECT_EQ(names_of(hdr), (std::vector<std::string>{"m_present_time", "m_depth"}));
    }
}

TEST(QbdAscHeader, WrongLabelLineCountIsAWarningOnly)
{
    header_text h;
    // The label lines themselves still number three, so this changes the declared count and
    // nothing else.
    h.num_label_lines = "4";
    std::istringstream in(h.str());
    testing::internal::CaptureStderr();
    const qbd_asc_header hdr(in);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: qbd_asc_header(): Wrong number of label lines, exp=3, got=4\n");
    // The object keeps the 4 from the file, but the text written from it says 3, which is the
    // number of label lines the writer produces.
    EXPECT_EQ(hdr.num_label_lines, 4);
    EXPECT_EQ(hdr.sensor_list[1].orig_bytes_of_storage, 4);
    EXPECT_NE(written(hdr).find("num_label_lines: 3\n"), std::string::npos);
}

TEST(QbdAscHeader, LabelLineCountThatIsNotANumberWarnsWithZero)
{
    // The count starts at zero and keeps that value when its word does not
    // convert, so the warning shows 0.
    header_text h;
    h.num_label_lines = "three";
    // The failed conversion leaves the stream failed, so no further word can be read. With zero
    // columns none is needed, and construction ends with the warning instead of an error about a
    // missing name.
    h.sensors_per_cycle = "0";
    h.label_lines = "";
    std::istringstream in(h.str());
    testing::internal::CaptureStderr();
    const qbd_asc_header hdr(in);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: qbd_asc_header(): Wrong number of label lines, exp=3, got=0\n");
    EXPECT_EQ(hdr.num_label_lines, 0);
    EXPECT_TRUE(in.fail());
}

TEST(QbdAscHeader, LabelLineCountBeyondAnIntWarnsWithTheCountWritten)
{
    header_text h;
    // One more than the largest 32-bit int. The warning must show this number rather than a
    // narrowed one, and reading must carry on with the label lines.
    h.num_label_lines = "2147483648";
    std::istringstream in(h.str());
    testing::internal::CaptureStderr();
    const qbd_asc_header hdr(in);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: qbd_asc_header(): Wrong number of label lines, exp=3, got=2147483648\n");
    EXPECT_EQ(names_of(hdr), (std::vector<std::string>{"m_present_time", "m_depth"}));
    EXPECT_FALSE(in.fail());
}

// A count with more leading zeros than the bound holds is read whole: the
// label lines after it are read from their first name.
TEST(QbdAscHeader, CountsWithManyLeadingZerosAreReadWhole)
{
    // Longer than the bound of 65536 characters that applies to words, so a reader that cut
    // numbers at that bound would leave the rest in the stream and take it for the next word.
    const std::string zeros(70000, '0');
    struct Case {
        const char* label;
        // Changes a fresh header_text for each case, so that no case sees the long fields of
        // another.
        std::function<void(header_text&)> change;
        std::string warning;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"label lines",
         [](header_text& h) { h.num_label_lines = std::string(65537, '0') + "3"; },
         "",
         {"m_present_time", "m_depth"}},
        {"columns",
         [&](header_text& h) {
             // The zeros do not alter the value: 70000 zeros and a 2 still mean two columns, and
             // the tag count below still means twelve.
             h.sensors_per_cycle = zeros + "2";
             h.num_ascii_tags = zeros + "12";
         },
         "",
         {"m_present_time", "m_depth"}},
        {"no columns",
         [&](header_text& h) {
             // All zeros must be read as zero columns, so the label words are removed along with
             // them.
             h.sensors_per_cycle = zeros;
             h.label_lines = "";
         },
         "",
         {}},
        {"label lines beyond an int",
         [&](header_text& h) { h.num_label_lines = zeros + "2147483648"; },
         "Warning: qbd_asc_header(): Wrong number of label lines, exp=3, got=2147483648\n",
         {"m_present_time", "m_depth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        header_text h;
        c.change(h);
        std::istringstream in(h.str());
        // Declared outside the lambda so that the header outlives error_of and can be examined
        // afterwards; the stream is declared earlier because the header refers to it.
        std::unique_ptr<qbd_asc_header> hdr;
        testing::internal::CaptureStderr();
        const std::string error = error_of([&] { hdr = std::make_unique<qbd_asc_header>(in); });
        // The capture is ended before the assertion below, which leaves the test on failure and
        // would otherwise leave stderr captured.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        // Has to stop the test: after an error the pointer is still null, and the next checks
        // dereference it.
        ASSERT_EQ(error, "");
        EXPECT_EQ(names_of(*hdr), c.names);
        EXPECT_EQ(hdr->sensors_per_cycle, static_cast<int>(c.names.size()));
        EXPECT_FALSE(in.fail());
    }
}

TEST(QbdAscHeader, WordsBeyondTheBoundAreRefused)
{
    // One character above the longest accepted word of 65536.
    const std::string too_long(65537, 'n');
    // Messages quote the first 64 characters followed by dots, so a huge word does not produce a
    // huge message.
    const std::string shown = "exp=at most 65536 characters, got=" + std::string(64, 'n') + "...";
    header_text long_name;
    long_name.label_lines = "m_present_time " + too_long + " \ntimestamp m \n8 4 \n";
    header_text long_units;
    long_units.label_lines = "m_present_time m_depth \n" + too_long + " m \n8 4 \n";
    header_text long_key;
    // Twelve required lines plus two optional ones, which makes the long word the second optional
    // key and gives "optional key 2 of 2" in the message.
    long_key.num_ascii_tags = "14";
    long_key.optional_lines = "num_segments: 1\n" + too_long + " x\n";
    header_text long_value;
    long_value.num_ascii_tags = "13";
    long_value.optional_lines = "num_segments: " + too_long + "\n";
    // Each message names the place of the word: the column and kind for label words, the position
    // for a key, and the key itself for a value.
    EXPECT_EQ(read_error(long_name.str()), "Wrong value for the name of column 2 of 2, " + shown);
    EXPECT_EQ(read_error(long_units.str()), "Wrong value for the units of column 1 of 2, " + shown);
    EXPECT_EQ(read_error(long_key.str()), "Wrong value for optional key 2 of 2, " + shown);
    EXPECT_EQ(read_error(long_value.str()), "Wrong value for num_segments:, " + shown);
}

TEST(QbdAscHeader, SegmentKeys)
{
    header_text h;
    h.num_ascii_tags = "15";
    // A key counts as a segment name by its beginning, whatever follows "segment_filename_". The
    // third key lacks that beginning, and also its colon, yet it is accepted as an ordinary
    // optional key.
    h.optional_lines = "segment_filename_0: a\nsegment_filename_any_text: b\nsegment_x c\n";
    std::istringstream in(h.str());
    const qbd_asc_header hdr(in);
    EXPECT_EQ(hdr.segment_filenames, (std::vector<std::string>{"a", "b"}));
}

TEST(QbdAscHeader, ElevenSegmentsReadBackInKeyOrder)
{
    header_text h;
    // Twelve required lines, one num_segments line and eleven segment names.
    h.num_ascii_tags = "24";
    h.optional_lines = "num_segments: 11\n";
    for (int i = 0; i < 11; ++i)
        h.optional_lines +=
            "segment_filename_" + std::to_string(i) + ": s" + std::to_string(i) + "\n";
    std::istringstream in(h.str());
    // The first reading sees numeric order and the writing sorts by key; the second reading then
    // finds the names in that sorted order.
    std::istringstream again(written(qbd_asc_header(in)));
    const qbd_asc_header hdr(again);
    // Keys are compared as text with their colon included. "segment_filename_10:" and
    // "segment_filename_1:" first differ at '0' against ':', and '0' is the smaller character, so
    // s10 comes before s1.
    EXPECT_EQ(hdr.segment_filenames, (std::vector<std::string>{"s0", "s10", "s1", "s2", "s3", "s4",
                                                               "s5", "s6", "s7", "s8", "s9"}));
}

TEST(QbdAscHeader, NoColumns)
{
    header_text h;
    h.sensors_per_cycle = "0";
    // Stands where label lines would be but is a data row. With zero columns there are no label
    // words to take, so the reader must stop in front of it.
    h.label_lines = "1.0 2.0\n";
    std::istringstream in(h.str());
    const qbd_asc_header hdr(in);
    EXPECT_TRUE(hdr.sensor_list.empty());
    EXPECT_EQ(in.peek(), '1');
    // The three label lines are still written, each empty, which keeps the text in step with its
    // num_label_lines value of 3.
    EXPECT_TRUE(ends_with(written(hdr), "sensors_per_cycle: 0\nnum_label_lines: 3\n\n\n\n"));
}

TEST(QbdAscHeader, FilterSensors)
{
    // The mask has one entry per column, true to keep it. all_sensors stays true just when every
    // column is kept.
    struct Case {
        std::vector<bool> mask;
        bool all_sensors_after;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{true, true, true}, true, {"a", "b", "c"}},
        {{true, false, true}, false, {"a", "c"}},
        {{false, false, false}, false, {}},
        {{false, true}, false, {"b"}},  // a short mask keeps no column past its end
    };
    for (const Case& c : cases) {
        header_text h;
        h.sensors_per_cycle = "3";
        h.label_lines = "a b c \nu v w \n1 2 4 \n";
        std::istringstream in(h.str());
        qbd_asc_header hdr(in);
        hdr.filter_sensors(c.mask);
        EXPECT_EQ(hdr.all_sensors, c.all_sensors_after);
        EXPECT_EQ(names_of(hdr), c.names);
        // The column count must follow the list, since it is written to the header and tells a
        // reader how many label words to expect.
        EXPECT_EQ(hdr.sensors_per_cycle, static_cast<int>(c.names.size()));
    }

    header_text partial;
    partial.all_sensors = "0";
    std::istringstream in(partial.str());
    qbd_asc_header hdr(in);
    // Keeps both columns, yet the file already said that sensors were left out, so the flag must
    // stay false.
    hdr.filter_sensors({true, true});
    EXPECT_FALSE(hdr.all_sensors);  // never set to true
    // Applies to the columns left by the previous call, still two here, and drops m_present_time
    // with its unit and width.
    hdr.filter_sensors({false, true});
    EXPECT_TRUE(
        ends_with(written(hdr), "sensors_per_cycle: 1\nnum_label_lines: 3\nm_depth \nm \n4 \n"));
}

TEST(QbdAscHeader, CopyWithSuffix)
{
    header_text h;
    h.num_ascii_tags = "13";
    h.optional_lines = "segment_filename_0: seg\n";
    // Makes the source hold 5, so the 3 expected in the copy shows that this field is set anew and
    // not taken over.
    h.num_label_lines = "5";
    std::istringstream in(h.str());
    testing::internal::CaptureStderr();
    qbd_asc_header source(in);
    // Ends the capture and drops the warning that the count of 5 is expected to cause.
    testing::internal::GetCapturedStderr();
    // Must be done before the copies are made, as the test checks that they take over this
    // setting.
    source.put_output_optional_keys(false);

    const header_probe with_suffix(source, "sf");
    // A null suffix leaves the filename as it is; otherwise a hyphen and the suffix are appended.
    const qbd_asc_header without(source, nullptr);
    EXPECT_EQ(with_suffix.filename, "unit_1-2024-100-0-3-sf");
    EXPECT_EQ(without.filename, "unit_1-2024-100-0-3");
    EXPECT_EQ(&with_suffix._ins, &in);
    // The stored count is copied in full, even though both headers are written with 12 while their
    // optional keys are off.
    EXPECT_EQ(with_suffix.tags(), 13);
    EXPECT_EQ(with_suffix.num_label_lines, 3);
    EXPECT_EQ(with_suffix.segment_filenames, source.segment_filenames);
    EXPECT_TRUE(with_suffix.sensor_list == source.sensor_list);
    EXPECT_TRUE(with_suffix.hasOptionalKeys());
    // The output setting travels with the copy.
    std::string expected = written(source);
    // The first "-3" directly before a line end is the end of the filename line. The
    // filename_label line continues with "-qbh", so the suffix is expected in the filename alone.
    expected.replace(expected.find("-3\n"), 3, "-3-sf\n");
    EXPECT_EQ(written(with_suffix), expected);
}

TEST(QbdAscHeader, MergeSegmentFilename)
{
    header_text h;
    h.num_ascii_tags = "14";
    h.optional_lines = "num_segments: 1\nsegment_filename_0: first\n";
    std::istringstream in(h.str());
    header_probe hdr(in);
    // The old value of num_segments, 1, becomes the number in the new key segment_filename_1; then
    // the value rises to 2 and the tag count from 14 to 15.
    hdr.merge_segment_filename("second");
    EXPECT_EQ(hdr.tags(), 15);
    EXPECT_EQ(hdr.segment_filenames, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(written(hdr).find("num_ascii_tags: 15\n"), std::string::npos);
    EXPECT_NE(written(hdr).find("num_segments: 2\nsegment_filename_0: first\n"
                                "segment_filename_1: second\n"),
              std::string::npos);
}

TEST(QbdAscHeader, MergeSegmentFilenameErrorsLeaveHeaderUnchanged)
{
    struct Case {
        const char* optional_lines;
        const char* error;
    };
    // The count has to be present, be a whole decimal number with nothing after it, and leave room
    // for adding one, which the largest 64-bit value does not.
    const Case cases[] = {
        {"segment_filename_0: first\n",
         "qbd_asc_header::make_segment_filename_key() software error: Expected header key "
         "num_segments: NOT found."},
        {"num_segments: two\n",
         "qbd_asc_header::increment_key() Value of header key num_segments: is not a decimal "
         "integer, got=two"},
        {"num_segments: 2x\n",
         "qbd_asc_header::increment_key() Value of header key num_segments: is not a decimal "
         "integer, got=2x"},
        {"num_segments: 9223372036854775807\n",
         "qbd_asc_header::increment_key() Value of header key num_segments: is not a decimal "
         "integer, got=9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optional_lines);
        header_text h;
        h.num_ascii_tags = "13";
        h.optional_lines = c.optional_lines;
        std::istringstream in(h.str());
        header_probe hdr(in);
        // Taken before the call so that the written text and the segment list can both be compared
        // afterwards: a merge that fails must not have added the key, the name or the tag.
        const std::string before = written(hdr);
        const std::vector<std::string> segments_before = hdr.segment_filenames;
        EXPECT_EQ(error_of([&] { hdr.merge_segment_filename("new"); }), c.error);
        EXPECT_EQ(written(hdr), before);
        EXPECT_EQ(hdr.segment_filenames, segments_before);
    }
}

TEST(QbdAscHeader, RequiredLineErrors)
{
    struct Case {
        const char* label;
        std::function<void(header_text&)> change;
        std::string error;
    };
    // After a count that is not a number the stream has failed, so the next expected key is read
    // as an empty word and that key is reported with "got=" and nothing after it. The boolean
    // field is read as one character, which is why "yes" is reported as y.
    const Case cases[] = {
        {"label", [](header_text& h) { h.label = "X"; },
         "Not a QBD file:, exp=QBD_ASC(quendle_binary_data_ascii)file, got=X"},
        {"boolean", [](header_text& h) { h.all_sensors = "yes"; },
         "Wrong value for boolean field, exp=T t 1 F f 0, got=y"},
        {"tag count not a number", [](header_text& h) { h.num_ascii_tags = "many"; },
         "Wrong ascii field, exp=all_sensors:, got="},
        {"column count not a number", [](header_text& h) { h.sensors_per_cycle = "many"; },
         "Wrong ascii field, exp=num_label_lines:, got="},
        {"column count beyond an int", [](header_text& h) { h.sensors_per_cycle = "2147483648"; },
         "Wrong value for sensors_per_cycle:, exp=-2147483648 to 2147483647, got=2147483648"},
        {"tag count beyond an int", [](header_text& h) { h.num_ascii_tags = "99999999999"; },
         "Wrong value for num_ascii_tags:, exp=-2147483648 to 2147483647, got=99999999999"},
        {"label line count beyond a long",
         [](header_text& h) {
             // One above the largest 64-bit value behind 70000 zeros: the range check must look at
             // the digits that matter, and the message shows the number without its zeros.
             h.num_label_lines = std::string(70000, '0') + "9223372036854775808";
         },
         "Wrong value for num_label_lines:, exp=-9223372036854775808 to 9223372036854775807, "
         "got=9223372036854775808"},
        {"column count too long",
         [](header_text& h) { h.sensors_per_cycle = std::string(65537, '2'); },
         "Wrong value for sensors_per_cycle:, exp=-2147483648 to 2147483647, got=" +
             std::string(64, '2') + "..."},
        {"label too long", [](header_text& h) { h.label = std::string(65537, 'Q'); },
         "Wrong value for qbd_label:, exp=at most 65536 characters, got=" + std::string(64, 'Q') +
             "..."},
        {"negative column count", [](header_text& h) { h.sensors_per_cycle = "-1"; },
         "Wrong value for sensors_per_cycle:, exp=0 or more, got=-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        header_text h;
        c.change(h);
        EXPECT_EQ(read_error(h.str()), c.error);
    }

    std::string wrong_case = header_text().str();
    // Keys are compared with case, so a single capital letter is refused. The 13 characters
    // replaced are the key with its colon.
    wrong_case.replace(wrong_case.find("mission_name:"), 13, "Mission_name:");
    EXPECT_EQ(read_error(wrong_case), "Wrong ascii field, exp=mission_name:, got=Mission_name:");
    std::string no_colon = header_text().str();
    // The colon belongs to the key, so the same word without it is refused.
    no_colon.replace(no_colon.find("filename_extension:"), 19, "filename_extension");
    EXPECT_EQ(read_error(no_colon),
              "Wrong ascii field, exp=filename_extension:, got=filename_extension");
}

TEST(QbdAscHeader, IncompleteHeaders)
{
    struct Case {
        const char* label;
        std::string text;
        const char* error;
    };
    header_text huge;
    // The label lines hold six words, which are all taken as names under this count, so the text
    // ends at column 7.
    huge.sensors_per_cycle = "2147483647";
    header_text many_tags;
    // Leaves 2147483635 optional keys after the twelve required ones. The six label words are
    // consumed as three pairs of key and value, so key 4 is the first one missing.
    many_tags.num_ascii_tags = "2147483647";
    header_text one_optional;
    one_optional.num_ascii_tags = "13";
    // With one optional key announced, this word is taken as that key and the text ends before its
    // value.
    one_optional.label_lines = "k:";
    const std::string full = header_text().str();
    const Case cases[] = {
        {"after the required lines", full.substr(0, full.find("m_present_time")),
         "Ascii header ends before the name of column 1 of 2"},
        {"in the units", full.substr(0, full.find("timestamp")) + "timestamp",
         "Ascii header ends before the units of column 2 of 2"},
        {"in the widths", full.substr(0, full.rfind("4 \n")),
         "Ascii header ends before the bytes of column 2 of 2"},
        {"huge column count", huge.str(),
         "Ascii header ends before the name of column 7 of 2147483647"},
        {"optional key missing", many_tags.str(),
         "Ascii header ends before optional key 4 of 2147483635"},
        {"optional value missing", one_optional.str(), "Ascii header ends before the value of k:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read_error(c.text), c.error);
    }
}

TEST(QbdAscHeader, WidthThatIsNotANumberLeavesTheStreamFailed)
{
    header_text h;
    // The word "byte" stops the reading of numbers, so the valid 4 after it is not read either and
    // both widths stay 0. Construction does not throw; the failed stream is what tells a caller
    // that the rows cannot be read.
    h.label_lines = "a b \nu v \nbyte 4 \n1 2\n";
    std::istringstream in(h.str());
    const qbd_asc_header hdr(in);
    EXPECT_EQ(hdr.sensor_list[0].orig_bytes_of_storage, 0);
    EXPECT_EQ(hdr.sensor_list[1].orig_bytes_of_storage, 0);
    EXPECT_TRUE(in.fail());
}

TEST(QbdSensorInfo, EqualityIgnoresPresenceInFile)
{
    qbd_sensor_info a, b;
    a.name = b.name = "m_depth";
    a.units = b.units = "m";
    a.orig_bytes_of_storage = b.orig_bytes_of_storage = 4;
    // Set on one side alone: name, unit and width decide equality, and this flag must not.
    a.is_in_input_file = true;
    EXPECT_TRUE(a == b);
    b.units = "km";
    EXPECT_FALSE(a == b);
    b.units = "m";
    b.orig_bytes_of_storage = 8;
    EXPECT_FALSE(a == b);
    // Reset is checked on an object whose flag, name and width all hold values other than the
    // defaults.
    a.reset();
    EXPECT_FALSE(a.is_in_input_file);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.orig_bytes_of_storage, 0);
}
