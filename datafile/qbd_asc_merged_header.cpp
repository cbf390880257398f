#include "qbd_asc_merged_header.h"

#include "qbd_error.h"

#include <algorithm>
#include <memory>
#include <string>

namespace quendle_binary_data {

namespace {

const char* const science_marker = "sci_";
const char* const glider_dup_prefix = "gld_dup_";
const char* const science_dup_prefix = "sci_dup_";

// The clock columns' names, made once rather than for every row.
const std::string clock_names[] = {"m_present_time", "sci_m_present_time",
                                   "m_present_secs_into_mission",
                                   "sci_m_present_secs_into_mission"};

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

// Copies every slot of a side's row, whole, into the output row from slot
// `first` on, or marks those slots invalid when the row is not used.
void merge_side(const qbd_sensor_value_collection& from, bool used, qbd_sensor_value_collection& to,
                int first)
{
    const auto side = to.begin() + first;
    if (used)
        std::copy(from.begin(), from.begin() + from.sensors_per_cycle, side);
    else
        std::for_each(side, side + from.sensors_per_cycle,
                      [](qbd_sensor_value& value) { value.reset(); });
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
      _science_has_data(false)
{
    merge_segment_filenames();
    sensors_per_cycle = _glider_header.sensors_per_cycle + _science_header.sensors_per_cycle;
    sensor_list.insert(sensor_list.end(), _science_header.sensor_list.begin(),
                       _science_header.sensor_list.end());
    _merged_data_ptr = std::make_unique<qbd_sensor_value_collection>(*this);
    handle_duplicated_sensors();
    for (int i = 0; i < clock_count; ++i)
        _clock_columns[i] = _merged_data_ptr->column_of(sensor_list, clock_names[i]);
}

void qbd_asc_merged_header::merge_segment_filenames()
{
    for (const std::string& name : _science_header.segment_filenames) {
        if (std::find(segment_filenames.begin(), segment_filenames.end(), name) ==
            segment_filenames.end())
            merge_segment_filename(name);
    }
}

void qbd_asc_merged_header::handle_duplicated_sensors()
{
    const int num_glider = _glider_header.sensors_per_cycle;
    for (int s = 0; s < _science_header.sensors_per_cycle; ++s) {
        const std::string& name = _science_header.sensor_list[s].name;
        for (int g = 0; g < num_glider; ++g) {
            if (_glider_header.sensor_list[g].name != name)
                continue;
            if (name.compare(0, std::char_traits<char>::length(science_marker), science_marker) ==
                0)
                sensor_list[g].name = glider_dup_prefix + name;
            else
                sensor_list[num_glider + s].name = science_dup_prefix + name;
            break;
        }
    }
}

bool qbd_asc_merged_header::read_and_merge_asc()
{
    fill_pending_row(_glider_data, _glider_header, _glider_has_data);
    fill_pending_row(_science_data, _science_header, _science_has_data);

    bool use_glider_data = false;
    bool use_science_data = false;
    if (!pick_input_line_to_use(use_glider_data, use_science_data))
        return false;

    merge_side(_glider_data, use_glider_data, *_merged_data_ptr, 0);
    merge_side(_science_data, use_science_data, *_merged_data_ptr, _glider_data.sensors_per_cycle);
    if (use_glider_data)
        _glider_has_data = false;
    if (use_science_data)
        _science_has_data = false;

    sensor_copy_if_missing(science_time, glider_time);
    try {
        sensor_copy_if_missing(science_secs, glider_secs);
    } catch (const qbd_error&) {
        // This clock pair is optional: files without it merge as they are.
    }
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
        _glider_data.lookup_as_double(_glider_header.sensor_list, clock_names[glider_time]);
    const double science_t =
        _science_data.lookup_as_double(_science_header.sensor_list, clock_names[science_time]);
    if (glider_t < science_t)
        use_science_data = false;
    else if (science_t < glider_t)
        use_glider_data = false;
    return true;
}

void qbd_asc_merged_header::sensor_copy_if_missing(clock sci_sensor, clock gld_sensor)
{
    if (!_merged_data_ptr)
        throw qbd_error("qbd_asc_merged_header::sensor_copy_if_missing() software error: "
                        "_merged_data_ptr is NULL");
    qbd_sensor_value& glider_value = clock_slot(gld_sensor);
    if (glider_value.is_valid())
        return;
    glider_value = clock_slot(sci_sensor);
}

// The output slot of a clock name, by the column found once; for a name the
// merged header lacks, lookup reports the error that a search reports.
qbd_sensor_value& qbd_asc_merged_header::clock_slot(clock sensor)
{
    const int column = _clock_columns[sensor];
    return column >= 0 ? (*_merged_data_ptr)[column]
                       : _merged_data_ptr->lookup(sensor_list, clock_names[sensor]);
}

void qbd_asc_merged_header::write_asc(std::ostream& outs) const
{
    if (!_merged_data_ptr)
        throw qbd_error(
            "qbd_asc_merged_header::write_asc() software error: _merged_data_ptr is NULL");
    _merged_data_ptr->write_asc(*this, outs);
}

}  // namespace quendle_binary_data
