#ifndef QBD_READER_H
#define QBD_READER_H

#include "qbd_header.h"
#include "qbd_support.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace quendle_binary_data {

// Opens one binary data file and does all its work in its constructor:
// either reads the header (and keeps it), or converts the whole file into an
// ASCII data file.  No error leaves a constructor; a failure is kept as text
// instead, and the reader then tests false.  The file is closed again before
// the constructor returns; the kept header's stream is that closed stream,
// so a read through it fails.
class qbd_reader : private qbd_support {
public:
    // Reads the header and writes the ASCII data file to outs: the header
    // (when output_header) right before the first row, then one row per data
    // cycle; the first cycle, which must bring every sensor, only when
    // output_initial_data_values.  A file without rows to write writes nothing.
    qbd_reader(const char* input_filename, std::ostream& outs, bool output_header,
               bool output_initial_data_values);
    // Reads the key lines only when read_abbrv_hdr, else the whole header
    // with its sensor lines and check cycle.
    qbd_reader(const char* input_filename, bool read_abbrv_hdr);
    ~qbd_reader();
    qbd_reader(const qbd_reader&) = delete;
    qbd_reader& operator=(const qbd_reader&) = delete;

    explicit operator bool() const { return is_ok(); }
    bool is_ok() const { return _is_ok; }
    // "file:" name, a blank, the message, a line feed and the read position,
    // or "Unknown Exception Caught"; empty while the reader is ok.
    std::string get_err_msg() const { return _err_msg; }
    // True when a read of the file failed, opening it failed for any reason
    // but its not being there, or memory for it could not be had: what the
    // reader recorded then is not what the file holds.
    bool read_failed() const { return _read_failed; }
    // The recorded text up to its first line feed.
    std::string get_brief_err_msg() const;
    // The header read; also after a failure in the data cycles.
    qbd_header& hdr();

private:
    void set_err(std::string msg);
    template <typename Body>
    void record_failures(const char* input_filename, Body body);
    void read_header(const char* input_filename, bool read_abbrv_hdr);
    void convert(std::ostream& outs, bool output_header, bool output_initial_data_values);

    bool _is_ok;
    bool _read_failed = false;
    std::string _err_msg;
    // Declared before the header, which refers to it, so that it outlives it.
    std::ifstream _file;
    std::unique_ptr<qbd_header> _hdr_ptr;
};

}  // namespace quendle_binary_data

#endif
