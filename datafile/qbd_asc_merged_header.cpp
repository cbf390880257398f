#include "qbd_asc_merged_header.h"

#include "qbd_error.h"
#include "qbd_row_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendle_binary_data {

namespace {

const char* const science_marker = "sci_";
const char* const glider_dup_prefix = "gld_dup_";
const char* const science_dup_prefix = "sci_dup_";

// A clock column's name, made once rather than for every row, and once the
// program runs, where running out of memory is reported, not before.
const std::string& clock_name(int which)
{
    static const std::string names[] = {"m_present_time", "sci_m_present_time",
                                        "m_present_secs_into_mission",
                                        "sci_m_present_secs_into_mission"};
    return names[which];
}

// Reads the next row of one side unless a row of that side is still pending
// or its input is exhausted: a stream that has ended or failed yields no
// more rows, so it is not read again.  A side without columns has no rows:
// reading a row of no values consumes nothing, so text after its header
// would otherwise yield rows forever.
void fill_pending_row(qbd_sensor_value_collection& row, qbd_asc_header& hdr, bool& has_data)
{
    if (!has_data && row.sensors_per_cycle > 0 && hdr._ins.good())
        has_data = row.read_asc(hdr._ins);
}

}  // namespace

qbd_asc_merged_header::qbd_asc_merged_header(const qbd_asc_header& glider_header,
                                             const qbd_asc_header& science_header)
    : qbd_asc_header(glider_header, nullptr),
      _glider_header(glider_header, nullptr),
      _science_header(science_header, nullptr),
      _glider_data(_glider_header),
      _glider_has_data(false),
      _science_data(_science_header),
      _science_has_data(false),
      _glider_row_used(false),
      _science_row_used(false),
      _clock_copy_count(0)
{
    merge_segment_filenames();
    sensors_per_cycle = _glider_header.sensors_per_cycle + _science_header.sensors_per_cycle;
    sensor_list.insert(sensor_list.end(), _science_header.sensor_list.begin(),
                       _science_header.sensor_list.end());
    handle_duplicated_sensors();
    // Each clock's first column, as a lookup in a row of the merged columns
    // finds it.
    const qbd_sensor_value_collection merged_row(*this);
    for (int i = 0; i < clock_count; ++i)
        _clock_columns[i] = merged_row.column_of(sensor_list, clock_name(i));
    _has_secs_clocks = _clock_columns[glider_secs] >= 0 && _clock_columns[science_secs] >= 0;
}

void qbd_asc_merged_header::merge_segment_filenames()
{
    for (const std::string& name : _science_header.segment_filenames) {
        if (std::find(segment_filenames.begin(), segment_filenames.end(), name) ==
            segment_filenames.end())
            merge_segment_filename(name);
    }
}

// A science column whose name the vehicle file has too is renamed; when the
// name is a science sensor's, the first vehicle column of that name is
// renamed instead.  Names are compared as read, before any renaming.
void qbd_asc_merged_header::handle_duplicated_sensors()
{
    const int num_glider = _glider_header.sensors_per_cycle;
    std::unordered_map<std::string_view, int> first_glider_column;
    first_glider_column.reserve(static_cast<std::size_t>(num_glider));
    for (int g = 0; g < num_glider; ++g)
        first_glider_column.emplace(_glider_header.sensor_list[g].name, g);
    for (int s = 0; s < _science_header.sensors_per_cycle; ++s) {
        const std::string& name = _science_header.sensor_list[s].name;
        const auto found = first_glider_column.find(name);
        if (found == first_glider_column.end())
            continue;
        if (name.compare(0, std::char_traits<char>::length(science_marker), science_marker) == 0)
            sensor_list[found->second].name = glider_dup_prefix + name;
        else
            sensor_list[num_glider + s].name = science_dup_prefix + name;
    }
}

bool qbd_asc_merged_header::read_and_merge_asc()
{
    fill_pending_row(_glider_data, _glider_header, _glider_has_data);
    fill_pending_row(_science_data, _science_header, _science_has_data);

    if (!pick_input_line_to_use(_glider_row_used, _science_row_used))
        return false;

    // The rows used stay as they are until the merged row has been written.
    if (_glider_row_used)
        _glider_has_data = false;
    if (_science_row_used)
        _science_has_data = false;
    _clock_copy_count = 0;

    sensor_copy_if_missing(science_time, glider_time);
    // This clock pair is optional: files without it merge as they are.
    if (_has_secs_clocks)
        sensor_copy_if_missing(science_secs, glider_secs);
    return true;
}

bool qbd_asc_merged_header::pick_input_line_to_use(bool& use_glider_data,
                                                   bool& use_science_data) const
{
    use_glider_data = _glider_has_data;
    use_science_data = _science_has_data;
    if (!use_glider_data || !use_science_data)
        return use_glider_data || use_science_data;

    // Times as read, whatever their validity; a time that is not a number
    // compares neither less nor greater, so both rows go into one.
    const double glider_t =
        _glider_data.lookup_as_double(_glider_header.sensor_list, clock_name(glider_time));
    const double science_t =
        _science_data.lookup_as_double(_science_header.sensor_list, clock_name(science_time));
    if (glider_t < science_t)
        use_science_data = false;
    else if (science_t < glider_t)
        use_glider_data = false;
    return true;
}

void qbd_asc_merged_header::sensor_copy_if_missing(clock sci_sensor, clock gld_sensor)
{
    const int glider_column = clock_column(gld_sensor);
    const qbd_sensor_value* const glider_value = input_value(glider_column);
    if (glider_value != nullptr && glider_value->is_valid())
        return;
    const clock_copy copy = {glider_column, input_value(clock_column(sci_sensor))};
    if (_clock_copy_count > 0 && _clock_copies[0].column > copy.column) {
        _clock_copies[1] = _clock_copies[0];
        _clock_copies[0] = copy;
    } else {
        _clock_copies[_clock_copy_count] = copy;
    }
    ++_clock_copy_count;
}

// The output column of a clock name, found once; for a name the merged
// header lacks, the error a lookup of that name reports.
int qbd_asc_merged_header::clock_column(clock sensor) const
{
    const int column = _clock_columns[sensor];
    if (column < 0)
        throw qbd_error("lookup(): Unknown sensor: ", clock_name(sensor).c_str());
    return column;
}

// The value of an output column in the input row it comes from, or none
// when that row is not used: its columns are missing.
const qbd_sensor_value* qbd_asc_merged_header::input_value(int column) const
{
    const int glider_columns = _glider_data.sensors_per_cycle;
    if (column < glider_columns)
        return _glider_row_used ? &_glider_data[column] : nullptr;
    return _science_row_used ? &_science_data[column - glider_columns] : nullptr;
}

void qbd_asc_merged_header::write_asc(std::ostream& outs) const
{
    qbd_row_writer row(*this, outs);
    write_asc(row);
}

void qbd_asc_merged_header::write_asc(qbd_row_writer& row) const
{
    int column = 0;
    for (int i = 0; i < _clock_copy_count; ++i) {
        const clock_copy& copy = _clock_copies[i];
        write_columns(row, column, copy.column);
        if (copy.value != nullptr)
            row.write(copy.value, copy.value + 1);
        else
            row.write_missing(1);
        column = copy.column + 1;
    }
    write_columns(row, column, sensors_per_cycle);
    row.end_row();
}

// Writes the output columns from first up to last from the input rows: the
// vehicle's columns and then the science file's, each side's missing when
// its row is not used.
void qbd_asc_merged_header::write_columns(qbd_row_writer& row, int first, int last) const
{
    const int glider_columns = _glider_data.sensors_per_cycle;
    const auto write_side = [&row](const qbd_sensor_value_collection& side, bool used, int from,
                                   int to) {
        if (from >= to)
            return;
        if (used)
            row.write(side.data() + from, side.data() + to);
        else
            row.write_missing(to - from);
    };
    write_side(_glider_data, _glider_row_used, first, std::min(last, glider_columns));
    write_side(_science_data, _science_row_used, std::max(first, glider_columns) - glider_columns,
               last - glider_columns);
}

}  // namespace quendle_binary_data
