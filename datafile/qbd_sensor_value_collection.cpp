#include "qbd_sensor_value_collection.h"

#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_header.h"
#include "qbd_number_text.h"
#include "qbd_sensor_cycle_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace quendle_binary_data {

namespace {

const char* const white_space = " \t\n\v\f\r";

}  // namespace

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

void qbd_sensor_value_collection::reset()
{
    for (qbd_sensor_value& value : *this)
        value.reset();
}

bool qbd_sensor_value_collection::read_bin(const qbd_header& hdr, std::istream& ins,
                                           bool all_sensors_must_be_present)
{
    return qbd_errors_only([&] {
        check_cycle_layout(hdr);
        if (read_cycle_tag(ins, 'd'))
            return false;

        qbd_sensor_cycle_state state(hdr);
        ins >> state;
        for (int k = 0; k < sensors_per_cycle; ++k) {
            qbd_sensor_value& slot = (*this)[k];
            const qbd_sensor_info& info = hdr.infile_sensor_list[k];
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
        return !ins.eof();
    });
}

// A cycle can be read only when the header describes every sensor of the row:
// the header itself never compares sensors_per_cycle with its sensor lines.
void qbd_sensor_value_collection::check_cycle_layout(const qbd_header& hdr) const
{
    const int described = static_cast<int>(hdr.infile_sensor_list.size());
    if (hdr.sensors_per_cycle < 0 || hdr.sensors_per_cycle > described) {
        std::ostringstream msg;
        msg << "sensors_per_cycle does not fit the in-file sensor list" << expect_str() << "0 to "
            << described << got_str() << hdr.sensors_per_cycle;
        throw qbd_error(msg);
    }
    if (sensors_per_cycle != hdr.sensors_per_cycle ||
        size() != static_cast<std::size_t>(sensors_per_cycle)) {
        std::ostringstream msg;
        msg << "qbd_sensor_value_collection::read_bin() software error: row size" << expect_str()
            << hdr.sensors_per_cycle << got_str() << sensors_per_cycle;
        throw qbd_error(msg);
    }
}

bool qbd_sensor_value_collection::read_asc(std::istream& ins)
{
    return read_asc_columns(ins, nullptr);
}

bool qbd_sensor_value_collection::read_asc(std::istream& ins, const std::vector<bool>& columns_used)
{
    return read_asc_columns(ins, &columns_used);
}

// Every column is converted when columns_used is null.
bool qbd_sensor_value_collection::read_asc_columns(std::istream& ins,
                                                   const std::vector<bool>* columns_used)
{
    return qbd_errors_only([&] {
        // Extraction flushes a tied stream before it reads; nothing is
        // written between the tokens of a row, so once per row does.
        if (ins.good() && ins.tie() != nullptr)
            ins.tie()->flush();
        const std::ctype<char>& classes = std::use_facet<std::ctype<char>>(ins.getloc());
        std::size_t column = 0;
        _token_reader.read_tokens(
            ins, classes, sensors_per_cycle, [&](const char* first, const char* last) {
                qbd_sensor_value& slot = (*this)[column];
                if (columns_used == nullptr ||
                    (column < columns_used->size() && (*columns_used)[column]))
                    slot.store_asc_token(first, last);
                else
                    slot.reset();
                ++column;
            });
        return !(ins.eof() || ins.fail());
    });
}

bool qbd_sensor_value_collection::read_asc(std::string& str)
{
    return qbd_errors_only([&] {
        bool any_invalid = false;
        std::string token;
        std::string::size_type pos = 0;
        for (int i = 0; i < sensors_per_cycle; ++i) {
            const std::string::size_type start =
                std::min(str.find_first_not_of(white_space, pos), str.size());
            pos = std::min(str.find_first_of(white_space, start), str.size());
            token.assign(str, start, pos - start);
            (*this)[i].read_asc_double(token);
            any_invalid = any_invalid || !(*this)[i].is_valid();
        }
        str.erase(0, pos);
        return any_invalid;
    });
}

namespace {

// True when the stream writes ints and floating values as to_chars and
// printf's "%.*g" with its precision would: default notation, base and
// flags, no padding, the C locale.
bool writes_numbers_as_general(const std::ostream& outs)
{
    const std::ios_base::fmtflags ignored = std::ios_base::skipws | std::ios_base::boolalpha;
    return (outs.flags() & ~ignored) == std::ios_base::dec && outs.width() == 0 &&
           outs.precision() >= 0 && outs.precision() <= max_general_precision &&
           outs.getloc() == std::locale::classic();
}

// Writes a row's text in blocks: one write per block instead of a
// formatted insertion per value.
class row_text {
public:
    explicit row_text(std::ostream& outs) : _outs(outs) {}
    row_text(const row_text&) = delete;
    row_text& operator=(const row_text&) = delete;
    // Room for size characters, by default one value and its separator.
    char* room(std::size_t size = general_text_size + 1)
    {
        if (sizeof _block - _used < size)
            write_out();
        return _block + _used;
    }
    void advance_to(char* end) { _used = static_cast<std::size_t>(end - _block); }
    void write_out()
    {
        _outs.write(_block, static_cast<std::streamsize>(_used));
        _used = 0;
    }

private:
    std::ostream& _outs;
    char _block[8192];
    std::size_t _used = 0;
};

// The text of a run of missing values, each "NaN" and the separator.  A
// merged row holds a long run, the side it does not use: a run is written
// in copies of a fixed size, each serving up to values_per_copy values.
class missing_run_text {
public:
    missing_run_text(const char* missing, char separator)
    {
        for (int i = 0; i < values_per_copy; ++i) {
            std::memcpy(_text + i * value_length, missing, value_length - 1);
            _text[i * value_length + value_length - 1] = separator;
        }
    }

    void write(int count, row_text& text) const
    {
        for (; count > 0; count -= values_per_copy) {
            char* const out = text.room(sizeof _text);
            std::memcpy(out, _text, sizeof _text);
            text.advance_to(out + std::min(count, values_per_copy) * value_length);
        }
    }

private:
    static constexpr int values_per_copy = 16;
    static constexpr int value_length = 4;
    char _text[values_per_copy * value_length];
};

// The first column from column on whose value is valid, or the row's end.
int first_valid_from(const qbd_sensor_value_collection& row, int column)
{
    while (column < row.sensors_per_cycle && !row[column].is_valid())
        ++column;
    return column;
}

}  // namespace

void qbd_sensor_value_collection::write_asc(const qbd_asc_header& ahdr, std::ostream& outs) const
{
    if (writes_numbers_as_general(outs))
        write_values_as_text(ahdr, outs);
    else
        write_values_through_stream(ahdr, outs);
    outs << std::endl;
}

// The text of the values is made here; what is made is written out before
// the error of a valid slot without a type leaves, as the stream writer does.
void qbd_sensor_value_collection::write_values_as_text(const qbd_asc_header& ahdr,
                                                       std::ostream& outs) const
{
    const int float_precision = static_cast<int>(outs.precision());
    const missing_run_text missing(invalid_sensor_str(), ahdr.fill_char());
    row_text text(outs);
    for (int i = 0; i < sensors_per_cycle;) {
        if (!(*this)[i].is_valid()) {
            const int run_end = first_valid_from(*this, i);
            missing.write(run_end - i, text);
            i = run_end;
            continue;
        }
        const qbd_sensor_value& value = (*this)[i++];
        const std::string_view kept = value.double_text();
        char* out = text.room();
        if (value.is_double() && !kept.empty()) {
            // One copy of a fixed size, which room() leaves space for.
            std::memcpy(out, kept.data(), max_general_text_length);
            out += kept.size();
        } else if (value.is_double()) {
            out = general_text(value.get_double(), double_precision, out);
        } else if (value.is_int()) {
            out = std::to_chars(out, out + general_text_size, value.get_int()).ptr;
        } else if (value.is_float()) {
            out = general_text(value.get_float(), float_precision, out);
        } else {
            text.write_out();
            throw qbd_error("qbd_sensor_value_collection::write_asc() software error");
        }
        *out++ = ahdr.fill_char();
        text.advance_to(out);
    }
    text.write_out();
}

void qbd_sensor_value_collection::write_values_through_stream(const qbd_asc_header& ahdr,
                                                              std::ostream& outs) const
{
    for (int i = 0; i < sensors_per_cycle; ++i) {
        write_value((*this)[i], outs);
        outs << ahdr.fill_char();
    }
}

namespace {

// A not-a-number value is written "nan" whatever its sign bit, which the
// stream would otherwise show as "-nan".
template <typename Floating>
void write_floating(Floating number, std::ostream& outs)
{
    if (std::isnan(number))
        outs << "nan";
    else
        outs << number;
}

}  // namespace

void qbd_sensor_value_collection::write_value(const qbd_sensor_value& value,
                                              std::ostream& outs) const
{
    if (!value.is_valid()) {
        outs << invalid_sensor_str();
    } else if (value.is_int()) {
        outs << value.get_int();
    } else if (value.is_float()) {
        write_floating(value.get_float(), outs);
    } else if (value.is_double()) {
        const std::streamsize previous = outs.precision(double_precision);
        write_floating(value.get_double(), outs);
        outs.precision(previous);
    } else {
        throw qbd_error("qbd_sensor_value_collection::write_asc() software error");
    }
}

int qbd_sensor_value_collection::column_of(const std::vector<qbd_sensor_info>& sensor_list,
                                           const std::string& sensor_name) const
{
    for (int i = 0; i < sensors_per_cycle && static_cast<std::size_t>(i) < sensor_list.size(); ++i)
        if (sensor_list[i].name == sensor_name)
            return i;
    return -1;
}

double
qbd_sensor_value_collection::lookup_as_double(const std::vector<qbd_sensor_info>& sensor_list,
                                              const std::string& sensor_name) const
{
    return qbd_errors_only([&]() -> double {
        const int i = column_of(sensor_list, sensor_name);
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
    filtered_data_collection.clear();
    for (int i = 0; i < sensors_per_cycle; ++i)
        if (static_cast<std::size_t>(i) < pass_through_mask.size() && pass_through_mask[i])
            filtered_data_collection.push_back((*this)[i]);
    filtered_data_collection.sensors_per_cycle = static_cast<int>(filtered_data_collection.size());
}

}  // namespace quendle_binary_data
