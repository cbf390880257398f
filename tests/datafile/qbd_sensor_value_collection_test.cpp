/*
 * Checks how rows of sensor values are read from text, looked up, filtered and written back. The
 * columns helper parses a small header made in memory, and that header sizes the rows and is
 * passed to the writer. Many tests read tokens into a row and compare the text written from it,
 * where an invalid slot shows as NaN. A row is reused from one read to the next, so several tests
 * check what a slot keeps from the read before. Other tests watch the stream itself: its state
 * after a failure, the text left unread, and the points at which output is flushed.
 */
#include "../common/failing_stream_buffers.h"
#include "datafile_test_helpers.h"
#include "qbd_asc_header.h"
#include "qbd_row_writer.h"
#include "qbd_sensor_value.h"
#include "qbd_sensor_value_collection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

// read_asc_double returns this for a token that gives no valid value. The valid token "inf"
// returns the same number, so the result alone does not tell the two apart and is_valid() has to
// be asked.
const double inf = std::numeric_limits<double>::infinity();

// A header with the given column names, and rows sized from it.
class columns {
public:
    // The header is parsed during construction, so _header_in has to be ready first. Members are
    // initialized in the order of their declaration, which is why _header_in is declared above
    // hdr.
    explicit columns(const std::vector<std::string>& names)
        : _header_in(header_for(names)),
          hdr(_header_in)
    {}
    const std::vector<qbd_sensor_info>& list() const { return hdr.sensor_list; }
    qbd_sensor_value_collection row() const { return qbd_sensor_value_collection(hdr); }

    // Returns one row as text, with a space after each value, the last one included, and then a
    // line break: two slots holding 1 and nothing valid give "1 NaN \n".
    std::string written(const qbd_sensor_value_collection& row) const
    {
        std::ostringstream out;
        row.write_asc(hdr, out);
        return out.str();
    }

private:
    // Static because it runs while the first member is still being initialized, so it must not
    // depend on the object.
    static std::string header_for(const std::vector<std::string>& names)
    {
        std::string labels;
        for (const std::string& name : names)
            labels += name + " ";
        std::string units, widths;
        // The units and widths lines need one entry per name to agree with sensors_per_cycle. For
        // the names a and b the three label lines are "a b ", "u u " and "8 8 ".
        for (std::size_t i = 0; i < names.size(); ++i) {
            units += "u ";
            widths += "8 ";
        }
        return "qbd_label: QBD_ASC(quendle_binary_data_ascii)file encoding_ver: 2 "
               "num_ascii_tags: 12 all_sensors: 1 filename: f the8x3_filename: f "
               "filename_extension: qbh filename_label: f mission_name: m fileopen_time: t "
               "sensors_per_cycle: " +
               std::to_string(names.size()) + " num_label_lines: 3\n" + labels + "\n" + units +
               "\n" + widths + "\n";
    }

    std::istringstream _header_in;

public:
    qbd_asc_header hdr;
};

// Rows read from in until read_asc returns false, as the programs loop.
std::vector<std::string> rows_read(const columns& cols, std::istream& in)
{
    // A row cut short by the end of the input is not in the result, because read_asc returns false
    // for it.
    std::vector<std::string> rows;
    qbd_sensor_value_collection row = cols.row();
    while (row.read_asc(in))
        rows.push_back(cols.written(row));
    return rows;
}

// The binary readers, which store ints and floats, live elsewhere; here a
// double whose low 32 bits hold the wanted int or float is stored and then
// retyped (the union's members share their first bytes on this little-endian
// host).
qbd_sensor_value retyped(std::uint32_t low_bits, qbd_sensor_value_type type)
{
    // The upper half makes the carrier a normal number from 1 up to just below 2, whatever the low
    // bits are, so it survives as ordinary decimal text. For 42 it is 1 + 42 * 2^-52, printed as
    // 1.0000000000000093.
    const std::uint64_t bits = 0x3ff0000000000000ull | low_bits;
    double carrier;
    std::memcpy(&carrier, &bits, sizeof carrier);
    char text[40];
    // 17 significant digits are enough for a double to come back bit for bit. With fewer, the low
    // bits that hold the wanted value could change.
    std::snprintf(text, sizeof text, "%.17g", carrier);
    qbd_sensor_value value;
    value.read_asc_double(std::string(text));
    // Passing a type changes how the stored bits are interpreted and leaves the bits alone, which
    // is what makes the low half readable as an int or a float.
    value.validate(type);
    return value;
}

qbd_sensor_value float_value(float f)
{
    // The float's bit pattern is copied, not its value converted, since retyped() places these
    // bits unchanged in the low half.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return retyped(bits, isa_float);
}

}  // namespace

// The exact spelling NaN marks a missing value, while nan, NAN and -NaN are valid numbers that
// happen to be not-a-number. White space around a number is accepted, but anything else left over,
// as in 12abc or 1,5, makes the whole token invalid.
TEST(QbdSensorValue, Tokens)
{
    struct Case {
        const char* token;
        bool valid;
        double value;  // not-a-number where a nan is expected
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"1", true, 1},      {"2.5e3", true, 2500}, {"-0.125", true, -0.125},
        {" 7 ", true, 7},    {"nan", true, nan},    {"NAN", true, nan},
        {"-NaN", true, nan}, {"inf", true, inf},    {"-Inf", true, -inf},
        {"NaN", false, inf}, {"abc", false, inf},   {"12abc", false, inf},
        {"1,5", false, inf}, {"1 2", false, inf},   {"", false, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        qbd_sensor_value value;
        const double got = value.read_asc_double(std::string(c.token));
        EXPECT_EQ(value.is_valid(), c.valid);
        // Not-a-number compares unequal to itself, so EXPECT_EQ could not check these cases.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got));
            EXPECT_TRUE(value.is_double());
        } else {
            EXPECT_EQ(got, c.value);
        }
    }
}

// A new value has no type, and each getter throws unless the type is its own. Validity is separate
// from type and number, so the getters still answer for an invalid value that has a type.
TEST(QbdSensorValue, InvalidValuesKeepTypeAndNumber)
{
    qbd_sensor_value value;
    EXPECT_FALSE(value.is_valid());
    EXPECT_FALSE(value.is_int() || value.is_float() || value.is_double());
    EXPECT_EQ(error_of([&] { value.get_int(); }),
              "qbd_sensor_value::get_int() Value is NOT integer");
    EXPECT_EQ(error_of([&] { value.get_float(); }),
              "qbd_sensor_value::get_float() Value is NOT float");
    EXPECT_EQ(error_of([&] { value.get_double(); }),
              "qbd_sensor_value::get_double() Value is NOT double");

    value.read_asc_double(std::string("5"));
    // NaN clears the validity and leaves the 5 in place, although the call itself returns
    // infinity. Text that is not a number, as below, replaces the stored number with infinity.
    value.read_asc_double(std::string("NaN"));
    EXPECT_FALSE(value.is_valid());
    EXPECT_TRUE(value.is_double());
    EXPECT_EQ(value.get_double(), 5);

    value.read_asc_double(std::string("12abc"));
    EXPECT_FALSE(value.is_valid());
    EXPECT_EQ(value.get_double(), inf);

    // Without an argument validate() keeps the type the value already has. reset() likewise takes
    // away only the validity.
    value.validate();
    EXPECT_TRUE(value.is_valid());
    value.reset();
    EXPECT_FALSE(value.is_valid());
    EXPECT_TRUE(value.is_double());
}

TEST(QbdSensorValue, StreamFormReadsOneTokenAtATime)
{
    std::istringstream in("  1.5\n\tNaN x");
    qbd_sensor_value value;
    EXPECT_EQ(value.read_asc_double(in), 1.5);
    EXPECT_EQ(value.read_asc_double(in), inf);
    EXPECT_EQ(value.read_asc_double(in), inf);
    // The type was set by 1.5, and the invalid tokens after it did not remove it.
    EXPECT_TRUE(value.is_double());
    EXPECT_EQ(value.read_asc_double(in), inf);  // nothing left: an empty token
    EXPECT_FALSE(value.is_valid());
}

TEST(QbdSensorValueCollection, RowFromStreamAndFromString)
{
    const columns cols({"a", "b", "c", "d"});
    std::istringstream in("1 NaN 2.5e3 abc\n");
    qbd_sensor_value_collection row = cols.row();
    ASSERT_TRUE(row.read_asc(in));
    EXPECT_EQ(cols.written(row), "1 NaN 2500 NaN \n");
    EXPECT_TRUE(row.is_valid(cols.list(), "a"));
    EXPECT_FALSE(row.is_valid(cols.list(), "b"));
    // Just the line break is left, so no row can be read. The slots are invalidated all the same,
    // so values of the last good row do not pass for new ones.
    EXPECT_FALSE(row.read_asc(in));
    for (const qbd_sensor_value& value : row)
        EXPECT_FALSE(value.is_valid());

    std::string line = "1 NaN 2.5e3 abc\n";
    qbd_sensor_value_collection from_text = cols.row();
    // The two forms of read_asc return different things: the stream form says whether a row was
    // read, the string form whether any slot is invalid. True here is due to NaN and abc.
    EXPECT_TRUE(from_text.read_asc(line));
    EXPECT_EQ(cols.written(from_text), "1 NaN 2500 NaN \n");
    EXPECT_EQ(line, "\n");
}

TEST(QbdSensorValueCollection, StringReaderConsumesWhatItReads)
{
    struct Case {
        std::string text;
        bool any_invalid;
        const char* row;
        // What must remain of the text after the call. Reading stops right behind the last token,
        // so "NaN 6\n" leaves its line break, while "3\n" is used up because the search for a
        // second token skips it.
        const char* rest;
    };
    const Case cases[] = {
        {"3 4", false, "3 4 \n", ""},        {"3\n", true, "3 NaN \n", ""},
        {"", true, "NaN NaN \n", ""},        {"  5\t6 7\n", false, "5 6 \n", " 7\n"},
        {"NaN 6\n", true, "NaN 6 \n", "\n"}, {"nan -inf\r\n", false, "nan -inf \n", "\r\n"},
    };
    const columns cols({"a", "b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        qbd_sensor_value_collection row = cols.row();
        EXPECT_EQ(row.read_asc(text), c.any_invalid);
        EXPECT_EQ(cols.written(row), c.row);
        EXPECT_EQ(text, c.rest);
    }
}

// A row is as many tokens as there are columns, and a line break is white space like any other.
// With three columns, the second input gives 1 2 3 and 4 5 6 although its lines are split quite
// differently.
TEST(QbdSensorValueCollection, LineBreaksDoNotDelimitRows)
{
    const columns cols({"a", "b", "c"});
    std::istringstream one_per_line("1 2 3\n4 5 6\n");
    std::istringstream scattered("1\n2\n\n3 4 5\t6\n");
    const std::vector<std::string> expected = {"1 2 3 \n", "4 5 6 \n"};
    EXPECT_EQ(rows_read(cols, one_per_line), expected);
    EXPECT_EQ(rows_read(cols, scattered), expected);
}

TEST(QbdSensorValueCollection, RowDuringWhichInputEndsIsNotRead)
{
    const columns cols({"a", "b"});
    // The 7 touches the end of the input, so the reader meets the end while still looking for the
    // end of that token, and the row does not count although both values are there. The line break
    // in the next input stops the token in time.
    std::istringstream unterminated("1 2\n5 7");
    EXPECT_EQ(rows_read(cols, unterminated), std::vector<std::string>{"1 2 \n"});
    std::istringstream terminated("1 2\n5 7\n");
    EXPECT_EQ(rows_read(cols, terminated), (std::vector<std::string>{"1 2 \n", "5 7 \n"}));
    std::istringstream short_last_row("1 2\n5\n");
    EXPECT_EQ(rows_read(cols, short_last_row), std::vector<std::string>{"1 2 \n"});
}

TEST(QbdSensorValueCollection, FailedStreamDeliversNoRows)
{
    const columns cols({"a", "b"});
    std::istringstream in("1 2\n");
    // The text is still in the buffer, but a stream that has already failed must not deliver it.
    // Repeated calls neither clear the state nor leave an old value valid.
    in.setstate(std::ios::failbit);
    qbd_sensor_value_collection row = cols.row();
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(row.read_asc(in));
        EXPECT_EQ(cols.written(row), "NaN NaN \n");
    }
}

// A read that fails throws from a file stream's buffer; the row reader,
// which works on the buffer itself, must leave that as the stream's bad
// state, as extraction does, and never take it for the end of the input.
TEST(QbdSensorValueCollection, ReadErrorMarksTheStreamBadAndEndsTheRows)
{
    const columns cols({"a", "b"});
    // The failed read comes after whole rows, after a row's last token
    // (which might go on), and inside a row.
    const struct {
        const char* text;
        const char* rows;
    } cases[] = {
        {"1 2\n3 4\n", "1 2 \n3 4 \n"},
        {"1 2\n3 4", "1 2 \n"},
        {"1 2\n3 4\n5", "1 2 \n3 4 \n"},
        {"1 2\n3 4\n5 ", "1 2 \n3 4 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        read_error_buf failing(c.text);
        std::istream in(&failing);
        qbd_sensor_value_collection row = cols.row();
        std::string rows;
        while (row.read_asc(in))
            rows += cols.written(row);
        EXPECT_EQ(rows, c.rows);
        // The loop ends in the same way for an error and for the end of the input, so the stream's
        // state is the one thing that tells a caller whether the rows are complete.
        EXPECT_TRUE(in.bad());
        EXPECT_FALSE(in.eof());
    }
}

// Doubles are written with 15 significant digits and without trailing zeros. 123456789012345 just
// fits, while 1e15 would need 16 digits and takes the exponent form. The sign of -0 is kept, that
// of a nan is not. A valid nan is written in lower case, which keeps it apart from the NaN of an
// invalid slot.
TEST(QbdSensorValueCollection, DoubleFormats)
{
    struct Case {
        const char* token;
        const char* written;
    };
    const Case cases[] = {
        {"1234567890.123456", "1234567890.12346"},
        {"1234567.0", "1234567"},
        {"0.00001", "1e-05"},
        {"0.0001", "0.0001"},
        {"1e15", "1e+15"},
        {"123456789012345", "123456789012345"},
        {"-2.50", "-2.5"},
        {"0", "0"},
        {"-0", "-0"},
        {"4.9406564584124654e-324", "4.94065645841247e-324"},
        {"1.7976931348623157e308", "1.79769313486232e+308"},
        {"inf", "inf"},
        {"-inf", "-inf"},
        {"nan", "nan"},
        {"-nan", "nan"},
        {"-NaN", "nan"},
    };
    const columns cols({"a"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // The string reader removes what it reads from its argument, so it needs a string it may
        // change.
        std::string text = c.token;
        qbd_sensor_value_collection row = cols.row();
        row.read_asc(text);
        EXPECT_EQ(cols.written(row), std::string(c.written) + " \n");
    }
}

TEST(QbdSensorValueCollection, IntAndFloatFormatsAndLookups)
{
    const columns cols({"i", "f", "g"});
    qbd_sensor_value_collection row = cols.row();
    row[0] = retyped(42, isa_int);
    row[1] = float_value(0.1f);
    row[2] = float_value(1234567890.5f);
    ASSERT_EQ(row[0].get_int(), 42);
    EXPECT_EQ(cols.written(row), "42 0.1 1.23457e+09 \n");
    EXPECT_EQ(row.lookup_as_double(cols.list(), "i"), 42.0);
    // The float nearest to 0.1 is not the double nearest to 0.1, so the expected value has to go
    // through float as well.
    EXPECT_EQ(row.lookup_as_double(cols.list(), "f"), static_cast<double>(0.1f));

    // Floats follow the stream's precision; doubles always get 15 digits and
    // leave the stream's precision as it was.
    std::string text = "3.14159265358979";
    qbd_sensor_value_collection pi = columns({"x", "y"}).row();
    pi[0].read_asc_double(text);
    pi[1] = float_value(3.14159265f);
    std::ostringstream out;
    out.precision(3);
    // The header has three columns and the row two slots, and two values come out: the number
    // written follows the row, not the header.
    pi.write_asc(cols.hdr, out);
    EXPECT_EQ(out.str(), "3.14159265358979 3.14 \n");
    EXPECT_EQ(out.precision(), 3);
}

// Numbers are formatted without the stream only where that gives the same
// text: a stream set to another notation, sign or padding formats them itself.
TEST(QbdSensorValueCollection, WriterKeepsTheStreamsNumberSettings)
{
    const columns cols({"x", "y"});
    qbd_sensor_value_collection row = cols.row();
    row[0].read_asc_double(std::string("2.5"));
    row[1] = float_value(0.25f);
    std::ostringstream out;
    // In fixed notation the precision counts digits after the point. The double therefore gets 15
    // of them and the float the 3 set here, both with the plus sign.
    out << std::fixed << std::showpos << std::setprecision(3);
    row.write_asc(cols.hdr, out);
    EXPECT_EQ(out.str(), "+2.500000000000000 +0.250 \n");
}

TEST(QbdSensorValueCollection, WriterFlushesAtRowEndOnly)
{
    const columns cols({"a", "b"});
    std::istringstream in("1 2\n3 4\n");
    qbd_sensor_value_collection row = cols.row();
    flush_recording_stream out;
    while (row.read_asc(in))
        row.write_asc(cols.hdr, out);
    EXPECT_EQ(out.text(), "1 2 \n3 4 \n");
    EXPECT_TRUE(out.flushed_at_every_line_end());
}

// One writer made for all the rows of an output writes what a writer made
// for each row writes, missing values, kept texts and numbers alike; with
// its rows held it ends them without a flush.
TEST(QbdSensorValueCollection, WriterMadeOnceWritesEveryRowAsWriterPerRow)
{
    const columns cols({"a", "b", "c"});
    const std::string rows = "1 NaN 2.50\n0.1 1e-400 x\nNaN NaN NaN\n-0 1e300 7\n";
    std::istringstream per_row_in(rows);
    std::istringstream once_in(rows);
    qbd_sensor_value_collection row = cols.row();
    std::ostringstream per_row_out;
    while (row.read_asc(per_row_in))
        row.write_asc(cols.hdr, per_row_out);

    for (const qbd_row_writer::row_end ending :
         {qbd_row_writer::row_end::flushed, qbd_row_writer::row_end::held}) {
        // The previous pass left the stream in a failed state, and seekg does nothing on such a
        // stream, so the state has to be cleared before rewinding.
        once_in.clear();
        once_in.seekg(0);
        flush_recording_stream once_out;
        qbd_row_writer writer(cols.hdr, once_out, ending);
        while (row.read_asc(once_in))
            row.write_asc(writer);
        EXPECT_EQ(once_out.text(), per_row_out.str());
        if (ending == qbd_row_writer::row_end::flushed)
            EXPECT_TRUE(once_out.flushed_at_every_line_end());
        else
            EXPECT_EQ(once_out.flush_points(), "");
    }
}

// Hands its text out in the pieces given, as a pipe delivers what was
// written to it so far.
class pieces_buf : public std::streambuf {
public:
    explicit pieces_buf(std::vector<std::string> pieces) : _pieces(std::move(pieces)) {}

protected:
    // The stream buffer calls this once the current piece is used up, so each call stands for one
    // wait for more input.
    int_type underflow() override
    {
        if (_next == _pieces.size())
            return traits_type::eof();
        // The get area points into the stored string, which stays in the vector unchanged while it
        // is being read. A piece must hold at least one character, because its first one is the
        // return value.
        std::string& piece = _pieces[_next++];
        setg(&piece[0], &piece[0], &piece[0] + piece.size());
        return traits_type::to_int_type(piece[0]);
    }

private:
    std::vector<std::string> _pieces;
    std::size_t _next = 0;
};

// What was written goes out right before the reader waits for more input,
// and never between rows that are already in memory.
TEST(QbdSensorValueCollection, ReaderFlushesTheTiedStreamOnlyBeforeItAsksForMore)
{
    const columns cols({"a", "b"});
    // The third row is split between the pieces: its 5 ends the first one and its 6 starts the
    // second.
    pieces_buf pieces({"1 2\n3 4\n5 ", "6\n7 8\n"});
    std::istream in(&pieces);
    flush_recording_stream out;
    in.tie(&out);
    qbd_sensor_value_collection row = cols.row();
    while (row.read_asc(in))
        out << "row\n";
    EXPECT_EQ(out.text(), "row\nrow\nrow\nrow\n");
    // The numbers are the lengths of the output at each flush, with 4 characters per "row\n".
    // Nothing is written when the first piece is fetched, two rows (8) are out when the third runs
    // dry, and four (16) are out when the reader asks again and meets the end.
    EXPECT_EQ(out.flush_points(), "0 8 16 ");
}

TEST(QbdSensorValueCollection, ValidSlotWithoutTypeIsASoftwareError)
{
    const columns cols({"a", "b"});
    qbd_sensor_value_collection row = cols.row();
    row[0].read_asc_double(std::string("1"));
    // This slot never got a type, so validate() leaves it valid with nothing that says how to
    // print it. The writer throws when it reaches the slot, and by then the value before it is
    // already in the output.
    row.lookup(cols.list(), "b").validate();
    std::ostringstream out;
    EXPECT_EQ(error_of([&] { row.write_asc(cols.hdr, out); }),
              "qbd_sensor_value_collection::write_asc() software error");
    EXPECT_EQ(out.str(), "1 ");
}

// A caller has to ask is_valid() first, because the lookup returns whatever number the slot holds.
// After NaN that is still the 5 of the row before, and after 12abc it is infinity.
TEST(QbdSensorValueCollection, LookupAsDoubleIgnoresValidity)
{
    const columns cols({"t", "d"});
    std::istringstream in("5 7\nNaN 8\n12abc 9\n");
    qbd_sensor_value_collection row = cols.row();
    row.read_asc(in);
    row.read_asc(in);
    EXPECT_EQ(cols.written(row), "NaN 8 \n");
    EXPECT_FALSE(row.is_valid(cols.list(), "t"));
    EXPECT_EQ(row.lookup_as_double(cols.list(), "t"), 5);
    row.read_asc(in);
    EXPECT_EQ(row.lookup_as_double(cols.list(), "t"), inf);
    EXPECT_FALSE(row.is_valid(cols.list(), "t"));
}

TEST(QbdSensorValueCollection, LookupErrors)
{
    // In a new row neither token gives the slot a type, so lookup_as_double has nothing to convert
    // and throws. is_valid needs no type and simply returns false. Names have to match exactly, in
    // case and in trailing blanks, and each error text starts with the name of the function that
    // was called.
    const char* const first_tokens[] = {"NaN 1\n", "x 1\n"};
    for (const char* tokens : first_tokens) {
        SCOPED_TRACE(tokens);
        const columns cols({"t", "d"});
        std::string text = tokens;
        qbd_sensor_value_collection row = cols.row();
        row.read_asc(text);
        EXPECT_EQ(error_of([&] { row.lookup_as_double(cols.list(), "t"); }),
                  "lookup_as_double(): Unknown sensor_value type: t");
        EXPECT_EQ(error_of([&] { EXPECT_FALSE(row.is_valid(cols.list(), "t")); }), "");
        EXPECT_EQ(error_of([&] { row.lookup_as_double(cols.list(), "T"); }),
                  "lookup_as_double(): Unknown sensor: T");
        EXPECT_EQ(error_of([&] { row.lookup(cols.list(), "t "); }), "lookup(): Unknown sensor: t ");
        EXPECT_EQ(error_of([&] { row.is_valid(cols.list(), ""); }), "is_valid(): Unknown sensor: ");
    }
}

TEST(QbdSensorValueCollection, LookupsFindTheFirstColumnOfAName)
{
    const columns cols({"x", "y", "x"});
    std::string text = "1 2 3";
    qbd_sensor_value_collection row = cols.row();
    row.read_asc(text);
    EXPECT_EQ(row.lookup_as_double(cols.list(), "x"), 1);
    EXPECT_EQ(&row.lookup(cols.list(), "x"), &row[0]);
    // lookup() returns a reference into the row, so this reset changes the first x itself and
    // leaves the second one valid.
    row.lookup(cols.list(), "x").reset();
    EXPECT_FALSE(row.is_valid(cols.list(), "x"));
    EXPECT_TRUE(row[2].is_valid());
}

TEST(QbdSensorValueCollection, FilterData)
{
    columns cols({"a", "b", "c"});
    std::string text = "1 NaN 3";
    std::string first = "9 8 7";
    qbd_sensor_value_collection row = cols.row();
    // Reading this row first puts 8 into column b. The NaN of the next row then makes the slot
    // invalid with the 8 still stored, which the lookup in the filtered row relies on.
    row.read_asc(first);
    row.read_asc(text);

    const std::vector<bool> mask = {false, true, true};
    qbd_asc_header filtered_hdr(cols.hdr, "sf");
    // The header and the row are filtered separately and have to get the same mask, or names and
    // slots would no longer line up.
    filtered_hdr.filter_sensors(mask);
    qbd_sensor_value_collection filtered(filtered_hdr);
    row.filter_data(filtered, mask);
    EXPECT_EQ(filtered.sensors_per_cycle, 2);
    std::ostringstream out;
    filtered.write_asc(filtered_hdr, out);
    EXPECT_EQ(out.str(), "NaN 3 \n");
    // The copy carries the invalid slot's number along.
    EXPECT_EQ(filtered.lookup_as_double(filtered_hdr.sensor_list, "b"), 8);

    // The target row is resized to the number of true entries, here from 2 to 0. Its header still
    // lists two columns, but an empty row writes just the line break.
    row.filter_data(filtered, {false, false, false});
    EXPECT_EQ(filtered.sensors_per_cycle, 0);
    EXPECT_TRUE(filtered.empty());
    std::ostringstream empty_out;
    filtered.write_asc(filtered_hdr, empty_out);
    EXPECT_EQ(empty_out.str(), "\n");
}

TEST(QbdSensorValueCollection, RowOfNoSlots)
{
    const columns cols({});
    qbd_sensor_value_collection row = cols.row();
    EXPECT_EQ(cols.written(row), "\n");
    std::istringstream in("1 2\n");
    // With no slots to fill, a row counts as read without taking a character from the stream.
    EXPECT_TRUE(row.read_asc(in));
    EXPECT_EQ(in.peek(), '1');
    std::istringstream ended("");
    // Reading past the end puts the stream into a failed state, which alone makes the next call
    // return false.
    ended.get();
    EXPECT_FALSE(row.read_asc(ended));
}

TEST(QbdSensorValueCollectionDeathTest, OtherExceptionsEndTheProgram)
{
    const columns cols({"a"});
    EXPECT_DEATH(
        {
            std::istringstream in("");
            in.exceptions(std::ios::failbit);
            qbd_sensor_value_collection row = cols.row();
            try {
                // The empty input makes the reader set failbit, which throws because of the
                // exception mask. The process has to end inside this call: if the exception came
                // out, the handler would swallow it, the block would finish normally and the death
                // test would fail.
                row.read_asc(in);
            } catch (...) {
            }
        },
        "");
}
