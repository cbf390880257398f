/*
 * Tests how a list of files becomes one collection: headers are read, failed ones tried a second
 * time, the rest sorted by open time and compared with the sensor list of the earliest. The tests
 * write built files into a temporary directory, pass their paths to the constructor and check the
 * resulting order and the error text. Later tests turn a collection into ASCII, a header merged
 * over its files and then rows, for which a file is read again by its path. The cache settings
 * outlive a collection, so the fixture resets them.
 */
#include "datafile_test_helpers.h"
#include "qbd_file_builder.h"
#include "qbd_header_collection.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;
using qbd_test::qbd_file_builder;
using qbd_test::sample;

namespace {

const std::vector<sample> cycle_1 = {{2, 12.5}, {2, 0.25}};
const std::vector<sample> cycle_2 = {{0, 0}, {2, -0.5}};

// The date and the seconds are fixed, so hh_mm alone decides the order of two such files: 10:00
// gives Tue_May__4_10:00:00_2004.
qbd_file_builder file_opened_at(const std::string& hh_mm, const std::string& full_name)
{
    qbd_file_builder file = qbd_test::sample_sensors();
    file.set("fileopen_time:", "Tue_May__4_" + hh_mm + ":00_2004").set("full_filename:", full_name);
    return file;
}

class QbdHeaderCollectionTest : public ::testing::Test {
protected:
    // The cache path and the adding switch are not tied to a collection or to this object. Without
    // the reset, later tests would go on writing cache files and look for them in a directory that
    // is removed with the fixture.
    void TearDown() override
    {
        set_cache_path("./cache");
        stop_adding_to_cache();
    }

    // Writes a file of the temporary directory and returns its path.
    std::string file_of(const std::string& name, const std::string& bytes)
    {
        const std::string path = path_of(name);
        qbd_test::write_file(path, bytes);
        return path;
    }
    std::string file_of(const std::string& name, const qbd_file_builder& file)
    {
        return file_of(name, file.file({cycle_1, cycle_2}));
    }
    std::string path_of(const std::string& name) const { return dir.path + "/" + name; }

    // The collection of the named files, and what it wrote about them.
    std::vector<std::string> collected(const std::list<std::string>& names)
    {
        std::list<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(path_of(name));
        std::ostringstream err;
        const qbd_header_collection collection(paths, err);
        errors = err.str();
        std::vector<std::string> opened;
        for (const qbd_header& hdr : collection)
            opened.push_back(std::string(hdr.filename_as_opened()).substr(dir.path.size() + 1));
        return opened;
    }

    std::string errors;
    qbd_test::temp_dir dir;
};

// write_asc_header returns false once it has written a header, the reverse of the usual success
// value; an empty collection gives true.
std::string header_of(const qbd_header_collection& collection, bool output_optional_keys)
{
    std::ostringstream out;
    EXPECT_FALSE(collection.write_asc_header(out, output_optional_keys));
    return out.str();
}

}  // namespace

// b and d both open at 10:00. The first list has b ahead of d, the second d ahead of b, and both
// results keep that order, so the sort must be stable and must not fall back on file names.
TEST_F(QbdHeaderCollectionTest, InOrderOfOpenTimeEqualTimesKeepTheirOrder)
{
    file_of("a", file_opened_at("12:00", "unit-2004-125-0-0"));
    file_of("b", file_opened_at("10:00", "unit-2004-123-0-0"));
    file_of("c", file_opened_at("11:00", "unit-2004-124-0-0"));
    file_of("d", file_opened_at("10:00", "unit-2004-123-0-1"));
    EXPECT_EQ(collected({"a", "b", "c", "d"}), (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(collected({"d", "c", "b", "a"}), (std::vector<std::string>{"d", "b", "c", "a"}));
    EXPECT_EQ(errors, "");
}

// The factored file needs the cache file that the later one writes during
// the first pass: it fails there, is read in the retry and sorted with the
// rest, and nothing is reported.
TEST_F(QbdHeaderCollectionTest, AFileThatFailsOnlyOnceIsKept)
{
    set_cache_path(dir.path);
    start_adding_to_cache();
    // Opened an hour before the plain file, so the header gained in the retry has to move to the
    // front; merely appending it would give plain, factored. Both files carry the crc 0xabcd,
    // which ties this one to the cache file of the other.
    qbd_file_builder factored = file_opened_at("09:00", "unit-2004-123-0-0");
    factored.factor();
    file_of("factored", factored);
    file_of("plain", file_opened_at("10:00", "unit-2004-123-0-1"));
    EXPECT_EQ(collected({"factored", "plain"}), (std::vector<std::string>{"factored", "plain"}));
    EXPECT_EQ(errors, "");
}

TEST_F(QbdHeaderCollectionTest, AFileThatFailsTwiceIsReportedOnce)
{
    file_of("good", file_opened_at("10:00", "unit-2004-123-0-0"));
    file_of("bad", "qbd_label: QBD(other)file\n");
    EXPECT_EQ(collected({"missing", "bad", "good"}), std::vector<std::string>{"good"});
    EXPECT_EQ(errors,
              "Error, ignoring: file:" + path_of("missing") + " Couldn't open file\n" +
                  "Error, ignoring: file:" + path_of("bad") +
                  " Not a QBD file:, exp=QBD(quendle_binary_data)file, got=QBD(other)file\n");
}

TEST_F(QbdHeaderCollectionTest, FilesWhoseSensorListsDifferFromTheEarliestAreLeftOut)
{
    file_of("earliest", file_opened_at("09:00", "unit-2004-123-0-0"));
    qbd_file_builder other_units = file_opened_at("10:00", "unit-2004-123-0-1");
    // Names, sizes and the crc 0xabcd stay the same, so this mismatch is found by comparing the
    // list entries, not the crc.
    other_units.sensors[0].units = "cm";
    file_of("other_units", other_units);
    qbd_file_builder more_in_file = file_opened_at("11:00", "unit-2004-123-0-2");
    // The flag puts the second sensor into the cycles. The full list still names the same sensors,
    // so the message speaks of data in file and not of the data set.
    more_in_file.sensors[1].flag = "1";
    file_of("more_in_file", more_in_file);
    file_of("matching", file_opened_at("12:00", "unit-2004-123-0-3"));
    qbd_file_builder more_sensors = file_opened_at("13:00", "unit-2004-123-0-4");
    more_sensors.add_sensor("m_pitch", "rad", 4, false);
    file_of("more_sensors", more_sensors);

    EXPECT_EQ(collected({"more_sensors", "matching", "more_in_file", "other_units", "earliest"}),
              (std::vector<std::string>{"earliest", "matching"}));
    // The reports come by open time, 10:00, 11:00 and 13:00, although the list was passed latest
    // first: the comparison runs after the sort.
    EXPECT_EQ(errors, "Error, ignoring: mismatched data set:" + path_of("other_units") + "\n" +
                          "Error, ignoring: mismatched data in file:" + path_of("more_in_file") +
                          "\n" + "Error, ignoring: mismatched data set:" + path_of("more_sensors") +
                          "\n");
}

TEST_F(QbdHeaderCollectionTest, NothingReadableMakesAnEmptyCollection)
{
    for (const std::list<std::string>& names :
         {std::list<std::string>{}, std::list<std::string>{path_of("missing")}}) {
        std::ostringstream err, out;
        const qbd_header_collection collection(names, err);
        EXPECT_TRUE(collection.empty());
        EXPECT_TRUE(collection.write_asc_header(out, true));
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(QbdHeaderCollectionTest, OneFileWritesTheHeaderOfThatFile)
{
    const std::string path = file_of("one", file_opened_at("10:00", "unit-2004-123-0-0"));
    std::ostringstream err;
    const qbd_header_collection collection({path}, err);
    const std::string text = header_of(collection, true);
    EXPECT_NE(text.find("filename_label: unit-2004-123-0-0-qbd(00410000)\n"), std::string::npos);
    // 14 counts twelve required lines, num_segments and one segment_filename line.
    EXPECT_NE(text.find("num_ascii_tags: 14\n"), std::string::npos);
}

// Characters on which the files differ become X. The names end in 124-1-12, 123-0-0 and 123-0-1: 3
// against 4 gives 12X, 0 against 1 gives X, and the last part is as wide as the longest, XX. The
// hours 10, 11 and 12 give 1X, while the8x3_filename is equal in the three files and stays whole.
TEST_F(QbdHeaderCollectionTest, MergedHeaderOfTheSet)
{
    std::list<std::string> paths = {
        file_of("third", file_opened_at("12:00", "unit-2004-124-1-12")),
        file_of("first", file_opened_at("10:00", "unit-2004-123-0-0")),
        file_of("second", file_opened_at("11:00", "unit-2004-123-0-1")),
    };
    std::ostringstream err;
    const qbd_header_collection collection(paths, err);
    const std::string required_lines = "qbd_label: QBD_ASC(quendle_binary_data_ascii)file\n"
                                       "encoding_ver: 2\n"
                                       "num_ascii_tags: %\n"
                                       "all_sensors: 0\n"
                                       "filename: unit-2004-12X-X-XX\n"
                                       "the8x3_filename: 00410000\n"
                                       "filename_extension: qbd\n"
                                       "filename_label: unit-2004-12X-X-XX(00410000)\n"
                                       "mission_name: test.mi\n"
                                       "fileopen_time: Tue_May__4_1X:00:00_2004\n"
                                       "sensors_per_cycle: 2\n"
                                       "num_label_lines: 3\n";
    const std::string label_lines = "m_depth m_roll \nm rad \n4 8 \n";
    auto with_tags = [&](const char* count) {
        std::string text = required_lines;
        return text.replace(text.find('%'), 1, count);
    };
    // 16 is twelve required lines, num_segments and three segment names, which are listed by open
    // time though the paths came in another order.
    EXPECT_EQ(header_of(collection, true), with_tags("16") +
                                               "num_segments: 3\n"
                                               "segment_filename_0: unit-2004-123-0-0\n"
                                               "segment_filename_1: unit-2004-123-0-1\n"
                                               "segment_filename_2: unit-2004-124-1-12\n" +
                                               label_lines);
    EXPECT_EQ(header_of(collection, false), with_tags("12") + label_lines);
}

TEST_F(QbdHeaderCollectionTest, DataOfEachFile)
{
    std::list<std::string> paths = {
        file_of("later", file_opened_at("11:00", "unit-2004-123-0-1")),
        file_of("earlier", file_opened_at("10:00", "unit-2004-123-0-0")),
    };
    std::ostringstream err;
    const qbd_header_collection collection(paths, err);
    std::ostringstream with_initial, without_initial;
    for (auto it = collection.begin(); it != collection.end(); ++it) {
        EXPECT_FALSE(collection.write_asc_data(it, with_initial, true));
        EXPECT_FALSE(collection.write_asc_data(it, without_initial, false));
    }
    EXPECT_EQ(with_initial.str(), "12.5 0.25 \nNaN -0.5 \n12.5 0.25 \nNaN -0.5 \n");
    // Leaving out the initial values drops the first cycle of each file, not just that of the set,
    // so one row per file remains.
    EXPECT_EQ(without_initial.str(), "NaN -0.5 \nNaN -0.5 \n");
}

// The readers of the headers are gone: the kept headers refer to no stream,
// so a read through one fails.
TEST_F(QbdHeaderCollectionTest, KeptHeadersReadFromNoStream)
{
    std::ostringstream err;
    const qbd_header_collection collection(
        {file_of("a", file_opened_at("10:00", "unit-2004-123-0-0")),
         file_of("b", file_opened_at("11:00", "unit-2004-123-0-1"))},
        err);
    // Without this check an empty collection would skip the loop and pass.
    ASSERT_EQ(collection.size(), 2u);
    for (const qbd_header& hdr : collection) {
        EXPECT_EQ(hdr._ins.get(), std::char_traits<char>::eof());
        EXPECT_TRUE(hdr._ins.fail());
    }
}

TEST_F(QbdHeaderCollectionTest, FailedConversionGoesToStandardError)
{
    const qbd_file_builder file = file_opened_at("10:00", "unit-2004-123-0-0");
    const std::string path = file_of("f", file);
    std::ostringstream err;
    const qbd_header_collection collection({path}, err);
    // The data is read from the path again, so the conversion meets these new contents. The A
    // stands where a cycle tag or the end mark is due.
    file_of("f", file.file({cycle_1, cycle_2}, false) + "A");  // damaged after the first pass

    std::ostringstream out;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(collection.write_asc_data(collection.begin(), out, true));
    const std::string message = testing::internal::GetCapturedStderr();
    // Rows written before the bad tag stay in the output, so a true return does not mean that
    // nothing was written.
    EXPECT_EQ(out.str(), "12.5 0.25 \nNaN -0.5 \n");
    // The position is one past the undamaged bytes, because the tag has been read by the time it
    // is found wrong.
    EXPECT_EQ(message, "file:" + path +
                           " bad binary cycle tag, exp=d, got=0x41\nAt input character position: " +
                           std::to_string(file.file({cycle_1, cycle_2}, false).size() + 1) + "\n");
}

// Writing a header reads one sensor-list entry per column: a file whose
// column count exceeds its in-file sensors cannot give a header.
TEST_F(QbdHeaderCollectionTest, ColumnCountBeyondTheSensorListIsAnError)
{
    qbd_file_builder wide = file_opened_at("10:00", "unit-2004-123-0-0");
    // Reading accepts the 3. The conflict with two in-file sensors comes up when the header is
    // written, as an exception rather than a true return, and before the first line goes out.
    wide.set("sensors_per_cycle:", "3");
    std::ostringstream err, out;
    const qbd_header_collection collection({file_of("wide", wide)}, err);
    EXPECT_EQ(error_of([&] { collection.write_asc_header(out, true); }),
              "sensors_per_cycle does not fit the in-file sensor list, exp=0 to 2, got=3");
    EXPECT_EQ(out.str(), "");
}
