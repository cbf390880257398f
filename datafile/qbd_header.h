#ifndef QBD_HEADER_H
#define QBD_HEADER_H

#include "qbd_reqd_header.h"
#include "qbd_sensor_info.h"
#include "qbd_swab.h"

#include <cstdint>
#include <ctime>
#include <istream>
#include <string>
#include <vector>

namespace quendle_binary_data {

// Sensor-list cache settings, process-wide. When add_to_cache is set, every
// full header read whose sensor lines are in the data file writes them to a
// cache file in cache_path.
extern bool add_to_cache;
extern std::string cache_path;

void start_adding_to_cache();
void stop_adding_to_cache();
bool get_adding_to_cache();
// cache_path becomes $DIZIZU_RODIZI_ZER followed by "cache" (a slash between
// unless the value ends in one of : / \), or "./cache" when the variable is
// unset or empty.
void init_cache_path();
void set_cache_path(const std::string& s);
std::string get_cache_path();
// Makes the directory path with every missing parent (mode 0755); true when
// path ends up an existing directory.
bool create_entire_path(const std::string& path);

// The parsed header of one binary data file. The stream is read, not owned:
// it must outlive the header and every copy of it.
class qbd_header : public qbd_reqd_header {
public:
    // Reads the key lines; unless read_abbrv_hdr, also the sensor lines and
    // the check cycle, leaving ins at the first data cycle.
    qbd_header(std::istream& ins, const char* filename, bool read_abbrv_hdr);
    // Only an allocation failure can stop a copy, and that ends the program.
    qbd_header(const qbd_header& them) noexcept = default;
    // A copy whose reads fail, for keeping a header after its file's stream
    // is gone.
    qbd_header(const qbd_header& them, no_stream_t) noexcept;
    qbd_header& operator=(const qbd_header&) = delete;

    // Whether a sensor that a cycle does not update keeps its last value.
    bool are_filling() const { return false; }
    // True when this header's open time is earlier than them's.
    bool operator<(const qbd_header& them) const;

    bool all_sensors;
    std::string the8x3_filename;
    std::string full_filename;
    std::string filename_extension;
    std::string mission_name;
    std::string fileopen_time;
    struct tm fileopen_time_struct;
    int total_num_sensors;
    int sensors_per_cycle;
    int state_bytes_per_cycle;
    std::uint32_t sensor_list_crc;
    bool sensor_list_factored;
    std::vector<qbd_sensor_info> full_sensor_list;
    std::vector<qbd_sensor_info> infile_sensor_list;
    qbd_swab swab_info;

private:
    void read_and_parse_header();
    struct tm set_fileopen_time_struct();
    bool are_doubles_in_file() const { return encoding_ver > 1; }
    void read_and_parse_sensor_info();
    void read_known_data_line();

    void read_sensor_lines(std::istream& source, std::ostream* cache);
    bool copy_sensor_line(qbd_sensor_info& info, int sensor_num, std::ostream& cache);
};

}  // namespace quendle_binary_data

#endif
