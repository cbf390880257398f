#ifndef QBD_SENSOR_INFO_H
#define QBD_SENSOR_INFO_H

#include "qbd_support.h"

#include <istream>
#include <string>

namespace quendle_binary_data {

// Describes one column of a data file.
class qbd_sensor_info : private qbd_support {
public:
    bool is_in_input_file;  // the sensor's values are present in the data file
    std::string name;
    std::string units;
    int orig_bytes_of_storage;  // width of a value in the binary data file: 1, 2, 4 or 8

    qbd_sensor_info();

    void reset();

    // Parses one sensor line of a binary data file: "s:", the in-file flag,
    // the line's number (must be expected_sensor_num), the number in the data
    // stream (must equal it when all_sensors), the width, name and units.
    // Returns the in-file flag.
    bool read_sensor_info_line(std::istream& ins, bool all_sensors, int expected_sensor_num);

    // Equal in name, units and width; presence in a file is not compared.
    bool operator==(const qbd_sensor_info& them) const;

private:
    int read_line_number(std::istream& ins);
};

}  // namespace quendle_binary_data

#endif
