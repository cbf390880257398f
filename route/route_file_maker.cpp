// route_file_maker: reads longitude/latitude pairs from standard input and
// writes a mission-argument file for the goto_list behaviour, to standard
// output or, with -f N, to the file goto_lNN.ma.

#include "kel_string.h"
#include "kel_time.h"
#include "ma_file_helper.h"
#include "number_reader.h"
#include "options.h"
#include "output_file_replacement.h"
#include "program_start.h"
#include "quendle_navigation.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

using quendle_mission_arguments::ma_file_helper;
using route_input::number_reader;
using route_input::read_status;

namespace {

const char* const optv[] = {"h|help", "l|loop", "t|traverse", "f?file N", nullptr};

const char* const program_version = "ver 2.0";

const std::string usage_str_tail =
    std::string("Reads longitude/latitude pairs from stdin.\n"
                "Writes a *.ma file suitable for the goto_list behavior.\n"
                "-f causes file to be written to goto_l<N>, otherwise writes to stdout.\n") +
    program_version + "\n";

const char* const waypoint_section_name = "waypoints";

void print_usage(const Options& opts)
{
    opts.usage(std::cerr, usage_str_tail.c_str());
}

void print_error(const char* message, const char* detail = "")
{
    std::cerr << message << detail << std::endl;
}

// The leading decimal integer of text, 0 when it has none, as atoi reads it.
// A number beyond the range of int is held at the nearest limit, where it
// stays outside the file numbers, instead of being wrapped into them.
int file_number_of(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

template <typename Value>
bool refuse_waypoint(int wpt, const char* coordinate, const Value& value)
{
    std::cerr << ":( wpt#" << wpt << " Bad " << coordinate << ": " << value << std::endl;
    return false;
}

// Reads one coordinate of waypoint wpt, with the message for one that is not
// a number or too long to be read.
read_status read_coordinate(number_reader& numbers, std::istream& in, int wpt,
                            const char* coordinate, double& x)
{
    const read_status status = numbers.read(in, x);
    if (status == read_status::not_a_number)
        refuse_waypoint(wpt, coordinate, "not a number");
    else if (status == read_status::too_long)
        refuse_waypoint(wpt, coordinate, kel_string::cut_short(numbers.text()));
    return status;
}

// Reads longitude/latitude pairs until the input ends; a longitude without
// its latitude at the end is dropped.  Returns false after the message for
// the first pair that is not legal or not made of numbers.
bool read_waypoints(std::istream& in, std::vector<double>& lons, std::vector<double>& lats)
{
    number_reader numbers;
    for (int wpt = 0;; ++wpt) {
        double longitude, latitude;
        const read_status longitude_read =
            read_coordinate(numbers, in, wpt, "longitude", longitude);
        if (longitude_read != read_status::number)
            return longitude_read == read_status::end_of_input;
        const read_status latitude_read = read_coordinate(numbers, in, wpt, "latitude", latitude);
        if (latitude_read != read_status::number)
            return latitude_read == read_status::end_of_input;
        if (!quendle_navigation::is_longitude_legal(longitude))
            return refuse_waypoint(wpt, "longitude", longitude);
        if (!quendle_navigation::is_latitude_legal(latitude))
            return refuse_waypoint(wpt, "latitude", latitude);
        lons.push_back(longitude);
        lats.push_back(latitude);
    }
}

void write_comment_line(const ma_file_helper& ma, bool writing_to_file, std::ostream& o)
{
    o << ma.comment_char() << " ";
    if (writing_to_file)
        o << ma.filename() << " ";
    o << " Written by route_file_maker " << program_version << " on " << kel_time::gmt_time_as_str()
      << std::endl;
}

void write_behavior_arguments(const ma_file_helper& ma, bool looping, int number_of_waypoints,
                              std::ostream& o)
{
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
    ma.write_start_section(waypoint_section_name, o);
    o.precision(4);
    o.setf(std::ios::fixed | std::ios::right | std::ios::showpoint);
    for (std::vector<double>::size_type wpt = 0; wpt < lons.size(); ++wpt)
        o << lons[wpt] << "   " << lats[wpt] << std::endl;
    ma.write_end_section(waypoint_section_name, o);
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "route_file_maker");
    bool looping = true;
    bool writing_to_file = false;
    int file_number = 0;
    Options opts(args.name(), optv);
    OptArgvIter iter(args.count(), args.words());
    int optchar;
    const char* optarg = nullptr;
    bool cmd_line_error = false;

    while ((optchar = opts(iter, optarg)) != 0) {
        switch (optchar) {
        case 'h':
            print_usage(opts);
            return 0;
        case 'l':
            looping = true;
            break;
        case 't':
            looping = false;
            break;
        case 'f':
            writing_to_file = true;
            if (optarg != nullptr)
                file_number = file_number_of(optarg);
            break;
        default:
            cmd_line_error = true;
        }
    }
    if (iter.index() != args.count()) {
        cmd_line_error = true;
        print_error(":( Extra stuff on the command line");
    }
    const ma_file_helper ma("goto_list", file_number);
    if (!ma.is_filename_legal()) {
        cmd_line_error = true;
        print_error(":( Bad filename, probably bad file_number");
    }
    if (cmd_line_error) {
        print_error(":( Error!");
        print_usage(opts);
        return 1;
    }

    // A name that cannot be written is reported before the input is read, but
    // nothing is created before the input is good.
    output_file_replacement replacement(ma.filename());
    if (writing_to_file && !replacement.is_writable()) {
        print_error("Error opening output file: ", ma.filename());
        return 1;
    }
    std::vector<double> lons, lats;
    if (!read_waypoints(std::cin, lons, lats))
        return 1;
    // std::cin reads through the C stream, which alone records a read error.
    if (std::ferror(stdin)) {
        print_error("Error reading standard input");
        return 1;
    }
    const int number_of_waypoints = static_cast<int>(lons.size());

    std::ofstream output_file;
    if (writing_to_file && !replacement.open(output_file)) {
        print_error("Error opening output file: ", ma.filename());
        return 1;
    }
    std::ostream& o = writing_to_file ? output_file : std::cout;
    if (ma.write_header(o)) {
        print_error(":( Error from write_header");
        return 1;
    }
    write_comment_line(ma, writing_to_file, o);
    write_behavior_arguments(ma, looping, number_of_waypoints, o);
    write_waypoints(ma, lons, lats, o);
    ma.write_trailer(o);

    if (writing_to_file)
        output_file.close();
    if (!o || (writing_to_file && !replacement.commit())) {
        if (writing_to_file)
            print_error("Error writing output file: ", ma.filename());
        else
            print_error("Error writing standard output");
        return 1;
    }
    return 0;
}
