#include "qbd_sensor_value.h"

#include "kel_string.h"
#include "qbd_error.h"

#include <limits>

namespace quendle_binary_data {

qbd_sensor_value::qbd_sensor_value() : __is_valid(false), _data_type(has_not_been_set)
{
    _data.dvalue = 0;
}

int qbd_sensor_value::get_int() const
{
    return qbd_errors_only([&] {
        if (!is_int())
            throw qbd_error("qbd_sensor_value::get_int() Value is NOT integer");
        return _data.ivalue;
    });
}

float qbd_sensor_value::get_float() const
{
    return qbd_errors_only([&] {
        if (!is_float())
            throw qbd_error("qbd_sensor_value::get_float() Value is NOT float");
        return _data.fvalue;
    });
}

double qbd_sensor_value::get_double() const
{
    return qbd_errors_only([&] {
        if (!is_double())
            throw qbd_error("qbd_sensor_value::get_double() Value is NOT double");
        return _data.dvalue;
    });
}

double qbd_sensor_value::read_asc_double(const std::string& str)
{
    const double invalid = std::numeric_limits<double>::infinity();
    reset();
    if (str == invalid_sensor_str())
        return invalid;
    // On failure the conversion leaves positive infinity in dvalue.
    if (kel_string::to_double(str, _data.dvalue))
        return invalid;
    validate(isa_double);
    return _data.dvalue;
}

double qbd_sensor_value::read_asc_double(std::istream& ins)
{
    // One buffer for every token read, so that reading rows allocates nothing
    // once it has grown to the longest token.  The library is single-threaded.
    static std::string token;
    token.clear();
    ins >> token;
    return read_asc_double(token);
}

}  // namespace quendle_binary_data
