#ifndef QBD_SENSOR_CYCLE_STATE_H
#define QBD_SENSOR_CYCLE_STATE_H

#include <istream>
#include <vector>

namespace quendle_binary_data {

class qbd_header;

// The decoded 2-bit state codes of one data cycle: per sensor, whether a new
// value follows in the cycle (code 2), whether the last value holds again
// (code 1), or neither (codes 0 and 3, or no code at all).
class qbd_sensor_cycle_state {
public:
    explicit qbd_sensor_cycle_state(const qbd_header& hdr);

    // Reads the cycle's state_bytes_per_cycle state bytes.
    void read_state(std::istream& ins);
    // i must lie in 0 to sensors_per_cycle - 1.
    bool in_data_stream(int i) const { return _updated_with_new_value[i]; }
    bool updated_with_same_value(int i) const { return _updated_with_same_value[i]; }
    bool not_updated(int i) const { return !in_data_stream(i) && !updated_with_same_value(i); }

private:
    std::vector<bool> _updated_with_same_value;
    std::vector<bool> _updated_with_new_value;
    int _sensors_per_cycle;
    int _state_bytes_per_cycle;
};

std::istream& operator>>(std::istream& ins, qbd_sensor_cycle_state& state);

}  // namespace quendle_binary_data

#endif
