// rows_since: copies the rows of the ASCII data file on standard input whose
// m_present_time is at or after the time given to standard output, and then
// says how many of how many rows that was, with the installed data-file
// library and the common utilities that come with it.

#include <quendle_glider_tools/kel_string.h>
#include <quendle_glider_tools/qbd_asc_header.h>
#include <quendle_glider_tools/qbd_error.h>
#include <quendle_glider_tools/qbd_row_writer.h>
#include <quendle_glider_tools/qbd_sensor_value_collection.h>

#include <iostream>

using quendle_binary_data::qbd_asc_header;
using quendle_binary_data::qbd_error;
using quendle_binary_data::qbd_row_writer;
using quendle_binary_data::qbd_sensor_value_collection;

int main(int argc, char* argv[])
{
    double earliest = 0;
    if (argc != 2 || kel_string::to_double(argv[1], earliest)) {
        std::cerr << "usage: rows_since earliest_time < file.qba\n";
        return 2;
    }
    try {
        qbd_asc_header header(std::cin);
        qbd_sensor_value_collection row(header);
        qbd_row_writer row_out(header, std::cout);
        int rows = 0;
        int rows_since = 0;
        while (row.read_asc(std::cin)) {
            ++rows;
            if (row.lookup_as_double(header.sensor_list, "m_present_time") >= earliest) {
                ++rows_since;
                row.write_asc(row_out);
            }
        }
        std::cout << header.filename << ": " << rows_since << " of " << rows << " rows\n";
    } catch (const qbd_error& err) {
        std::cerr << "rows_since: " << err.get_err_msg() << '\n';
        return 1;
    }
    return 0;
}
