#include "qbd_row_writer.h"

#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>

namespace quendle_binary_data {

namespace {

// True when the stream writes ints and floating values as to_chars and
// printf's "%.*g" with its precision would: default notation, base and
// flags, no padding, the C locale.
bool writes_numbers_as_general(const std::ostream& outs)
{
    // These two flags do not affect how numbers are written, so they may differ; a flag such as
    // showpos, fixed or uppercase rules the text path out.
    const std::ios_base::fmtflags ignored = std::ios_base::skipws | std::ios_base::boolalpha;
    return (outs.flags() & ~ignored) == std::ios_base::dec && outs.width() == 0 &&
           outs.precision() >= 0 && outs.precision() <= max_general_precision &&
           outs.getloc() == std::locale::classic();
}

// Room for one value and its separator.
constexpr std::size_t value_room = general_text_size + 1;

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

qbd_row_writer::qbd_row_writer(const qbd_asc_header& ahdr, std::ostream& outs, row_end ending)
    : _outs(outs),
      _fill_char(ahdr.fill_char()),
      _as_text(writes_numbers_as_general(outs)),
      _flushes_rows(ending == row_end::flushed),
      _float_precision(static_cast<int>(outs.precision()))
{
    std::memcpy(_missing_text, invalid_sensor_str(), missing_length - 1);
    for (int i = 0; i < missing_per_copy; ++i) {
        std::memcpy(_missing_run + i * missing_length, invalid_sensor_str(), missing_length - 1);
        _missing_run[i * missing_length + missing_length - 1] = _fill_char;
    }
}

void qbd_row_writer::write(const qbd_sensor_value* first, const qbd_sensor_value* last)
{
    if (!_as_text) {
        for (; first != last; ++first) {
            if (first->is_valid())
                write_through_stream(*first);
            else
                write_missing(1);
        }
        return;
    }
    while (first != last)
        first = write_fitting(first, last);
}

// Lays out, from first on, as many values as the block has room for
// whatever their texts, and returns where it stopped.  With the room known
// beforehand, the place written to stays in a register rather than being
// stored and tested for every value.
const qbd_sensor_value* qbd_row_writer::write_fitting(const qbd_sensor_value* first,
                                                      const qbd_sensor_value* last)
{
    const std::size_t fitting = (sizeof _block - _used) / value_room;
    if (fitting == 0) {
        write_out();
        return first;
    }
    last = first + std::min(fitting, static_cast<std::size_t>(last - first));
    const char fill_char = _fill_char;
    char* out = _block + _used;
    // A missing value and a number kept as its text are one copy each, the
    // text chosen by indexing: rows mix the two at random, and a branch on
    // which it is would often be mispredicted.  The missing value's entries
    // are made once.
    const char* texts[] = {_missing_text, nullptr};
    std::size_t lengths[] = {missing_length - 1, 0};
    for (; first != last; ++first) {
        const bool is_valid = first->is_valid();
        const std::string_view kept = first->double_text();
        // A valid value without a kept text is laid out here.
        if (is_valid && kept.empty()) {
            advance_to(out);
            write_as_text(*first);
            out = _block + _used;
            continue;
        }
        texts[1] = kept.data();
        lengths[1] = kept.size();
        const std::size_t length = lengths[is_valid];
        std::memcpy(out, texts[is_valid], max_general_text_length);
        out[length] = fill_char;
        out += length + 1;
    }
    advance_to(out);
    return last;
}

void qbd_row_writer::write_missing(int count)
{
    if (!_as_text) {
        for (; count > 0; --count)
            _outs << invalid_sensor_str() << _fill_char;
        return;
    }
    for (; count > 0; count -= missing_per_copy) {
        // The whole run is copied each time, so room is asked for all 64 bytes, but _used moves
        // only past the values wanted. A count of 20 moves it by 64 and then by 16; later text
        // overwrites the surplus.
        char* const out = room(sizeof _missing_run);
        std::memcpy(out, _missing_run, sizeof _missing_run);
        advance_to(out + std::min(count, missing_per_copy) * missing_length);
    }
}

void qbd_row_writer::end_row()
{
    char* const out = room(1);
    *out = '\n';
    advance_to(out + 1);
    write_out();
    if (_flushes_rows)
        _outs.flush();
}

char* qbd_row_writer::room(std::size_t size)
{
    // size must not exceed the block's 8192 bytes, which is all that write_out can free.
    if (sizeof _block - _used < size)
        write_out();
    return _block + _used;
}

void qbd_row_writer::write_out()
{
    _outs.write(_block, static_cast<std::streamsize>(_used));
    _used = 0;
}

void qbd_row_writer::write_as_text(const qbd_sensor_value& value)
{
    char* out = room(value_room);
    if (value.is_double()) {
        out = general_text(value.get_double(), double_precision, out);
    } else if (value.is_int()) {
        out = std::to_chars(out, out + general_text_size, value.get_int()).ptr;
    } else if (value.is_float()) {
        out = general_text(value.get_float(), _float_precision, out);
    } else {
        write_out();
        throw qbd_error("qbd_sensor_value_collection::write_asc() software error");
    }
    *out++ = _fill_char;
    advance_to(out);
}

void qbd_row_writer::write_through_stream(const qbd_sensor_value& value)
{
    if (value.is_int()) {
        _outs << value.get_int();
    } else if (value.is_float()) {
        write_floating(value.get_float(), _outs);
    } else if (value.is_double()) {
        // Only doubles use 15 digits; the old precision is put back so that later floats keep the
        // caller's.
        const std::streamsize previous = _outs.precision(double_precision);
        write_floating(value.get_double(), _outs);
        _outs.precision(previous);
    } else {
        throw qbd_error("qbd_sensor_value_collection::write_asc() software error");
    }
    _outs << _fill_char;
}

}  // namespace quendle_binary_data
