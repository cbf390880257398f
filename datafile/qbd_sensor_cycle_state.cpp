#include "qbd_sensor_cycle_state.h"

#include "qbd_header.h"

#include <algorithm>

namespace quendle_binary_data {

namespace {

const int bits_per_field = 2;
const int field_mask = 3;
const int top_field_shift = 6;
const int fields_per_byte = 4;
const int byte_mask = 0xFF;

const int code_same_value = 1;
const int code_new_value = 2;

}  // namespace

qbd_sensor_cycle_state::qbd_sensor_cycle_state(const qbd_header& hdr)
    : _updated_with_same_value(std::max(0, hdr.sensors_per_cycle), false),
      _updated_with_new_value(std::max(0, hdr.sensors_per_cycle), false),
      _sensors_per_cycle(hdr.sensors_per_cycle),
      _state_bytes_per_cycle(hdr.state_bytes_per_cycle)
{}

void qbd_sensor_cycle_state::read_state(std::istream& ins)
{
    std::fill(_updated_with_same_value.begin(), _updated_with_same_value.end(), false);
    std::fill(_updated_with_new_value.begin(), _updated_with_new_value.end(), false);

    int n = 0;
    for (int b = 0; b < _state_bytes_per_cycle; ++b) {
        int c = ins.get();
        // A missing byte holds four codes 3: its sensors and all later ones
        // stay not updated, so nothing more needs reading.
        if (c == std::istream::traits_type::eof())
            break;
        // Once every sensor has its code the remaining bytes are only consumed.
        for (int f = 0; f < fields_per_byte && n < _sensors_per_cycle; ++f, ++n) {
            const int code = (c >> top_field_shift) & field_mask;
            _updated_with_same_value[n] = code == code_same_value;
            _updated_with_new_value[n] = code == code_new_value;
            c = (c << bits_per_field) & byte_mask;
        }
    }
}

std::istream& operator>>(std::istream& ins, qbd_sensor_cycle_state& state)
{
    state.read_state(ins);
    return ins;
}

}  // namespace quendle_binary_data
