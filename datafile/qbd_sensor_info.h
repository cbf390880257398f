#ifndef QBD_SENSOR_INFO_H
#define QBD_SENSOR_INFO_H

#include "qbd_support.h"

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

    // Equal in name, units and width; presence in a file is not compared.
    bool operator==(const qbd_sensor_info& them) const;
};

}  // namespace quendle_binary_data

#endif
