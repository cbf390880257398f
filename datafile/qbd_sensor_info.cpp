/*
 * Parses one sensor line of a binary data file's header into a column description and compares
 * such descriptions. Number words are first read whole as text and only then converted, so an
 * error can quote what stood there. Fields are filled in the order of the line, and the checks
 * that depend on all_sensors come last, when the whole line has been read.
 */
#include "qbd_sensor_info.h"

#include "qbd_error.h"
#include "word_reader.h"

#include <sstream>

namespace quendle_binary_data {

namespace {

// A number word of a sensor line: a whole decimal integer, else not a number.
bool to_line_number(const std::string& word, int& number)
{
    // The eof test rejects trailing characters: "12" gives 12, while "12x", an empty word or a
    // number too large for an int fails.
    std::istringstream in(word);
    return (in >> number) && (in >> std::ws).eof();
}

}  // namespace

qbd_sensor_info::qbd_sensor_info()
{
    reset();
}

void qbd_sensor_info::reset()
{
    is_in_input_file = false;
    name.clear();
    units.clear();
    orig_bytes_of_storage = 0;
}

bool qbd_sensor_info::operator==(const qbd_sensor_info& them) const
{
    return name == them.name && units == them.units &&
           orig_bytes_of_storage == them.orig_bytes_of_storage;
}

bool qbd_sensor_info::read_sensor_info_line(std::istream& ins, bool all_sensors,
                                            int expected_sensor_num)
{
    return qbd_errors_only([&] {
        // Clears what an earlier line left, so fields not reached before an error are empty or
        // zero.
        reset();
        parse_header_line(ins, "s:", is_in_input_file);

        const int number_in_file = read_line_number(ins);
        if (number_in_file != expected_sensor_num) {
            std::ostringstream msg;
            msg << "Sensor info line mismatch" << expect_str() << expected_sensor_num << got_str()
                << number_in_file;
            throw qbd_error(msg);
        }
        // Read even when all_sensors is false, since the width comes after it; only its check
        // below is conditional.
        const int number_in_stream = read_line_number(ins);
        // The width is not checked here; a width other than 1, 2, 4 or 8 makes
        // qbd_sensor_value::read_sensor_value throw.
        orig_bytes_of_storage = read_line_number(ins);
        if (read_word(ins, name, "a sensor name"))
            read_word(ins, units, "the units of " + name);

        if (all_sensors) {
            if (!is_in_input_file)
                throw qbd_error("all_sensors, but ", name.c_str(), " not in input file");
            if (number_in_stream != number_in_file) {
                std::ostringstream msg;
                msg << "all_sensors, but numb in file bad" << expect_str() << number_in_file
                    << got_str() << number_in_stream;
                throw qbd_error(msg);
            }
        }
        return is_in_input_file;
    });
}

int qbd_sensor_info::read_line_number(std::istream& ins)
{
    std::string word;
    const bool too_long = read_number_word(ins, word) == word_read_result::too_long;
    // Not initialised, as it is used only after to_line_number has succeeded.
    int number;
    if (too_long || !to_line_number(word, number)) {
        std::ostringstream msg;
        msg << "Sensor info line mismatch" << expect_str() << "a number" << got_str()
            << (too_long ? cut_short(word) : word);
        throw qbd_error(msg);
    }
    return number;
}

}  // namespace quendle_binary_data
