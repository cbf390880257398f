#ifndef INPUT_VECTOR_H
#define INPUT_VECTOR_H

#include "qbd_sensor_info.h"

#include <ostream>
#include <string>
#include <vector>

// An ordered list of words standing for sensor names, filled from item files
// (words separated by any white space) and by its user, and turned into a
// pass-through mask over a header's sensor list.
struct InputVector : public std::vector<std::string> {
    InputVector();
    ~InputVector();

    // Appends every word of the file, in file order; throws qbd_error
    // "Could not open item file" when it cannot be opened (or is a
    // directory), and io_failure_error "Error reading item file: " +
    // filename when a read of it fails, adding no word then.
    void push_back_file(const std::string& filename);
    // Writes every word on a line of its own.
    void write_items(std::ostream& output) const;
    // One flag per entry of sensor_list: whether its name is one of the words.
    std::vector<bool>
    filter_mask(const std::vector<quendle_binary_data::qbd_sensor_info>& sensor_list) const;
};

#endif
