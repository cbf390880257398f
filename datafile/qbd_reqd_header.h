#ifndef QBD_REQD_HEADER_H
#define QBD_REQD_HEADER_H

#include "qbd_support.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

namespace quendle_binary_data {

// Common base of the header classes: the stream a header is read from (the
// data that follows the header is read from it too) and the three lines that
// open every data file.  The header never opens, closes or seeks that stream;
// it must outlive the header and every copy of it.
class qbd_reqd_header : protected qbd_support {
public:
    std::istream& _ins;

protected:
    int encoding_ver;
    int num_ascii_tags;  // key/value lines in the header, required ones included
    std::string _filename_as_opened;

private:
    std::ifstream _null_input;  // never opened: every read from it fails

public:
    // Selects a copy bound to its own never-opened stream.
    struct no_stream_t {};
    static constexpr no_stream_t no_stream{};

    qbd_reqd_header(std::istream& ins, const char* filename_as_opened);
    // Bound to the header's own never-opened stream, for headers whose fields
    // come from another source.
    qbd_reqd_header();
    // Shares the stream of them; a copy of a default-built header must not
    // outlive its source.
    qbd_reqd_header(const qbd_reqd_header& them);
    // Copies the fields of them but reads from no stream, for a copy that
    // outlives the stream of them.
    qbd_reqd_header(const qbd_reqd_header& them, no_stream_t);
    ~qbd_reqd_header();

    const char* filename_as_opened() const { return _filename_as_opened.c_str(); }

protected:
    void reset();
    // Reads "qbd_label:", "encoding_ver:" and "num_ascii_tags:"; the label
    // must be reqd_label_value.  Returns the number of lines read, 3.
    int do_reqd_header_lines(const std::string& reqd_label_value);

    void do_a_header_line(std::string key, std::string& value);
    void do_a_header_line(std::string key, int& value);
    void do_a_header_line(std::string key, long& value);
    void do_a_header_line(std::string key, std::uint32_t& value);
    void do_a_header_line(std::string key, bool& value);
    void do_a_header_line_hex(std::string key, std::uint32_t& value);
    void eat_a_header_line();
};

}  // namespace quendle_binary_data

#endif
