#include "qbd_header.h"

#include "kel_time.h"
#include "qbd_error.h"
#include "qbd_sensor_value.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>

namespace quendle_binary_data {

namespace {

const int expected_number_of_sensors = 300;
const char default_cache_path[] = "./cache";

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// A path that ends like this takes a file name right after it.
bool ends_in_separator(const std::string& path)
{
    return !path.empty() && (is_separator(path.back()) || path.back() == ':');
}

std::string cache_file_name(std::uint32_t crc)
{
    std::ostringstream name;
    name << (cache_path.empty() ? default_cache_path : cache_path);
    if (!ends_in_separator(name.str()))
        name << '/';
    name << std::hex << std::setw(8) << std::setfill('0') << crc << ".cac";
    return name.str();
}

}  // namespace

bool add_to_cache = false;
std::string cache_path = default_cache_path;

void start_adding_to_cache()
{
    add_to_cache = true;
}

void stop_adding_to_cache()
{
    add_to_cache = false;
}

bool get_adding_to_cache()
{
    return add_to_cache;
}

void init_cache_path()
{
    cache_path = default_cache_path;
    const char* dir = std::getenv("DIZIZU_RODIZI_ZER");
    if (dir == nullptr || *dir == '\0')
        return;
    cache_path = dir;
    if (!ends_in_separator(cache_path))
        cache_path += '/';
    cache_path += "cache";
}

void set_cache_path(const std::string& s)
{
    cache_path = s;
}

std::string get_cache_path()
{
    return cache_path;
}

bool create_entire_path(const std::string& path)
{
    // "a/b/" names the directory "a/b".
    if (path.size() > 1 && is_separator(path.back()))
        return create_entire_path(path.substr(0, path.size() - 1));

    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);

    const std::string::size_type sep = path.find_last_of("/\\");
    if (sep != std::string::npos && sep > 0 && !create_entire_path(path.substr(0, sep)))
        return false;
    return mkdir(path.c_str(), 0755) == 0;
}

qbd_header::qbd_header(const qbd_header& them, no_stream_t) noexcept
    : qbd_reqd_header(them, no_stream),
      all_sensors(them.all_sensors),
      the8x3_filename(them.the8x3_filename),
      full_filename(them.full_filename),
      filename_extension(them.filename_extension),
      mission_name(them.mission_name),
      fileopen_time(them.fileopen_time),
      fileopen_time_struct(them.fileopen_time_struct),
      total_num_sensors(them.total_num_sensors),
      sensors_per_cycle(them.sensors_per_cycle),
      state_bytes_per_cycle(them.state_bytes_per_cycle),
      sensor_list_crc(them.sensor_list_crc),
      sensor_list_factored(them.sensor_list_factored),
      full_sensor_list(them.full_sensor_list),
      infile_sensor_list(them.infile_sensor_list),
      swab_info(them.swab_info)
{}

qbd_header::qbd_header(std::istream& ins, const char* filename, bool read_abbrv_hdr)
try : qbd_reqd_header(ins, filename), all_sensors(false), fileopen_time_struct(),
    total_num_sensors(0), sensors_per_cycle(0), state_bytes_per_cycle(0), sensor_list_crc(0),
    sensor_list_factored(false) {
    full_sensor_list.reserve(expected_number_of_sensors);
    read_and_parse_header();
    if (!read_abbrv_hdr) {
        read_and_parse_sensor_info();
        _ins >> std::ws;
        read_known_data_line();
    }
} catch (const qbd_error&) {
    throw;
} catch (...) {
    pass_on_allocation_failure_or_end();
}

bool qbd_header::operator<(const qbd_header& them) const
{
    const struct tm& a = fileopen_time_struct;
    const struct tm& b = them.fileopen_time_struct;
    const int ours[] = {a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec};
    const int theirs[] = {b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
    return std::lexicographical_compare(std::begin(ours), std::end(ours), std::begin(theirs),
                                        std::end(theirs));
}

void qbd_header::read_and_parse_header()
{
    int n = do_reqd_header_lines("QBD(quendle_binary_data)file");

    do_a_header_line("all_sensors:", all_sensors);
    do_a_header_line("the8x3_filename:", the8x3_filename);
    do_a_header_line("full_filename:", full_filename);
    do_a_header_line("filename_extension:", filename_extension);
    do_a_header_line("mission_name:", mission_name);
    do_a_header_line("fileopen_time:", fileopen_time);
    do_a_header_line("total_num_sensors:", total_num_sensors);
    do_a_header_line("sensors_per_cycle:", sensors_per_cycle);
    do_a_header_line("state_bytes_per_cycle:", state_bytes_per_cycle);
    n += 9;

    if (num_ascii_tags > n + 1) {
        if (encoding_ver > 4)
            do_a_header_line_hex("sensor_list_crc:", sensor_list_crc);
        else
            do_a_header_line("sensor_list_crc:", sensor_list_crc);
        do_a_header_line("sensor_list_factored:", sensor_list_factored);
        n += 2;
    }
    // A failed stream reads nothing more, so a count far beyond the end of
    // the file stops there instead of spinning through the rest of it.
    for (; n < num_ascii_tags && _ins; ++n)
        eat_a_header_line();

    set_fileopen_time_struct();
}

struct tm qbd_header::set_fileopen_time_struct()
{
    std::string text(fileopen_time);
    std::replace(text.begin(), text.end(), '_', ' ');
    if (kel_time::asctime_to_time_struct(text, fileopen_time_struct))
        throw qbd_error("Bad fileopen_time ", fileopen_time.c_str());
    return fileopen_time_struct;
}

void qbd_header::read_and_parse_sensor_info()
{
    const bool cache_in_use = encoding_ver > 3 && num_ascii_tags > 13;
    const bool read_existing_cache_file = cache_in_use && sensor_list_factored;
    const bool write_new_cache_file = cache_in_use && !sensor_list_factored && add_to_cache;

    if (read_existing_cache_file) {
        const std::string name = cache_file_name(sensor_list_crc);
        std::ifstream cache(name.c_str());
        if (!cache)
            throw qbd_error("Can't open cache file ", name.c_str());
        read_sensor_lines(cache, nullptr);
    } else if (write_new_cache_file) {
        const std::string name = cache_file_name(sensor_list_crc);
        std::ofstream cache(name.c_str(), std::ios::out | std::ios::trunc);
        if (!cache)
            throw qbd_error("Can't create cache file ", name.c_str());
        try {
            read_sensor_lines(_ins, &cache);
        } catch (...) {
            // Never leave a half-written list where later reads would find it.
            cache.close();
            std::remove(name.c_str());
            throw;
        }
    } else {
        read_sensor_lines(_ins, nullptr);
    }
}

// Reads total_num_sensors lines from source into the two lists, copying each
// line read from the data stream to cache when cache is given.
void qbd_header::read_sensor_lines(std::istream& source, std::ostream* cache)
{
    for (int i = 0; i < total_num_sensors; ++i) {
        qbd_sensor_info info;
        const bool in_file = cache ? copy_sensor_line(info, i, *cache)
                                   : info.read_sensor_info_line(source, all_sensors, i);
        full_sensor_list.push_back(info);
        if (in_file)
            infile_sensor_list.push_back(info);
    }
}

// Parses one sensor line from the data stream and writes the text the parser
// consumed (without the white space before it) as one line to the cache. So
// the cache holds what was parsed whatever the layout of the data file:
// extra blanks, carriage returns or blank lines cannot shift its lines.
bool qbd_header::copy_sensor_line(qbd_sensor_info& info, int sensor_num, std::ostream& cache)
{
    const std::streampos start = _ins.tellg();
    if (start == std::streampos(-1))
        throw qbd_error("Can't obtain stream position in data file");
    // Nothing but white space left: the line is missing from the data file.
    if ((_ins >> std::ws).eof())
        throw qbd_error("Failed to read sensor line from data file");

    const bool in_file = info.read_sensor_info_line(_ins, all_sensors, sensor_num);
    const std::ios::iostate after_line = _ins.rdstate();
    _ins.clear();
    const std::streampos end = _ins.tellg();
    // A line whose last words could not be read is not copied.
    if ((after_line & std::ios::failbit) || end == std::streampos(-1))
        throw qbd_error("Failed to read sensor line from data file");
    if (!_ins.seekg(start))
        throw qbd_error("Can't restore stream position in data file");

    std::string text(static_cast<std::size_t>(end - start), '\0');
    if (!_ins.read(&text[0], static_cast<std::streamsize>(text.size())))
        throw qbd_error("Failed to read sensor line from data file");
    _ins.setstate(after_line);

    text.erase(0, text.find_first_not_of(" \t\n\r\v\f"));
    cache << text << '\n' << std::flush;
    if (!cache)
        throw qbd_error("Failed to write sensor line to cache file");
    return in_file;
}

void qbd_header::read_known_data_line()
{
    // An 'X' or the end of input in place of the tag is not an error here:
    // the sample values that follow decide.
    read_cycle_tag(_ins, 's');

    qbd_sensor_value sample;
    sample.figure_swab(_ins, static_cast<unsigned char>('a'), swab_info);
    sample.figure_swab(_ins, 4660, swab_info);
    sample.figure_swab(_ins, 123.456f, swab_info);
    if (are_doubles_in_file())
        sample.figure_swab(_ins, 123456789.12345, swab_info);
}

}  // namespace quendle_binary_data
