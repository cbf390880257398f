#include "qbd_reader.h"

#include "qbd_asc_header.h"
#include "qbd_error.h"
#include "qbd_sensor_value_collection.h"
#include "read_failure.h"

#include <cerrno>
#include <sstream>

namespace quendle_binary_data {

qbd_reader::qbd_reader(const char* input_filename, std::ostream& outs, bool output_header,
                       bool output_initial_data_values)
    : _is_ok(true)
{
    record_failures(input_filename, [&] {
        read_header(input_filename, false);
        convert(outs, output_header, output_initial_data_values);
    });
    // Closed only after record_failures returns, since its handler asks the open file for the read
    // position.
    _file.close();
}

qbd_reader::qbd_reader(const char* input_filename, bool read_abbrv_hdr) : _is_ok(true)
{
    record_failures(input_filename, [&] { read_header(input_filename, read_abbrv_hdr); });
    _file.close();
}

qbd_reader::~qbd_reader() = default;

std::string qbd_reader::get_brief_err_msg() const
{
    return _err_msg.substr(0, _err_msg.find('\n'));
}

qbd_header& qbd_reader::hdr()
{
    // Null when the open or the header parse failed; this throw reaches the caller directly
    // instead of being recorded.
    if (!_hdr_ptr)
        throw qbd_error("hdr(): No header has been read");
    return *_hdr_ptr;
}

void qbd_reader::set_err(std::string msg)
{
    _is_ok = false;
    _err_msg = std::move(msg);
}

// Runs body and turns whatever it throws into the recorded failure.  The
// position is taken from the file as the error is caught: -1 once it has
// failed.
template <typename Body>
void qbd_reader::record_failures(const char* input_filename, Body body)
{
    try {
        body();
    } catch (const qbd_error& e) {
        std::ostringstream msg;
        msg << "file:" << input_filename << ' ' << e.get_err_msg() << '\n'
            << "At input character position: " << _file.tellg();
        set_err(msg.str());
    } catch (...) {
        set_err("Unknown Exception Caught");
        // The file could not be read for want of memory: what it holds is
        // not known.
        if (handling_allocation_failure())
            _read_failed = true;
    }
    if (_file.bad())
        _read_failed = true;
}

void qbd_reader::read_header(const char* input_filename, bool read_abbrv_hdr)
{
    _file.open(input_filename, std::ios::in | std::ios::binary);
    if (_file.fail()) {
        _read_failed = !is_missing_file_error(errno);
        throw qbd_error("Couldn't open file");
    }
    _hdr_ptr = std::make_unique<qbd_header>(_file, input_filename, read_abbrv_hdr);
}

void qbd_reader::convert(std::ostream& outs, bool output_header, bool output_initial_data_values)
{
    const qbd_header& header = *_hdr_ptr;
    const qbd_asc_header ascii_header(header);
    qbd_sensor_value_collection row(header);

    // The header goes out only in front of the first row written.
    auto write_row = [&] {
        if (output_header) {
            outs << ascii_header;
            output_header = false;
        }
        row.write_asc(ascii_header, outs);
    };

    // The first cycle is consumed even when it is not written: of three cycles, two rows go out
    // when output_initial_data_values is false.
    if (!row.read_bin(header, _file, true))
        return;
    if (output_initial_data_values)
        write_row();
    while (row.read_bin(header, _file, false))
        write_row();
}

}  // namespace quendle_binary_data
