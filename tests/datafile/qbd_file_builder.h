#ifndef QBD_FILE_BUILDER_H
#define QBD_FILE_BUILDER_H

// Builds binary data files (and sensor-list cache files) byte by byte for the
// tests: key lines, sensor lines, the known-value check cycle, data cycles
// with their state bytes and big-endian values, and the end mark.

#include "qbd_sensor_info.h"

#include <string>
#include <utility>
#include <vector>

namespace qbd_test {

// Big-endian encodings of the binary numbers of a data file.
std::string be_int8(int value);
std::string be_int16(int value);
std::string be_float(float value);
std::string be_double(double value);

// State bytes for the given 2-bit codes in sensor order, four codes per byte
// from the high bits down; padded with zero bits to byte_count bytes.
std::string state_bytes(const std::vector<int>& codes, int byte_count);

// The known-value check cycle with the given tag; the double is there only
// when with_double is set.
std::string check_cycle(bool with_double, char tag = 's');

// One sensor line, each word as written in the file.
struct sensor_line {
    std::string flag;
    std::string number;
    std::string stream_number;
    int bytes;
    std::string name;
    std::string units;

    std::string text() const;
};

// One sensor of a data cycle: its state code and, with code 2, its value.
struct sample {
    int code;
    double value;
};

class qbd_file_builder {
public:
    // Fourteen key lines, encoding_ver 5, no sensors, not factored.
    qbd_file_builder();

    // Key lines in file order: key and value as written. An empty value is
    // filled in when written: num_ascii_tags:, total_num_sensors:,
    // sensors_per_cycle: and state_bytes_per_cycle: from the keys and
    // sensors, sensor_list_crc: (0xabcd) in the notation of encoding_ver:.
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<sensor_line> sensors;

    // Gives an existing key line a value.
    qbd_file_builder& set(const std::string& key, const std::string& value);
    qbd_file_builder& add_sensor(const std::string& name, const std::string& units, int bytes,
                                 bool in_file = true);
    // Sets sensor_list_factored: and leaves the sensor lines out of the file.
    qbd_file_builder& factor();

    std::string value_of(const std::string& key) const;
    std::string key_lines() const;
    // The sensor lines, each ended by a line feed: also a cache file's contents.
    std::string sensor_lines() const;
    // Key lines, then the sensor lines unless factored.
    std::string header() const;
    // The check cycle, with the double when encoding_ver is above 1.
    std::string known_cycle() const;
    // A data cycle: 'd', state_bytes_per_cycle state bytes and the values of
    // the samples with code 2, each in its in-file sensor's width.
    std::string cycle(const std::vector<sample>& samples) const;
    // Header, check cycle, the cycles and, when end_mark, the 'X'.
    std::string file(const std::vector<std::vector<sample>>& cycles, bool end_mark = true) const;

private:
    std::vector<sensor_line> infile_sensors() const;
    std::string counted_value(const std::string& key) const;

    bool _factored = false;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// Three sensors, prefix followed by depth (4 bytes), gone (2 bytes, not in
// the data cycles) and roll (8 bytes).
qbd_file_builder sample_sensors(const std::string& prefix = "m_");

// The message of the qbd_error that reading a header from bytes throws, or
// "(no error)".
std::string header_error(const std::string& bytes, bool read_abbrv_hdr = false);

std::vector<std::string>
sensor_names(const std::vector<quendle_binary_data::qbd_sensor_info>& list);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::string path;
};

}  // namespace qbd_test

#endif
