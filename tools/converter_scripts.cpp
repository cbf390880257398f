#include "converter_scripts.h"

#include "converter_support.h"
#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"
#include "word_reader.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

using namespace quendle_binary_data;

namespace {

// Far beyond the length of any real row, and the bound of what input
// without a line feed can make the first line cost.
const std::string::size_type max_first_line_length = 4 * 1024 * 1024;

// The first data line with its line feed.  Input that ends before a line
// feed has no data line; a longer line than max_first_line_length is refused.
std::string read_first_data_line(std::istream& ins)
{
    std::string line;
    char c;
    while (ins.get(c)) {
        line += c;
        if (c == '\n')
            return line;
        if (line.size() > max_first_line_length) {
            std::ostringstream emsg;
            emsg << "Wrong value for the first data line, exp=at most " << max_first_line_length
                 << " characters, got=" << cut_short(line);
            throw qbd_error(emsg);
        }
    }
    throw qbd_error("Input *.qba file has no data in it, you might try qbdcat -o");
}

// The clock of the start time: m_present_time, else sci_m_present_time.
std::string start_clock_name(const qbd_asc_header& hdr, const qbd_sensor_value_collection& row)
{
    const std::string vehicle_clock = "m_present_time";
    if (row.column_of(hdr.sensor_list, vehicle_clock) >= 0)
        return vehicle_clock;
    const std::string science_clock = "sci_m_present_time";
    // Called for its error alone: a header with neither clock is refused
    // with "is_valid(): Unknown sensor: sci_m_present_time".
    static_cast<void>(row.is_valid(hdr.sensor_list, science_clock));
    return science_clock;
}

// The base name is also a variable name inside the script.
void check_base_filename(const qbd_asc_header& hdr)
{
    const std::string base_filename = base_matlab_filename(hdr, mfile_basic_names.base_suffix);
    if (!is_matlab_name(base_filename)) {
        std::ostringstream emsg;
        emsg << "Couldn't open filename: " << base_filename << ".m";
        throw qbd_error(emsg);
    }
}

}  // namespace

std::string take_mfile_basic_first_data_line(const qbd_asc_header& hdr, std::istream& ins,
                                             double& start_secs_since_eden)
{
    const std::string first_data_line = read_first_data_line(ins);
    // Reading the row from a text consumes the text: a copy of the line is
    // read, the line itself goes whole into the data file.
    std::string unread_line = first_data_line;
    qbd_sensor_value_collection first_line_values(hdr);
    first_line_values.read_asc(unread_line);
    const std::string clock_name = start_clock_name(hdr, first_line_values);
    start_secs_since_eden = first_line_values.lookup_as_double(hdr.sensor_list, clock_name);
    check_base_filename(hdr);
    return first_data_line;
}

void write_mfile_basic_script(const qbd_asc_header& hdr, double start_secs_since_eden,
                              std::ostream& mf)
{
    qbd_errors_only([&] {
        const std::string base_filename = base_matlab_filename(hdr, mfile_basic_names.base_suffix);
        write_script_opening(mf, hdr, base_filename, "run_name");
        mf << "clear time0" << std::endl << "start = ";
        if (start_secs_since_eden < 0)
            mf << "NaN";
        else if (std::isnan(start_secs_since_eden))
            mf << "nan";  // whatever its sign bit says
        else
            mf << start_secs_since_eden;
        mf << " ;" << std::endl;
        for (int i = 0; i < hdr.sensors_per_cycle; ++i) {
            const std::string& name = hdr.sensor_list[i].name;
            if (is_matlab_name(name))
                mf << "global " << name << std::endl << name << " = " << i + 1 << " ;" << std::endl;
        }
        mf << "load('" << base_filename << ".dat')" << std::endl
           << "data = " << base_filename << ";" << std::endl
           << "clear " << base_filename << std::endl;
    });
}

void write_mfile_lookup_script(const qbd_asc_header& hdr, std::ostream& mf)
{
    qbd_errors_only([&] {
        const std::string base_filename =
            base_matlab_filename(hdr, mfile_lookup_names.base_suffix);
        write_script_opening(mf, hdr, base_filename, "sensor_lookup");
        mf << "sensor_lookup = struct(...\n";
        // Every entry but the last continues the call; the header's entries,
        // when there are any, come after the sensors and close it.
        const bool header_entries = hdr.hasOptionalKeys();
        const int n = hdr.sensors_per_cycle;
        for (int i = 1; i <= n; ++i) {
            const std::string name_copy =
                hdr.sensor_list[i - 1].name.substr(0, max_written_name_length);
            mf << "'" << matlab_quoted(name_copy) << "'," << i
               << (i < n || header_entries ? " ,...\n" : ");\n");
        }
        if (header_entries) {
            hdr.segment_filenames_to_matlab_struct(mf, false);
            hdr.required_keys_to_matlab_struct(mf, false);
            hdr.optional_keys_to_matlab_struct(mf, true);
        } else if (n == 0) {
            mf << ");\n";
        }
        mf << "data = load('" << matlab_quoted(base_filename) << ".dat');\n";
    });
}

void write_txt_export_index(const qbd_asc_header& hdr, std::ostream& mf)
{
    qbd_errors_only([&] {
        mf << "run_name = '" << matlab_quoted(hdr.filename_label) << "';\n";
        if (hdr.hasOptionalKeys()) {
            hdr.segment_filenames_to_matlab_exe(mf);
            hdr.required_keys_to_matlab_exe(mf);
            hdr.optional_keys_to_matlab_exe(mf);
        }
        for (int i = 1; i <= hdr.sensors_per_cycle; ++i) {
            const std::string name_copy =
                hdr.sensor_list[i - 1].name.substr(0, max_written_name_length);
            mf << name_copy << " = " << i << " ;\n";
        }
    });
}
