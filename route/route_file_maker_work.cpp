#include "route_file_maker_work.h"

#include "error_sink.h"
#include "kel_string.h"
#include "kel_time.h"
#include "ma_file_helper.h"
#include "named_streams.h"
#include "number_reader.h"
#include "output_file_replacement.h"
#include "quendle_navigation.h"
#include "read_failure.h"

#include <ios>
#include <limits>
#include <vector>

using quendle_mission_arguments::ma_file_helper;
using route_input::number_reader;
using route_input::read_status;

const char route_file_maker_version[] = "ver 2.0";

namespace {

const char* const behavior_name = "goto_list";
const char* const waypoint_section_name = "waypoints";

// Gives a stream back, when it goes, the precision and format flags it had
// when it came: the writers below change them for their numbers only.
class format_kept {
public:
    explicit format_kept(std::ostream& o) : _o(o), _precision(o.precision()), _flags(o.flags()) {}
    ~format_kept()
    {
        _o.precision(_precision);
        _o.flags(_flags);
    }
    format_kept(const format_kept&) = delete;
    format_kept& operator=(const format_kept&) = delete;

private:
    std::ostream& _o;
    const std::streamsize _precision;
    const std::ios::fmtflags _flags;
};

template <typename Value>
bool refuse_waypoint(const error_sink& errors, int wpt, const char* coordinate, const Value& value)
{
    errors.report(":( wpt#", wpt, " Bad ", coordinate, ": ", value);
    return false;
}

// Reads one coordinate of waypoint wpt, with the message for one that is not
// a number or too long to be read, or for a failed read.
read_status read_coordinate(number_reader& numbers, const named_input& input,
                            const error_sink& errors, int wpt, const char* coordinate, double& x)
{
    const read_status status = numbers.read(input.stream, x);
    if (status == read_status::not_a_number)
        refuse_waypoint(errors, wpt, coordinate, "not a number");
    else if (status == read_status::too_long)
        refuse_waypoint(errors, wpt, coordinate, kel_string::cut_short(numbers.text()));
    else if (status == read_status::read_error)
        errors.report(read_error_message(input.name));
    return status;
}

// Reads longitude/latitude pairs until the input ends; a longitude without
// its latitude at the end is dropped.  Returns false after the message for
// the first pair that is not legal or not made of numbers, or for a failed
// read.
bool read_waypoints(const named_input& input, const error_sink& errors, std::vector<double>& lons,
                    std::vector<double>& lats)
{
    number_reader numbers;
    for (int wpt = 0;; ++wpt) {
        double longitude, latitude;
        const read_status longitude_read =
            read_coordinate(numbers, input, errors, wpt, "longitude", longitude);
        if (longitude_read != read_status::number)
            return longitude_read == read_status::end_of_input;
        const read_status latitude_read =
            read_coordinate(numbers, input, errors, wpt, "latitude", latitude);
        if (latitude_read != read_status::number)
            return latitude_read == read_status::end_of_input;
        if (!quendle_navigation::is_longitude_legal(longitude))
            return refuse_waypoint(errors, wpt, "longitude", longitude);
        if (!quendle_navigation::is_latitude_legal(latitude))
            return refuse_waypoint(errors, wpt, "latitude", latitude);
        lons.push_back(longitude);
        lats.push_back(latitude);
    }
}

void write_comment_line(const ma_file_helper& ma, bool writing_to_file, std::ostream& o)
{
    o << ma.comment_char() << " ";
    if (writing_to_file)
        o << ma.filename() << " ";
    o << " Written by route_file_maker " << route_file_maker_version << " on "
      << kel_time::gmt_time_as_str() << std::endl;
}

void write_behavior_arguments(const ma_file_helper& ma, bool looping, int number_of_waypoints,
                              std::ostream& o)
{
    const format_kept kept(o);
    // Enough digits that every count is written whole, never as 1e+06.
    o.precision(std::numeric_limits<int>::digits10 + 1);
    ma.write_start_barg_section(o);
    ma.write_barg("num_legs_to_run", "nodim", looping ? -1 : -2, o, looping ? "loop" : "traverse");
    ma.write_barg("start_when", "enum", 0, o, "BAW_IMMEDIATELY");
    ma.write_barg("list_stop_when", "enum", 7, o, "BAW_WHEN_WPT_DIST");
    ma.write_barg("initial_wpt", "enum", -2, o, "closest");
    ma.write_barg("num_waypoints", "nodim", number_of_waypoints, o, nullptr);
    ma.write_end_barg_section(o);
}

void write_waypoints(const ma_file_helper& ma, const std::vector<double>& lons,
                     const std::vector<double>& lats, std::ostream& o)
{
    const format_kept kept(o);
    ma.write_start_section(waypoint_section_name, o);
    o.precision(4);
    o.setf(std::ios::fixed | std::ios::right | std::ios::showpoint);
    for (std::vector<double>::size_type wpt = 0; wpt < lons.size(); ++wpt)
        o << lons[wpt] << "   " << lats[wpt] << std::endl;
    ma.write_end_section(waypoint_section_name, o);
}

}  // namespace

bool is_legal_file_number(int file_number)
{
    return ma_file_helper(behavior_name, file_number).is_filename_legal();
}

int make_route_file(const route_file_options& options, std::istream& in, std::ostream& out,
                    std::ostream& err)
{
    // The program's lines have no lead-in.
    const error_sink errors(err);
    const named_input input{in, standard_input_name};
    const ma_file_helper ma(behavior_name, options.file_number);
    // A name that cannot be written is reported before the input is read, but
    // nothing is created before the input is good.
    output_file_replacement replacement(ma.filename());
    if (options.writing_to_file && !replacement.is_writable()) {
        // A FIFO or a device would block or act when opened: it is refused
        // as the converters refuse one.
        errors.report(replacement.names_special_file() ? "Couldn't open filename: "
                                                       : "Error opening output file: ",
                      ma.filename());
        return 1;
    }
    std::vector<double> lons, lats;
    if (!read_waypoints(input, errors, lons, lats))
        return 1;
    const int number_of_waypoints = static_cast<int>(lons.size());

    if (options.writing_to_file && !replacement.open()) {
        errors.report("Error opening output file: ", ma.filename());
        return 1;
    }
    std::ostream& o = options.writing_to_file ? replacement.file() : out;
    if (ma.write_header(o)) {
        errors.report(":( Error from write_header");
        return 1;
    }
    write_comment_line(ma, options.writing_to_file, o);
    write_behavior_arguments(ma, options.looping, number_of_waypoints, o);
    write_waypoints(ma, lons, lats, o);
    ma.write_trailer(o);

    if (options.writing_to_file) {
        if (!replacement.finish() || !replacement.commit()) {
            errors.report("Error writing output file: ", ma.filename());
            return 1;
        }
    } else if (write_failed(out)) {
        errors.report(write_error_message(standard_output_name));
        return 1;
    }
    return 0;
}
