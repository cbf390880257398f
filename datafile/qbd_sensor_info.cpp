#include "qbd_sensor_info.h"

namespace quendle_binary_data {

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

}  // namespace quendle_binary_data
