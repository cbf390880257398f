#include "qbd_sensor_value_collection.h"

#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_header.h"
#include "qbd_row_writer.h"
#include "qbd_sensor_cycle_state.h"
#include "qbd_token_reader.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace quendle_binary_data {

namespace {

// The string reader splits on this fixed set, whereas the stream readers ask the character classes
// of the stream's locale.
const char* const white_space = " \t\n\v\f\r";

}  // namespace

// A negative count would turn into a huge unsigned vector size, so the vector is made empty
// instead. The member keeps the negative number: the loops then run zero times, and read_bin
// refuses such a header in check_cycle_layout.
qbd_sensor_value_collection::qbd_sensor_value_collection(const qbd_header& hdr)
    : std::vector<qbd_sensor_value>(std::max(0, hdr.sensors_per_cycle)),
      sensors_per_cycle(hdr.sensors_per_cycle)
{
    reset();
}

qbd_sensor_value_collection::qbd_sensor_value_collection(const qbd_asc_header& hdr)
    : std::vector<qbd_sensor_value>(hdr.sensors_per_cycle),
      sensors_per_cycle(hdr.sensors_per_cycle)
{
    reset();
}

// Unrolled: every row read clears the flags of all its columns first.
void qbd_sensor_value_collection::reset()
{
#pragma GCC unroll 8
    for (qbd_sensor_value& value : *this)
        value.reset();
}

bool qbd_sensor_value_collection::read_bin(const qbd_header& hdr, std::istream& ins,
                                           bool all_sensors_must_be_present)
{
    return qbd_errors_only([&] {
        // Checked before the tag is read, so a header that does not fit the row is refused with
        // nothing taken from ins.
        check_cycle_layout(hdr);
        // At the end of the data the slots are left as the previous cycle set them.
        if (read_cycle_tag(ins, 'd'))
            return false;

        // The state stands between the tag and the values and must be read first: it decides which
        // sensors have bytes in the stream, and a wrong choice would shift the reading of the
        // values that follow.
        qbd_sensor_cycle_state state(hdr);
        ins >> state;
        for (int k = 0; k < sensors_per_cycle; ++k) {
            qbd_sensor_value& slot = (*this)[k];
            const qbd_sensor_info& info = hdr.infile_sensor_list[k];
            // A sensor outside the stream uses up no bytes. If it is unchanged, validate() sets
            // the flag alone and the slot's earlier number counts again: a slot that last held
            // 12.5 is a valid 12.5 once more. Otherwise the slot is invalidated, unless the header
            // asks for filling, in which case it keeps both its number and its flag.
            if (state.in_data_stream(k))
                slot.read_sensor_value(ins, info, hdr.swab_info);
            else if (all_sensors_must_be_present)
                throw qbd_error("sensor ", info.name.c_str(),
                                ": not in input file (initial line missing?)");
            else if (state.updated_with_same_value(k))
                slot.validate();
            else if (!hdr.are_filling())
                slot.reset();
        }
        // Taking the last byte does not set the end-of-file state, only reading past it does. A
        // cycle that ends exactly with the input is therefore whole, and the next call meets the
        // end at its tag.
        return !ins.eof();
    });
}

// A cycle can be read only when the header describes every sensor of the row:
// the header itself never compares sensors_per_cycle with its sensor lines.
void qbd_sensor_value_collection::check_cycle_layout(const qbd_header& hdr) const
{
    const int described = static_cast<int>(hdr.infile_sensor_list.size());
    // With three sensors described, a count of 4 is refused here, since read_bin would go on to
    // index infile_sensor_list[3].
    if (hdr.sensors_per_cycle < 0 || hdr.sensors_per_cycle > described) {
        std::ostringstream msg;
        msg << "sensors_per_cycle does not fit the in-file sensor list" << expect_str() << "0 to "
            << described << got_str() << hdr.sensors_per_cycle;
        throw qbd_error(msg);
    }
    // The vector is a public base and can be resized from outside, so its size is compared as well
    // as the count. The count is known not to be negative once the first comparison has passed,
    // which makes the cast sound.
    if (sensors_per_cycle != hdr.sensors_per_cycle ||
        size() != static_cast<std::size_t>(sensors_per_cycle)) {
        std::ostringstream msg;
        msg << "qbd_sensor_value_collection::read_bin() software error: row size" << expect_str()
            << hdr.sensors_per_cycle << got_str() << sensors_per_cycle;
        throw qbd_error(msg);
    }
}

class qbd_sensor_value_collection::every_column {
public:
    explicit every_column(qbd_sensor_value* slots) : _slots(slots) {}
    bool wants_any(int, int) const { return true; }
    void operator()(int column, const char* first, const char* last) const
    {
        _slots[column].store_read_number_token(first, last);
    }

private:
    qbd_sensor_value* const _slots;
};

// The same for the columns listed, in ascending order: the reader asks
// about the columns and hands on their numbers in ascending order too.
class qbd_sensor_value_collection::chosen_columns {
public:
    chosen_columns(qbd_sensor_value* slots, const std::vector<int>& columns)
        : _slots(slots),
          _next(columns.begin()),
          _end(columns.end())
    {}
    // Moves on past the columns before first.
    bool wants_any(int first, int last)
    {
        while (_next != _end && *_next < first)
            ++_next;
        return _next != _end && *_next < last;
    }
    void operator()(int column, const char* first, const char* last)
    {
        if (wants_any(column, column + 1))
            _slots[column].store_read_number_token(first, last);
    }

private:
    qbd_sensor_value* const _slots;
    std::vector<int>::const_iterator _next;
    const std::vector<int>::const_iterator _end;
};

// Every flag is cleared first: a missing value's token leaves its slot so.
bool qbd_sensor_value_collection::read_asc(std::istream& ins)
{
    reset();
    every_column take(data());
    return read_asc_tokens(ins, take);
}

bool qbd_sensor_value_collection::read_asc(std::istream& ins, const std::vector<int>& columns_used)
{
    reset();
    chosen_columns take(data(), columns_used);
    return read_asc_tokens(ins, take);
}

// Hands take the row's sensors_per_cycle tokens but the missing ones, in
// order, each with its column.
template <typename Take>
bool qbd_sensor_value_collection::read_asc_tokens(std::istream& ins, Take& take)
{
    return qbd_errors_only([&] {
        qbd_token_reader(_long_token)
            .read_tokens(ins, character_classes(ins), sensors_per_cycle, take);
        return !(ins.eof() || ins.fail());
    });
}

const std::ctype<char>& qbd_sensor_value_collection::character_classes(const std::istream& ins)
{
    const std::locale locale = ins.getloc();
    if (_classes == nullptr || locale != _classes_locale) {
        _classes = &std::use_facet<std::ctype<char>>(locale);
        _classes_locale = locale;
    }
    return *_classes;
}

bool qbd_sensor_value_collection::read_asc(std::string& str)
{
    return qbd_errors_only([&] {
        bool any_invalid = false;
        std::string token;
        std::string::size_type pos = 0;
        for (int i = 0; i < sensors_per_cycle; ++i) {
            // Both searches give npos when they find nothing, and min turns that into the end of
            // the string. For "1 2" and three sensors, the third search starts and ends at 3, the
            // token is empty, the slot becomes invalid and the result is true.
            const std::string::size_type start =
                std::min(str.find_first_not_of(white_space, pos), str.size());
            pos = std::min(str.find_first_of(white_space, start), str.size());
            token.assign(str, start, pos - start);
            (*this)[i].read_asc_double(token);
            any_invalid = any_invalid || !(*this)[i].is_valid();
        }
        // White space after the last token stays in str; the next call skips it.
        str.erase(0, pos);
        return any_invalid;
    });
}

void qbd_sensor_value_collection::write_asc(const qbd_asc_header& ahdr, std::ostream& outs) const
{
    qbd_row_writer row(ahdr, outs);
    write_asc(row);
}

void qbd_sensor_value_collection::write_asc(qbd_row_writer& row) const
{
    row.write(data(), data() + sensors_per_cycle);
    row.end_row();
}

int qbd_sensor_value_collection::column_of(const std::vector<qbd_sensor_info>& sensor_list,
                                           const std::string& sensor_name) const
{
    // Bounded by the row as well as the list, so a name that stands in the list beyond the row's
    // last column gives -1 and no slot is indexed out of range.
    for (int i = 0; i < sensors_per_cycle && static_cast<std::size_t>(i) < sensor_list.size(); ++i)
        if (sensor_list[i].name == sensor_name)
            return i;
    return -1;
}

double
qbd_sensor_value_collection::lookup_as_double(const std::vector<qbd_sensor_info>& sensor_list,
                                              const std::string& sensor_name) const
{
    return lookup_as_double(sensor_list, sensor_name, column_of(sensor_list, sensor_name));
}

double
qbd_sensor_value_collection::lookup_as_double(const std::vector<qbd_sensor_info>& sensor_list,
                                              const std::string& sensor_name, int i) const
{
    return qbd_errors_only([&]() -> double {
        if (i < 0)
            throw qbd_error("lookup_as_double(): Unknown sensor: ", sensor_name.c_str());
        const qbd_sensor_value& value = (*this)[i];
        if (value.is_double())
            return value.get_double();
        if (value.is_float())
            return value.get_float();
        if (value.is_int())
            return value.get_int();
        throw qbd_error("lookup_as_double(): Unknown sensor_value type: ",
                        sensor_list[i].name.c_str());
    });
}

// The reference points into the vector: later reads change the value behind it in place, and
// filtering into this row or resizing it ends its validity.
qbd_sensor_value&
qbd_sensor_value_collection::lookup(const std::vector<qbd_sensor_info>& sensor_list,
                                    const std::string& sensor_name)
{
    return qbd_errors_only([&]() -> qbd_sensor_value& {
        const int i = column_of(sensor_list, sensor_name);
        if (i < 0)
            throw qbd_error("lookup(): Unknown sensor: ", sensor_name.c_str());
        return (*this)[i];
    });
}

bool qbd_sensor_value_collection::is_valid(const std::vector<qbd_sensor_info>& sensor_list,
                                           const std::string& sensor_name) const
{
    return qbd_errors_only([&] {
        const int i = column_of(sensor_list, sensor_name);
        if (i < 0)
            throw qbd_error("is_valid(): Unknown sensor: ", sensor_name.c_str());
        return (*this)[i].is_valid();
    });
}

void qbd_sensor_value_collection::filter_data(qbd_sensor_value_collection& filtered_data_collection,
                                              const std::vector<bool>& pass_through_mask) const
{
    filter_columns(filtered_data_collection, columns_chosen(pass_through_mask));
}

void qbd_sensor_value_collection::filter_columns(
    qbd_sensor_value_collection& filtered_data_collection,
    const std::vector<int>& columns_passed) const
{
    filtered_data_collection.clear();
    for (int column : columns_passed)
        filtered_data_collection.push_back((*this)[column]);
    filtered_data_collection.sensors_per_cycle = static_cast<int>(filtered_data_collection.size());
}

std::vector<int> qbd_sensor_value_collection::columns_chosen(const std::vector<bool>& mask) const
{
    std::vector<int> columns;
    for (int i = 0; i < sensors_per_cycle && static_cast<std::size_t>(i) < mask.size(); ++i)
        if (mask[i])
            columns.push_back(i);
    return columns;
}

}  // namespace quendle_binary_data
