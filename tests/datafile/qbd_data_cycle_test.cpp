/*
 * Checks how rows are read from data cycles: a tag byte, state bytes with a two-bit code for each
 * sensor, then the values of the sensors with code 2. Code 1 repeats the last value, and codes 0
 * and 3 leave the slot invalid. The tests build file bytes with qbd_file_builder, let opened_file
 * read the header and check cycle, then call read on one row, which carries values from cycle to
 * cycle. Passing true marks the first cycle, which must bring a new value for every sensor.
 */
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"
#include "qbd_sensor_cycle_state.h"
#include "qbd_sensor_value_collection.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qbd = quendle_binary_data;
using qbd_test::qbd_file_builder;
using qbd_test::sample;
using namespace std::string_literals;

namespace {

// A binary data file read up to its first data cycle, and one row for it.
struct opened_file {
    explicit opened_file(const std::string& bytes) : in(bytes), hdr(in, "test.qbd", false), row(hdr)
    {}

    bool read(bool first = false) { return row.read_bin(hdr, in, first); }

    std::string error_of_read(bool first = false)
    {
        try {
            read(first);
        } catch (const qbd::qbd_error& e) {
            return e.get_err_msg();
        }
        return "(no error)";
    }

    // The order of these members matters: hdr reads its lines and the check cycle from in, and row
    // is sized from hdr, so each must be constructed after the one above.
    std::istringstream in;
    qbd::qbd_header hdr;
    qbd::qbd_sensor_value_collection row;
};

// n sensors s0, s1, ... of the given width.
qbd_file_builder sensors(int n, int bytes = 2)
{
    qbd_file_builder file;
    for (int i = 0; i < n; ++i)
        file.add_sensor("s" + std::to_string(i), "u", bytes);
    return file;
}

// The header and check cycle of file, then the given raw data bytes.
std::string with_data(const qbd_file_builder& file, const std::string& data)
{
    return file.header() + file.known_cycle() + data;
}

TEST(QbdDataCycle, RowFromAHeaderStartsInvalid)
{
    opened_file f(sensors(3).file({}));
    EXPECT_EQ(f.row.sensors_per_cycle, 3);
    ASSERT_EQ(f.row.size(), 3u);
    for (const auto& slot : f.row)
        EXPECT_FALSE(slot.is_valid());
}

TEST(QbdDataCycle, EndOfTheData)
{
    // The end mark, plain end of input and an end mark with a further tag behind it all end the
    // data without an error, even where a first cycle is due.
    for (const char* data : {"X", "", "Xd"}) {
        SCOPED_TRACE(data);
        opened_file f(with_data(sensors(1), data));
        EXPECT_FALSE(f.read(true));
        EXPECT_FALSE(f.row[0].is_valid());
    }
}

TEST(QbdDataCycle, LastCycleEndingAtTheLastByteIsUsed)
{
    opened_file f(sensors(1).file({{{2, 5}}}, false));
    EXPECT_TRUE(f.read(true));
    EXPECT_EQ(f.row[0].get_int(), 5);
    EXPECT_FALSE(f.read());
}

TEST(QbdDataCycle, StateBytesDecideWhichValuesFollow)
{
    const qbd_file_builder file = sensors(5);
    const std::string first = file.cycle({{2, 10}, {2, 20}, {2, 30}, {2, 40}, {2, 50}});
    // 0x9a is 10 01 10 10 in binary and the second byte starts with 01. Values thus follow for s0,
    // s2 and s3, while s1 and s4 keep 20 and 50 from the first cycle.
    const std::string values =
        qbd_test::be_int16(1) + qbd_test::be_int16(3) + qbd_test::be_int16(4);
    // Codes 2, 1, 2, 2 and 1; the low six bits of the second byte do not count.
    for (const std::string& second_byte : {"\x40"s, "\x7f"s}) {
        SCOPED_TRACE(static_cast<int>(second_byte[0]));
        opened_file f(with_data(file, first + "d\x9a" + second_byte + values + "X"));
        ASSERT_TRUE(f.read(true));
        ASSERT_TRUE(f.read());
        const int expected[] = {1, 20, 3, 4, 50};
        for (int k = 0; k < 5; ++k) {
            EXPECT_TRUE(f.row[k].is_valid()) << k;
            EXPECT_EQ(f.row[k].get_int(), expected[k]) << k;
        }
        EXPECT_FALSE(f.read());
    }
}

TEST(QbdDataCycle, StateBytesBeyondTheSensorsAreConsumed)
{
    qbd_file_builder three = sensors(3);
    // Three sensors fit in one state byte, 0xa8 being 10 10 10 00. The extra 0xff must still be
    // taken, or it would become the high byte of the first value.
    three.set("state_bytes_per_cycle:", "2");
    opened_file f(with_data(three, "d\xa8\xff" + qbd_test::be_int16(1) + qbd_test::be_int16(2) +
                                       qbd_test::be_int16(3) + "d\x00\x00X"s));
    EXPECT_TRUE(f.read(true));
    EXPECT_EQ(f.row[2].get_int(), 3);
    EXPECT_TRUE(f.read());
    EXPECT_FALSE(f.row[0].is_valid());
    EXPECT_FALSE(f.read());

    opened_file one(with_data(sensors(1), "d\x80" + qbd_test::be_int16(9) + "X"));
    EXPECT_TRUE(one.read(true));
    EXPECT_EQ(one.row[0].get_int(), 9);
}

TEST(QbdDataCycle, SensorsWithoutACodeAreNotUpdated)
{
    qbd_file_builder five = sensors(5);
    // One state byte has room for four codes, so the builder drops the fifth code but still writes
    // its value. The reader then treats s4 as not updated, which the first-cycle rule refuses.
    five.set("state_bytes_per_cycle:", "1");
    opened_file f(with_data(five, five.cycle({{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}) + "X"));
    EXPECT_EQ(f.error_of_read(true), "sensor s4: not in input file (initial line missing?)");
    EXPECT_EQ(f.row[3].get_int(), 4);  // the values before it were read
}

TEST(QbdDataCycle, CodesAcrossCycles)
{
    // Code 1 brings back the last value read, also after codes 0 and 3.
    const qbd_file_builder file = sensors(2);
    // A slot marked invalid keeps its stored number, which is why get_int is compared even there.
    // s1 is invalid in cycle 2, takes 9 in cycle 3 and gets that same 9 back in cycle 4 without
    // any value bytes.
    opened_file f(file.file({{{2, 7}, {2, 8}},
                             {{0, 0}, {3, 0}},
                             {{1, 0}, {2, 9}},
                             {{3, 0}, {1, 0}},
                             {{1, 0}, {0, 0}}}));
    const struct {
        bool valid[2];
        int value[2];
        // clang-format off
    } expected[] = {
        {{true, true}, {7, 8}},   {{false, false}, {7, 8}}, {{true, true}, {7, 9}},
        {{false, true}, {7, 9}},  {{true, false}, {7, 9}},
    };
    // clang-format on
    bool first = true;
    for (const auto& e : expected) {
        ASSERT_TRUE(f.read(first));
        first = false;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(f.row[k].is_valid(), e.valid[k]) << k;
            EXPECT_EQ(f.row[k].get_int(), e.value[k]) << k;
        }
    }
    EXPECT_FALSE(f.read());
}

TEST(QbdDataCycle, FirstCycleRule)
{
    // Code 1 is refused as well, since a first cycle has no earlier value to repeat. Sensors are
    // handled in order, so s0 is already filled when s1 throws.
    for (int code : {0, 1, 3}) {
        SCOPED_TRACE(code);
        const qbd_file_builder file = sensors(3);
        opened_file f(file.file({{{2, 1}, {code, 2}, {2, 3}}}));
        EXPECT_EQ(f.error_of_read(true), "sensor s1: not in input file (initial line missing?)");
        EXPECT_EQ(f.row[0].get_int(), 1);
    }
    const qbd_file_builder file = sensors(4);
    opened_file f(with_data(file, "d\xff"));
    EXPECT_EQ(f.error_of_read(true), "sensor s0: not in input file (initial line missing?)");
}

TEST(QbdDataCycle, StateByteFFUpdatesNothing)
{
    const qbd_file_builder file = sensors(4);
    // Four codes of 3 take no value bytes, so the end mark follows directly. The numbers of the
    // first cycle stay stored behind the invalid slots.
    opened_file f(with_data(file, file.cycle({{2, 1}, {2, 2}, {2, 3}, {2, 4}}) + "d\xffX"));
    ASSERT_TRUE(f.read(true));
    ASSERT_TRUE(f.read());
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(f.row[k].is_valid()) << k;
        EXPECT_EQ(f.row[k].get_int(), k + 1) << k;
    }
}

TEST(QbdDataCycle, ValueWidths)
{
    qbd_file_builder file;
    file.add_sensor("b", "u", 1)
        .add_sensor("i", "u", 2)
        .add_sensor("f", "u", 4)
        .add_sensor("d", "u", 8);
    // 0xaa is code 2 four times. The values then follow without padding: one byte, two, four and
    // eight.
    opened_file f(with_data(file, "d\xaa\x9c\xff\x38\x3f\x80\x00\x00"s +
                                      qbd_test::be_double(123456789.12345) + "X"));
    ASSERT_TRUE(f.read(true));
    EXPECT_TRUE(f.row[0].is_int());
    EXPECT_EQ(f.row[0].get_int(), -100);
    EXPECT_EQ(f.row[1].get_int(), -200);
    EXPECT_TRUE(f.row[2].is_float());
    EXPECT_EQ(f.row[2].get_float(), 1.0f);
    EXPECT_TRUE(f.row[3].is_double());
    EXPECT_EQ(f.row[3].get_double(), 123456789.12345);
}

TEST(QbdDataCycle, UnknownWidthFailsOnlyWhenAValueFollows)
{
    qbd_file_builder file;
    file.add_sensor("ok", "u", 1).add_sensor("odd", "u", 3);
    // The builder writes three zero bytes for width 3, but only in the last cycle, where the code
    // is 2. The reads leave first at false because code 0 would otherwise break the first-cycle
    // rule.
    opened_file f(file.file({{{2, 1}, {0, 0}}, {{2, 2}, {1, 0}}, {{2, 3}, {2, 0}}}));
    EXPECT_TRUE(f.read());
    EXPECT_TRUE(f.read());
    EXPECT_EQ(f.error_of_read(), "Sensor: odd, unknown bytes of storage=3");
    EXPECT_EQ(f.row[0].get_int(), 3);
}

TEST(QbdDataCycle, CycleCutShort)
{
    const qbd_file_builder file = sensors(2, 4);
    // Ten bytes: tag, one state byte and two floats. The first seven hold the first float and one
    // byte of the second.
    const std::string whole = file.cycle({{2, 1.5}, {2, 2.5}});
    // Cut inside the values: no row, and the value cut short is invalid.
    opened_file values(with_data(file, whole + whole.substr(0, 7)));
    EXPECT_TRUE(values.read(true));
    EXPECT_FALSE(values.read());
    EXPECT_FALSE(values.row[1].is_valid());
    EXPECT_EQ(values.row[0].get_float(), 1.5f);

    // Cut inside the state bytes.
    qbd_file_builder five = sensors(5);
    // Five sensors need two state bytes. 0xaa gives s0 to s3 code 2, and the missing byte gives s4
    // code 3, so the first-cycle rule fails here, while a later cycle just ends with false.
    opened_file state(with_data(five, "d\xaa"));
    EXPECT_EQ(state.error_of_read(true), "sensor s4: not in input file (initial line missing?)");
    opened_file later(with_data(five, "d\xaa"));
    EXPECT_FALSE(later.read(false));
}

TEST(QbdDataCycle, NoSensorsPerCycle)
{
    qbd_file_builder file;
    file.set("state_bytes_per_cycle:", "2");
    // Two state bytes are taken per cycle even without sensors, and the third cycle lacks one. The
    // literal is split because d is a hex digit and would join the escape before it.
    opened_file f(with_data(file, "d\x12\x34"
                                  "d\x56\x78"
                                  "d\x9a"));
    EXPECT_EQ(f.row.size(), 0u);
    EXPECT_TRUE(f.read(true));
    EXPECT_TRUE(f.read());
    EXPECT_FALSE(f.read());
}

TEST(QbdDataCycle, BadTag)
{
    opened_file f(with_data(sensors(1), "A"));
    EXPECT_EQ(f.error_of_read(true), "bad binary cycle tag, exp=d, got=0x41");
}

TEST(QbdDataCycle, SensorsPerCycleBeyondTheSensorLinesIsRefused)
{
    for (const char* count : {"3", "-1"}) {
        SCOPED_TRACE(count);
        qbd_file_builder file = sensors(2);
        file.set("sensors_per_cycle:", count);
        // Both counts get through the construction of header and row; read_bin refuses them before
        // it moves the stream.
        opened_file f(file.file({{{2, 1}, {2, 2}, {2, 3}}}));
        const std::streampos before = f.in.tellg();
        EXPECT_EQ(f.error_of_read(true),
                  "sensors_per_cycle does not fit the in-file sensor list, exp=0 to 2, got="s +
                      count);
        EXPECT_EQ(f.in.tellg(), before);  // no cycle was read
    }
}

TEST(QbdDataCycle, RowFromAnotherHeaderIsRefused)
{
    opened_file two(sensors(2).file({{{2, 1}, {2, 2}}}));
    opened_file three(sensors(3).file({}));
    EXPECT_THROW(three.row.read_bin(two.hdr, two.in, true), qbd::qbd_error);
}

// Only the separator of the ASCII header is used when writing a row.
std::string written(const qbd::qbd_sensor_value_collection& row)
{
    // sensors_per_cycle is 0 here, yet rows of four are written in full, so the count comes from
    // the row itself.
    std::istringstream text(
        "qbd_label: QBD_ASC(quendle_binary_data_ascii)file encoding_ver: 2 num_ascii_tags: 12 "
        "all_sensors: 0 filename: f the8x3_filename: f filename_extension: qbd "
        "filename_label: l mission_name: m fileopen_time: t sensors_per_cycle: 0 "
        "num_label_lines: 3\n");
    const qbd::qbd_asc_header ahdr(text);
    std::ostringstream out;
    row.write_asc(ahdr, out);
    return out.str();
}

TEST(QbdDataCycle, RowsAreWrittenAsText)
{
    qbd_file_builder file;
    file.add_sensor("f", "u", 4)
        .add_sensor("i", "u", 2)
        .add_sensor("d", "u", 8)
        .add_sensor("b", "u", 1);
    opened_file f(file.file(
        {{{2, 1.0}, {2, -200}, {2, 1234567890.123456}, {2, 7}}, {{1, 0}, {0, 0}, {3, 0}, {1, 0}}}));
    ASSERT_TRUE(f.read(true));
    // The double is written with 15 significant digits, and the separator follows the last value
    // too.
    EXPECT_EQ(written(f.row), "1 -200 1234567890.12346 7 \n");
    ASSERT_TRUE(f.read());
    EXPECT_EQ(written(f.row), "1 NaN NaN 7 \n");
}

TEST(QbdDataCycle, CodeOneBeforeAnyValue)
{
    opened_file f(sensors(1).file({{{1, 0}}}));
    // Passing false skips the first-cycle rule, so code 1 makes the slot valid although it holds
    // no typed value. write_asc has no form for that and throws.
    ASSERT_TRUE(f.read(false));
    EXPECT_TRUE(f.row[0].is_valid());
    EXPECT_FALSE(f.row[0].is_int() || f.row[0].is_float() || f.row[0].is_double());
    try {
        written(f.row);
        ADD_FAILURE() << "no error";
    } catch (const qbd::qbd_error& e) {
        EXPECT_EQ(e.get_err_msg(), "qbd_sensor_value_collection::write_asc() software error");
    }
}

TEST(QbdSensorCycleState, DecodesTheCodes)
{
    qbd_file_builder file = sensors(6);
    // One state byte covers four sensors; the last two have no code and count as not updated.
    file.set("state_bytes_per_cycle:", "1");
    std::istringstream in(file.file({}));
    const qbd::qbd_header hdr(in, "f", false);

    std::istringstream state_bytes("\x9a\x40");
    qbd::qbd_sensor_cycle_state state(hdr);
    EXPECT_EQ(&(state_bytes >> state), &state_bytes);
    const bool new_value[] = {true, false, true, true, false, false};
    const bool same_value[] = {false, true, false, false, false, false};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(state.in_data_stream(k), new_value[k]) << k;
        EXPECT_EQ(state.updated_with_same_value(k), same_value[k]) << k;
        EXPECT_EQ(state.not_updated(k), !new_value[k] && !same_value[k]) << k;
    }
    EXPECT_EQ(state_bytes.get(), 0x40);  // only one state byte per cycle

    std::istringstream empty("");
    empty >> state;  // a missing byte: codes 3, nothing left over from before
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(state.not_updated(k)) << k;
}

}  // namespace
