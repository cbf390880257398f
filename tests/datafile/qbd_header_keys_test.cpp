/*
 * Tests reading a header from a stream: key lines in their fixed order, the two optional keys,
 * number notations, error texts, the order by open time and the two ways to copy a header. The
 * tests change a line or two of a default builder, then construct a header or ask header_error for
 * the message. The third constructor argument, when true, ends the read after the key lines; false
 * goes on through the sensor lines and the check cycle. Keys and values are read one after another
 * from the stream, so a malformed value may show only at the key behind it.
 */
#include "qbd_error.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qbd = quendle_binary_data;
using qbd_test::header_error;
using qbd_test::qbd_file_builder;

namespace {

// Takes the next word left in the stream, which shows how far the header has read; the word is
// empty at the end of input.
std::string next_word(std::istream& in)
{
    std::string word;
    in >> word;
    return word;
}

TEST(QbdHeaderKeys, ReadsEveryKeyLine)
{
    qbd_file_builder file;
    file.add_sensor("m_depth", "m", 4).add_sensor("m_roll", "rad", 8);
    std::istringstream in(file.header());
    qbd::qbd_header hdr(in, "short.qbd", true);

    EXPECT_FALSE(hdr.all_sensors);
    EXPECT_EQ(hdr.the8x3_filename, "00410000");
    EXPECT_EQ(hdr.full_filename, "unit_123-2004-123-0-0");
    EXPECT_EQ(hdr.filename_extension, "qbd");
    EXPECT_EQ(hdr.mission_name, "test.mi");
    EXPECT_EQ(hdr.fileopen_time, "Tue_May__4_10:11:12_2004");
    EXPECT_EQ(hdr.total_num_sensors, 2);
    EXPECT_EQ(hdr.sensors_per_cycle, 2);
    EXPECT_EQ(hdr.state_bytes_per_cycle, 1);
    EXPECT_EQ(hdr.sensor_list_crc, 0xabcdu);
    EXPECT_FALSE(hdr.sensor_list_factored);
    EXPECT_STREQ(hdr.filename_as_opened(), "short.qbd");
    EXPECT_TRUE(hdr.full_sensor_list.empty());  // abbreviated: key lines only
    EXPECT_EQ(next_word(in), "s:");
    EXPECT_FALSE(hdr.are_filling());
}

// How many key lines are read, and what the two optional keys become.
TEST(QbdHeaderKeys, TagCounts)
{
    using keys_t = std::vector<std::pair<std::string, std::string>>;
    // Holds the fourteen lines of a new builder; the loop keeps the first twelve and puts the
    // lines of the case behind them.
    const keys_t twelve = qbd_file_builder().keys;
    // Twelve lines are read even when the count is smaller or negative, so with 5 the crc line is
    // left in the stream. A count of 13 uses up one more line without storing it, whatever its
    // key. From 14 on the crc and factored keys take effect, and the lines behind them are
    // skipped, two of them at 16.
    const struct {
        const char* what;
        keys_t extra;                // lines after the twelfth
        const char* num_ascii_tags;  // null: the real count
        std::uint32_t crc;
        bool factored;
        const char* next;  // the word after the header
        // clang-format off
    } cases[] = {
        {"12", {}, nullptr, 0, false, "END"},
        {"13 eats its line", {{"sensor_list_crc:", "0000abcd"}}, nullptr, 0, false, "END"},
        {"13 with any key", {{"any_key:", "v"}}, nullptr, 0, false, "END"},
        {"14", {{"sensor_list_crc:", "0000abcd"}, {"sensor_list_factored:", "T"}}, nullptr,
         0xabcd, true, "END"},
        {"16",
         {{"sensor_list_crc:", "0000ffff"},
          {"sensor_list_factored:", "0"},
          {"extra_a:", "1"},
          {"extra_b:", "2"}},
         nullptr, 0xffff, false, "END"},
        {"below 12", {{"sensor_list_crc:", "0000abcd"}}, "5", 0, false, "sensor_list_crc:"},
        {"negative", {{"sensor_list_crc:", "0000abcd"}}, "-3", 0, false, "sensor_list_crc:"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qbd_file_builder file;
        file.keys.assign(twelve.begin(), twelve.end() - 2);
        file.keys.insert(file.keys.end(), c.extra.begin(), c.extra.end());
        if (c.num_ascii_tags)
            file.set("num_ascii_tags:", c.num_ascii_tags);
        std::istringstream in(file.key_lines() + "END");
        qbd::qbd_header hdr(in, "f", true);
        EXPECT_EQ(hdr.sensor_list_crc, c.crc);
        EXPECT_EQ(hdr.sensor_list_factored, c.factored);
        EXPECT_EQ(next_word(in), c.next);
    }
}

TEST(QbdHeaderKeys, CrcNotation)
{
    // encoding_ver decides the notation: decimal below 5, exactly eight hex digits in either case
    // from 5 on. 43981 and 0000abcd are the same number, 10*4096 + 11*256 + 12*16 + 13. 0x00abcd
    // has eight characters, so it passes the length check and fails at the x.
    const struct {
        const char* encoding_ver;
        const char* crc;
        std::uint32_t value;
        const char* error;  // null: reads
        // clang-format off
    } cases[] = {
        {"4", "43981", 43981, nullptr},
        {"3", "4294967295", 0xffffffffu, nullptr},
        {"5", "0000abcd", 43981, nullptr},
        {"5", "0000ABCD", 43981, nullptr},
        {"9", "FFFFFFFF", 0xffffffffu, nullptr},
        // The decimal read stops at the letter, the rest is the next key.
        {"4", "0012ab34", 12, "Wrong ascii field, exp=sensor_list_factored:, got=ab34"},
        {"5", "abcd", 0, "Wrong number of digits in sensor_list_crc: abcd, expecting 8"},
        {"5", "00000abcd", 0, "Wrong number of digits in sensor_list_crc: 00000abcd, expecting 8"},
        {"5", "0x00abcd", 0, "Non hex digits in sensor_list_crc: 0x00abcd, expecting 8"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding_ver) + " " + c.crc);
        qbd_file_builder file;
        file.set("encoding_ver:", c.encoding_ver).set("sensor_list_crc:", c.crc);
        if (c.error) {
            EXPECT_EQ(header_error(file.key_lines(), true), c.error);
            continue;
        }
        std::istringstream in(file.key_lines());
        qbd::qbd_header hdr(in, "f", true);
        EXPECT_EQ(hdr.sensor_list_crc, c.value);
    }
}

TEST(QbdHeaderKeys, KeyLineErrors)
{
    // A boolean is a single character: TRUE gives T, and RUE is then taken for the next key, while
    // yes fails at its y. An unreadable number puts the stream in the fail state, so the next key
    // comes back as an empty word, hence got= with nothing behind it.
    const struct {
        const char* key;
        const char* value;
        const char* error;
        // clang-format off
    } cases[] = {
        {"all_sensors:", "TRUE", "Wrong ascii field, exp=the8x3_filename:, got=RUE"},
        {"all_sensors:", "Y", "Wrong value for boolean field, exp=T t 1 F f 0, got=Y"},
        {"sensor_list_factored:", "yes",
         "Wrong value for boolean field, exp=T t 1 F f 0, got=y"},
        {"qbd_label:", "QBD_ASC(quendle_binary_data_ascii)file",
         "Not a QBD file:, exp=QBD(quendle_binary_data)file, "
         "got=QBD_ASC(quendle_binary_data_ascii)file"},
        // A number that does not read shows at the next key.
        {"total_num_sensors:", "many", "Wrong ascii field, exp=sensors_per_cycle:, got="},
        {"fileopen_time:", "Tue_Mai__4_10:11:12_2004",
         "Bad fileopen_time Tue_Mai__4_10:11:12_2004"},
        {"fileopen_time:", "Tue_May__4_10:11", "Bad fileopen_time Tue_May__4_10:11"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        qbd_file_builder file;
        file.set(c.key, c.value);
        EXPECT_EQ(header_error(file.key_lines(), true), c.error);
    }

    qbd_file_builder renamed;
    // Index 7 is the mission_name: line. A key is compared with the name expected at its place, so
    // a misspelt one ends the read.
    renamed.keys[7].first = "mision_name:";
    EXPECT_EQ(header_error(renamed.key_lines(), true),
              "Wrong ascii field, exp=mission_name:, got=mision_name:");
    EXPECT_EQ(header_error("", true), "Wrong ascii field, exp=qbd_label:, got=");
}

TEST(QbdHeaderKeys, FailedNumberInTheLastKeyLineIsNotReported)
{
    qbd_file_builder file;
    // This makes state_bytes_per_cycle: the last line and the filled-in count 12. No further key
    // is read that could come back empty, so the failed number goes unnoticed.
    file.keys.resize(12);
    file.set("state_bytes_per_cycle:", "x");
    EXPECT_EQ(header_error(file.key_lines(), true), "(no error)");
}

TEST(QbdHeaderKeys, OpenTimeIsParsedAfterEveryKeyLine)
{
    qbd_file_builder file;
    file.set("fileopen_time:", "Tue_Mai__4_10:11:12_2004");
    file.keys.push_back({"late_key:", "x"});
    // The builder's fourteen lines, late_key: and last: make sixteen keys, and last: has no value.
    // The input runs out there, yet the message is the one about the open time.
    file.set("num_ascii_tags:", "16");  // one line more than there are
    EXPECT_EQ(header_error(file.key_lines() + "last:", true),
              "Bad fileopen_time Tue_Mai__4_10:11:12_2004");

    std::istringstream in(qbd_file_builder().key_lines());
    qbd::qbd_header hdr(in, "f", true);
    // struct tm counts years from 1900 and months from 0, so 2004 is 104 and May is 4; the day
    // counts from 1.
    const struct tm& t = hdr.fileopen_time_struct;
    EXPECT_EQ(t.tm_year, 104);
    EXPECT_EQ(t.tm_mon, 4);
    EXPECT_EQ(t.tm_mday, 4);
    EXPECT_EQ(t.tm_hour, 10);
    EXPECT_EQ(t.tm_min, 11);
    EXPECT_EQ(t.tm_sec, 12);
}

TEST(QbdHeaderKeys, OrderByOpenTime)
{
    // After the first pair, the unequal ones roll a field over, so the earlier time has the larger
    // lower fields. December 31, 2004 has month 11 against 0 for January 1, 2005: the year must
    // decide before the month is looked at.
    const struct {
        const char* earlier;
        const char* later;  // equal when same is set
        bool same;
        // clang-format off
    } cases[] = {
        {"Tue_May__4_10:11:12_2004", "Tue_May__4_10:11:13_2004", false},
        {"Tue_May__4_10:11:59_2004", "Tue_May__4_10:12:00_2004", false},
        {"Tue_May__4_10:59:59_2004", "Tue_May__4_11:00:00_2004", false},
        {"Tue_May__4_23:59:59_2004", "Wed_May__5_00:00:00_2004", false},
        {"Mon_May_31_23:59:59_2004", "Tue_Jun__1_00:00:00_2004", false},
        {"Fri_Dec_31_23:59:59_2004", "Sat_Jan__1_00:00:00_2005", false},
        {"Tue_May__4_10:11:12_2004", "Tue_May__4_10:11:12_2004", true},
        {"Mon_May__4_10:11:12_2004", "Sun_May__4_10:11:12_2004", true},  // weekday not compared
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " " + c.later);
        qbd_file_builder a, b;
        a.set("fileopen_time:", c.earlier);
        b.set("fileopen_time:", c.later);
        std::istringstream in_a(a.key_lines()), in_b(b.key_lines());
        qbd::qbd_header hdr_a(in_a, "a", true), hdr_b(in_b, "b", true);
        // Equal times must give false both ways, the strict order that the standard sorting
        // functions require.
        EXPECT_EQ(hdr_a < hdr_b, !c.same);
        EXPECT_FALSE(hdr_b < hdr_a);
    }
}

TEST(QbdHeaderKeys, AbbreviatedModeIgnoresDamageAfterTheKeyLines)
{
    qbd_file_builder file;
    file.add_sensor("m_depth", "m", 4);
    // The first sensor line must carry the number 0. A full read stops at this 7 and does not get
    // as far as the garbage.
    file.sensors[0].number = "7";
    const std::string damaged = file.header() + "garbage";
    EXPECT_EQ(header_error(damaged, true), "(no error)");
    EXPECT_EQ(header_error(damaged, false), "Sensor info line mismatch, exp=0, got=7");
}

TEST(QbdHeaderKeys, CopySharesTheStreamAndCopiesTheFields)
{
    qbd_file_builder file;
    file.add_sensor("m_depth", "m", 4).add_sensor("m_gone", "x", 2, false);
    // There are no data cycles, so the check cycle and the X follow the header lines. A full read
    // takes in the check cycle too, which makes the X the next byte.
    std::istringstream in(file.file({}, true));
    const qbd::qbd_header hdr(in, "orig.qbd", false);
    const qbd::qbd_header copy(hdr);

    EXPECT_EQ(&copy._ins, &hdr._ins);
    EXPECT_STREQ(copy.filename_as_opened(), "orig.qbd");
    EXPECT_EQ(copy.full_filename, hdr.full_filename);
    EXPECT_EQ(copy.sensor_list_crc, hdr.sensor_list_crc);
    EXPECT_EQ(copy.full_sensor_list, hdr.full_sensor_list);
    ASSERT_EQ(copy.infile_sensor_list.size(), 1u);
    EXPECT_EQ(copy.infile_sensor_list[0].name, "m_depth");
    EXPECT_FALSE(hdr < copy || copy < hdr);

    EXPECT_EQ(copy._ins.get(), 'X');  // reading through the copy moves the original
    EXPECT_EQ(hdr._ins.get(), std::char_traits<char>::eof());
}

TEST(QbdHeaderKeys, CopyWithoutStreamCopiesTheFields)
{
    qbd_file_builder file;
    file.add_sensor("m_depth", "m", 4).add_sensor("m_gone", "x", 2, false);
    std::istringstream in(file.file({}, true));
    const qbd::qbd_header hdr(in, "orig.qbd", false);
    // The no_stream tag selects a copy that can outlive the stream of its source, because it
    // refers to a different one that gives no input.
    const qbd::qbd_header copy(hdr, qbd::qbd_header::no_stream);

    EXPECT_NE(&copy._ins, &hdr._ins);
    EXPECT_EQ(copy._ins.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(copy._ins.fail());
    // This must come after the failed read through the copy: it shows that the failure did not
    // reach the original stream.
    EXPECT_TRUE(in.good());

    EXPECT_STREQ(copy.filename_as_opened(), "orig.qbd");
    // The fields are compared one by one, so a field added to qbd_header needs its own line here
    // to be covered.
    EXPECT_EQ(copy.all_sensors, hdr.all_sensors);
    EXPECT_EQ(copy.the8x3_filename, hdr.the8x3_filename);
    EXPECT_EQ(copy.full_filename, hdr.full_filename);
    EXPECT_EQ(copy.filename_extension, hdr.filename_extension);
    EXPECT_EQ(copy.mission_name, hdr.mission_name);
    EXPECT_EQ(copy.fileopen_time, hdr.fileopen_time);
    EXPECT_FALSE(hdr < copy || copy < hdr);
    EXPECT_EQ(copy.total_num_sensors, hdr.total_num_sensors);
    EXPECT_EQ(copy.sensors_per_cycle, hdr.sensors_per_cycle);
    EXPECT_EQ(copy.state_bytes_per_cycle, hdr.state_bytes_per_cycle);
    EXPECT_EQ(copy.sensor_list_crc, hdr.sensor_list_crc);
    EXPECT_EQ(copy.sensor_list_factored, hdr.sensor_list_factored);
    EXPECT_EQ(copy.full_sensor_list, hdr.full_sensor_list);
    ASSERT_EQ(copy.infile_sensor_list.size(), 1u);
    EXPECT_EQ(copy.infile_sensor_list[0].name, "m_depth");
}

}  // namespace
