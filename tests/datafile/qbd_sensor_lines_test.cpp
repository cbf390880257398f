/*
 * Builds header texts in memory, often by damaging one good sample, and checks what the header
 * reader makes of them. The builder supplies the header lines, the sensor lines and a check cycle,
 * and the reader takes them from a string stream in that order. Error cases go through
 * header_error, which turns the outcome into text, with "(no error)" for a header that reads well.
 * Successful reads also look at the next byte in the stream, because the first data cycle starts
 * exactly where the header has to stop.
 */
#include "qbd_error.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"
#include "qbd_sensor_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace qbd = quendle_binary_data;
using qbd_test::header_error;
using qbd_test::qbd_file_builder;
using qbd_test::sample_sensors;
using qbd_test::sensor_names;
using namespace std::string_literals;

namespace {

// m_gone is the sample's one sensor that is not in the input file. It keeps its place in the full
// list, so positions there match the numbers on the sensor lines, but it is left out of the
// in-file list, where m_roll moves from index 2 to index 1.
TEST(QbdSensorLines, FullReadFillsBothListsAndStopsAtTheFirstCycle)
{
    const qbd_file_builder file = sample_sensors();
    std::istringstream in(file.file({{{2, 1.5}, {2, 2.5}}}));
    qbd::qbd_header hdr(in, "f", false);

    // A wrong size ends the test here, because element 1 is accessed further down.
    ASSERT_EQ(hdr.full_sensor_list.size(), 3u);
    EXPECT_EQ(sensor_names(hdr.full_sensor_list),
              (std::vector<std::string>{"m_depth", "m_gone", "m_roll"}));
    EXPECT_EQ(sensor_names(hdr.infile_sensor_list),
              (std::vector<std::string>{"m_depth", "m_roll"}));
    const qbd::qbd_sensor_info& gone = hdr.full_sensor_list[1];
    EXPECT_FALSE(gone.is_in_input_file);
    EXPECT_EQ(gone.units, "nodim");
    EXPECT_EQ(gone.orig_bytes_of_storage, 2);
    EXPECT_TRUE(hdr.infile_sensor_list[1].is_in_input_file);
    EXPECT_EQ(hdr.infile_sensor_list[1].orig_bytes_of_storage, 8);
    EXPECT_EQ(in.get(), 'd');
}

TEST(QbdSensorLines, ReadSensorInfoLine)
{
    qbd::qbd_sensor_info info;
    info.name = "old";
    info.is_in_input_file = true;
    // The first line carries the expected number 3 and the stream number 17, which passes because
    // the all_sensors argument is false. The second is read with that argument true, so 4 has to
    // match in both places.
    std::istringstream in("s: F 3 17 8 sci_water_temp degC\ns: T 4 4 1 next x\n");
    // The result follows the line's flag, F here and T below. The name and flag left in the reused
    // object are overwritten.
    EXPECT_FALSE(info.read_sensor_info_line(in, false, 3));
    EXPECT_FALSE(info.is_in_input_file);
    EXPECT_EQ(info.name, "sci_water_temp");
    EXPECT_EQ(info.units, "degC");
    EXPECT_EQ(info.orig_bytes_of_storage, 8);
    EXPECT_TRUE(info.read_sensor_info_line(in, true, 4));
    EXPECT_EQ(info.name, "next");
}

TEST(QbdSensorLines, SensorLineErrors)
{
    // The message quotes 64 characters of an overlong number and then "...", so the 65537 digits
    // given below do not all end up in the error text.
    const std::string too_long_number =
        "Sensor info line mismatch, exp=a number, got=" + std::string(64, '1') + "...";
    const struct {
        const char* what;
        // Changes a builder that still holds the valid sample. A value can reach beyond its own
        // field: "0\nS:" in the last key ends that line early and puts S: where the reader expects
        // the first s:.
        std::function<void(qbd_file_builder&)> damage;
        const char* error;
    } cases[] = {
        {"first line numbered 1", [](qbd_file_builder& f) { f.sensors[0].number = "1"; },
         "Sensor info line mismatch, exp=0, got=1"},
        {"lines out of order", [](qbd_file_builder& f) { std::swap(f.sensors[1], f.sensors[2]); },
         "Sensor info line mismatch, exp=1, got=2"},
        {"number in file not a number", [](qbd_file_builder& f) { f.sensors[1].number = "one"; },
         "Sensor info line mismatch, exp=a number, got=one"},
        {"number with trailing letters", [](qbd_file_builder& f) { f.sensors[2].number = "2b"; },
         "Sensor info line mismatch, exp=a number, got=2b"},
        {"stream number not a number",
         [](qbd_file_builder& f) { f.sensors[0].stream_number = "-"; },
         "Sensor info line mismatch, exp=a number, got=-"},
        {"number out of range",
         [](qbd_file_builder& f) { f.sensors[0].stream_number = "99999999999"; },
         "Sensor info line mismatch, exp=a number, got=99999999999"},
        {"number longer than the bound",
         [](qbd_file_builder& f) { f.sensors[0].stream_number = std::string(65537, '1'); },
         too_long_number.c_str()},
        {"numbers with leading zeros beyond the bound",
         [](qbd_file_builder& f) {
             // Leading zeros do not count towards the length bound, so these 70001 characters
             // still read as 2, the number expected on this line.
             f.sensors[2].number = std::string(70000, '0') + "2";
             f.sensors[2].stream_number = "-" + std::string(65537, '0') + "1";
         },
         "(no error)"},
        {"wrong key", [](qbd_file_builder& f) { f.keys.back().second = "0\nS:"; },
         "Wrong ascii field, exp=s:, got=S:"},
        {"bad flag", [](qbd_file_builder& f) { f.sensors[1].flag = "Y"; },
         "Wrong value for boolean field, exp=T t 1 F f 0, got=Y"},
        {"all_sensors and a sensor not in file",
         [](qbd_file_builder& f) { f.set("all_sensors:", "T"); },
         "all_sensors, but m_gone not in input file"},
        {"all_sensors and a stream number that differs",
         [](qbd_file_builder& f) {
             f.set("all_sensors:", "1");
             // The flag has to be true as well, or the line would fail as a sensor not in the
             // input file before its stream number 5 is compared with 1.
             f.sensors[1].flag = "1";
             f.sensors[1].stream_number = "5";
         },
         "all_sensors, but numb in file bad, exp=1, got=5"},
        {"no all_sensors: the stream number is not compared",
         [](qbd_file_builder& f) { f.sensors[1].stream_number = "5"; }, "(no error)"},
        {"line cut short at the end of the file",
         [](qbd_file_builder& f) {
             // One sensor line is left while the header announces two, so the reader takes the
             // check cycle for the second line. None of its 16 bytes is white space, so they form
             // a single token, which the message quotes whole.
             f.sensors.resize(1);
             f.set("total_num_sensors:", "2");
         },
         "Wrong ascii field, exp=s:, "
         "got=sa\x12\x34\x42\xf6\xe9\x79\x41\x9d\x6f\x34\x54\x7e\x69\xad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qbd_file_builder file = sample_sensors();
        c.damage(file);
        // The check cycle added here is intact, so an error can come only from the damaged lines,
        // and "(no error)" stands for a header read to its end.
        EXPECT_EQ(header_error(file.header() + file.known_cycle()), c.error);
    }
}

TEST(QbdSensorLines, NoSensorLines)
{
    qbd_file_builder file;
    std::istringstream in(file.file({}));
    qbd::qbd_header hdr(in, "f", false);
    EXPECT_TRUE(hdr.full_sensor_list.empty());
    EXPECT_TRUE(hdr.infile_sensor_list.empty());
    // With no sensors and no data cycles, X comes directly after the check cycle.
    EXPECT_EQ(in.get(), 'X');
}

// The check cycle: which bytes pass, and what each mismatch says.
TEST(QbdCheckCycle, KnownValues)
{
    using qbd_test::be_double;
    using qbd_test::be_float;
    using qbd_test::be_int16;
    // 4660 is 0x1234, stored as the bytes 12 34. In the opposite order they give 0x3412, which is
    // 13330, and the bytes ff 38 give -200, as two of the messages below say.
    const std::string byte_and_int = std::string("a") + be_int16(4660);
    const std::string single = be_float(123.456f);
    const std::string dbl = be_double(123456789.12345);
    const struct {
        const char* what;
        const char* encoding_ver;
        // Bytes missing at the end of the file read as 0xff. A lone 'd' (0x64) followed by seven
        // of them is the double 3.24181e+178. When just the last byte is missing, both numbers
        // print as 1.23457e+08 and still count as different.
        std::string cycle;
        const char* error;
    } cases[] = {
        {"with the double", "2", "s" + byte_and_int + single + dbl, "(no error)"},
        {"encoding 1 has no double", "1", "s" + byte_and_int + single, "(no error)"},
        {"X in place of s", "5", "X" + byte_and_int + single + dbl, "(no error)"},
        {"white space before it", "5", "\n \t\r\v\f s" + byte_and_int + single + dbl, "(no error)"},
        {"wrong tag", "5", "S" + byte_and_int + single + dbl,
         "bad binary cycle tag, exp=s, got=0x53"},
        {"wrong byte", "5", "sb" + be_int16(4660) + single + dbl,
         "Sample Byte does not match, exp=a, got=b"},
        {"little-endian", "5", "sa\x34\x12" + single + dbl,
         "Sample int does not match, exp=4660, got=13330"},
        {"negative int", "5", "sa\xff\x38" + single + dbl,
         "Sample int does not match, exp=4660, got=-200"},
        {"wrong single", "5", "s" + byte_and_int + be_float(1.0f) + dbl,
         "Sample float does not match, exp=123.456, got=1"},
        {"single not a number", "5", "s" + byte_and_int + "\x7f\xc0\x00\x00"s + dbl,
         "Sample float does not match, exp=123.456, got=nan"},
        {"wrong double", "5", "s" + byte_and_int + single + be_double(0.5),
         "Sample double does not match, exp=1.23457e+08, got=0.5"},
        {"double missing", "2", "s" + byte_and_int + single + "d",
         "Sample double does not match, exp=1.23457e+08, got=3.24181e+178"},
        {"file ends before it", "5", "", "Sample Byte does not match, exp=a, got=\xff"},
        {"file ends inside it", "5", "s" + byte_and_int + single + dbl.substr(0, 7),
         "Sample double does not match, exp=1.23457e+08, got=1.23457e+08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qbd_file_builder file = sample_sensors();
        // The version decides whether a double is expected: version 1 ends after the single, while
        // 2 and 5 read eight bytes more.
        file.set("encoding_ver:", c.encoding_ver);
        EXPECT_EQ(header_error(file.header() + c.cycle), c.error);
    }
}

TEST(QbdCheckCycle, FirstDataCycleFollowsAtOnce)
{
    for (const char* encoding_ver : {"1", "2", "5"}) {
        SCOPED_TRACE(encoding_ver);
        qbd_file_builder file = sample_sensors();
        file.set("encoding_ver:", encoding_ver);
        // The check cycle has to fit the version set above. If it carried the double under version
        // 1, the next byte would be 0x41, the first of that double, and not 'd'.
        std::istringstream in(file.header() + file.known_cycle() + "d\x20");
        qbd::qbd_header hdr(in, "f", false);
        EXPECT_EQ(in.get(), 'd');
        EXPECT_EQ(in.get(), 0x20);  // no white space skipped after the check cycle
    }
}

}  // namespace
