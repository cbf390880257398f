// An ASCII data file, read in the pieces the input's first byte chooses: its
// header, which written and read back must be the same header; the copies
// and column filter of the filters; the MATLAB and text emitters; its rows
// read, looked up and written again; and the whole file through epoch_clip's
// and column_pick's work, which must read it in pieces as they read it
// whole, and whose output filtered again the same way must be the same
// output.

#include "column_pick_work.h"
#include "epoch_clip_work.h"
#include "fuzz_support.h"
#include "input_vector.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

using filter_work = std::function<void(const named_input& in, const named_output& out)>;

void emit(const qbd_asc_header& header)
{
    fuzz::discard_file_stream out;
    header.write_header(out);
    header.segment_filenames_to_matlab_struct(out, false);
    header.required_keys_to_matlab_struct(out, false);
    header.optional_keys_to_matlab_struct(out, true);
    header.required_keys_to_matlab_globals(out);
    header.optional_keys_to_matlab_globals(out);
    header.segment_filenames_to_matlab_exe(out);
    header.required_keys_to_matlab_exe(out);
    header.optional_keys_to_matlab_exe(out);
}

std::string written(const qbd_asc_header& header)
{
    std::ostringstream text;
    header.write_header(text);
    return text.str();
}

// Whether a written header can read back: it has as many key lines as its
// tag count says, each led by its key.  Two headers are written otherwise:
// one with two optional keys of one name, which counts both but writes the
// first; and one with a key led by a NUL, which is written as the empty
// text before the NUL (write_key_value writes key.c_str()).
bool can_read_back(const std::string& written_header)
{
    std::vector<std::string> lines;
    std::istringstream text(written_header);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::vector<std::string>::size_type label_lines = 3;
    const long key_lines = static_cast<long>(lines.size() - label_lines);
    const long tags = std::strtol(lines[2].c_str() + lines[2].find(' '), nullptr, 10);
    return key_lines == std::max(tags, 12L) &&
           std::none_of(lines.begin(), lines.end() - label_lines,
                        [](const std::string& line) { return line.empty() || line[0] == ' '; });
}

// The fields a header is written from, apart from the constants it is
// written with: the segment names in name order, as their keys are written.
std::string fields_of(const qbd_asc_header& header)
{
    std::ostringstream fields;
    fields << header.all_sensors << '\n'
           << header.filename << '\n'
           << header.the8x3_filename << '\n'
           << header.filename_extension << '\n'
           << header.filename_label << '\n'
           << header.mission_name << '\n'
           << header.fileopen_time << '\n'
           << header.sensors_per_cycle << '\n';
    std::vector<std::string> segments = header.segment_filenames;
    std::sort(segments.begin(), segments.end());
    for (const std::string& segment : segments)
        fields << segment << '\n';
    for (const qbd_sensor_info& column : header.sensor_list)
        fields << column.name << ' ' << column.units << ' ' << column.orig_bytes_of_storage << '\n';
    return fields.str();
}

// A header written and read back is the same header: it has the same
// fields and writes the same text again.
void check_read_back(const qbd_asc_header& header, const std::vector<std::size_t>& sizes)
{
    const std::string text = written(header);
    fuzz::pieces_stream in(text, sizes);
    try {
        const qbd_asc_header again(in);
        if (fields_of(again) != fields_of(header))
            fuzz::fail("the header written as\n" + text + "reads back with the fields\n" +
                       fields_of(again) + "where it has\n" + fields_of(header));
        if (written(again) != text)
            fuzz::fail("the header written as\n" + text + "is written again as\n" + written(again));
    } catch (const qbd_error& e) {
        fuzz::fail("the header written as\n" + text + "does not read back: " + e.get_err_msg());
    }
}

// What a filter wrote, and the message of the error that ended it.
struct filter_result {
    std::string output;
    std::string error;
};

filter_result filtered(const filter_work& work, std::istream& in)
{
    std::ostringstream out;
    try {
        work({in, "input"}, {out, "output"});
    } catch (const qbd_error& e) {
        return {out.str(), e.get_err_msg()};
    }
    return {out.str(), ""};
}

filter_result filtered(const filter_work& work, const std::string& text,
                       const std::vector<std::size_t>& sizes)
{
    fuzz::pieces_stream in(text, sizes);
    return filtered(work, in);
}

std::string shown(const filter_result& result)
{
    return result.output + (result.error.empty() ? "" : "and fails with: " + result.error);
}

// The text with suffix added to its header's file name as a filter adds it.
std::string with_filename_suffix(std::string text, const std::string& suffix)
{
    const std::string key = "\nfilename: ";
    const std::string::size_type line = text.find(key);
    if (line == std::string::npos)
        fuzz::fail("a filter's output has no file name:\n" + text);
    text.insert(text.find('\n', line + key.size()), "-" + suffix);
    return text;
}

struct filter {
    const char* name;
    filter_work work;
    const char* filename_suffix;
};

// A filter reads the text in pieces as it reads it whole; returns what it
// gives.
filter_result check_read_in_pieces(const filter& f, const fuzz::pieced_input& input)
{
    const filter_result pieces = filtered(f.work, input.text, input.sizes);
    std::istringstream whole_text(input.text);
    const filter_result whole = filtered(f.work, whole_text);
    if (pieces.output != whole.output || pieces.error != whole.error)
        fuzz::fail(std::string(f.name) + " reads the text in pieces as\n" + shown(pieces) +
                   "\nand whole as\n" + shown(whole));
    return pieces;
}

// A filter's output filtered again the same way is the same output, but
// for one more suffix on the file name.
void check_filtered_again(const filter& f, const std::string& once,
                          const std::vector<std::size_t>& sizes)
{
    const filter_result twice = filtered(f.work, once, sizes);
    if (!twice.error.empty() || twice.output != with_filename_suffix(once, f.filename_suffix))
        fuzz::fail(std::string(f.name) + " gives\n" + once + "and over that\n" + shown(twice));
}

// epoch_clip on either clock with a window that holds every number, and
// column_pick passing the columns named.  Only a file whose header reads
// back can be filtered again.
void check_filters(const fuzz::pieced_input& input, const InputVector& names,
                   bool header_reads_back)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const filter filters[] = {
        {"epoch_clip on the mission's clock",
         [&](const named_input& in, const named_output& out) {
             clip_rows(in, out, false, -infinity, infinity);
         },
         "tf"},
        {"epoch_clip on the epoch clock",
         [&](const named_input& in, const named_output& out) {
             clip_rows(in, out, true, -infinity, infinity);
         },
         "tf"},
        {"column_pick",
         [&](const named_input& in, const named_output& out) { pick_columns(in, out, names); },
         "sf"},
    };
    for (const filter& f : filters) {
        const filter_result once = check_read_in_pieces(f, input);
        if (header_reads_back && once.error.empty())
            check_filtered_again(f, once.output, input.sizes);
    }
}

// The clock lookups of the filters, the merge and the converters.
void look_up_clocks(const qbd_sensor_value_collection& row, const qbd_asc_header& header)
{
    for (const char* clock :
         {"m_present_time", "sci_m_present_time", "m_present_secs_into_mission"}) {
        try {
            row.lookup_as_double(header.sensor_list, clock);
            row.is_valid(header.sensor_list, clock);
        } catch (const qbd_error&) {
        }
    }
}

// Every other column by name.
InputVector every_other_column(const qbd_asc_header& header)
{
    InputVector names;
    for (std::vector<qbd_sensor_info>::size_type i = 0; i < header.sensor_list.size(); i += 2)
        names.push_back(header.sensor_list[i].name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::pieced_input input = fuzz::take_piece_sizes(data, size);
    fuzz::pieces_stream in(input.text, input.sizes);
    try {
        const qbd_asc_header header(in);
        emit(header);
        const InputVector names = every_other_column(header);
        qbd_asc_header picked(header, "sf");
        picked.filter_sensors(names.filter_mask(header.sensor_list));
        emit(picked);
        const bool header_reads_back = can_read_back(written(header));
        if (header_reads_back) {
            check_read_back(header, input.sizes);
            check_read_back(picked, input.sizes);
        }
        check_filters(input, names, header_reads_back);

        fuzz::discard_stream out;
        qbd_sensor_value_collection row(header);
        // The first row as one line, as the basic converter reads it.
        std::string first_line;
        std::getline(in, first_line);
        row.read_asc(first_line);
        look_up_clocks(row, header);
        row.write_asc(header, out);
        // A row of no columns reads nothing: the programs stop there too.
        while (row.sensors_per_cycle > 0 && row.read_asc(in)) {
            look_up_clocks(row, header);
            row.write_asc(header, out);
        }
    } catch (const qbd_error&) {
    }
    return 0;
}
