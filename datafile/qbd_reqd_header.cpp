/*
 * Reads the three lines that open a data file and supplies the line readers for the rest of the
 * header. Each reader hands _ins and the caller's variable to the parser and consumes input as it
 * goes, so calls must follow the order of the lines. _ins is fixed at construction, to a given
 * stream or to the object's own unopened one.
 */
#include "qbd_reqd_header.h"

#include "qbd_error.h"

namespace quendle_binary_data {

namespace {
const int reqd_header_lines = 3;
}

qbd_reqd_header::qbd_reqd_header(std::istream& ins, const char* filename_as_opened)
    : _ins(ins),
      _filename_as_opened(filename_as_opened)
{
    reset();
}

qbd_reqd_header::qbd_reqd_header() : _ins(_null_input)
{
    reset();
}

// Written out because an ifstream member cannot be copied: _null_input is built anew and _ins
// refers to whatever stream them reads.
qbd_reqd_header::qbd_reqd_header(const qbd_reqd_header& them)
    : qbd_support(),
      _ins(them._ins),
      encoding_ver(them.encoding_ver),
      num_ascii_tags(them.num_ascii_tags),
      _filename_as_opened(them._filename_as_opened)
{}

qbd_reqd_header::qbd_reqd_header(const qbd_reqd_header& them, no_stream_t)
    : qbd_support(),
      _ins(_null_input),
      encoding_ver(them.encoding_ver),
      num_ascii_tags(them.num_ascii_tags),
      _filename_as_opened(them._filename_as_opened)
{}

qbd_reqd_header::~qbd_reqd_header() = default;

void qbd_reqd_header::reset()
{
    encoding_ver = -69;
    num_ascii_tags = 0;
}

int qbd_reqd_header::do_reqd_header_lines(const std::string& reqd_label_value)
{
    return qbd_errors_only([&] {
        std::string label;
        do_a_header_line("qbd_label:", label);
        // Checked before the next lines are read, so another kind of file fails here with
        // encoding_ver and num_ascii_tags untouched.
        if (label != reqd_label_value)
            throw qbd_error("Not a QBD file:", expect_str(), reqd_label_value.c_str(), got_str(),
                            label.c_str());
        do_a_header_line("encoding_ver:", encoding_ver);
        do_a_header_line("num_ascii_tags:", num_ascii_tags);
        // These lines are part of num_ascii_tags: when it says 14, 11 key lines remain.
        return reqd_header_lines;
    });
}

void qbd_reqd_header::do_a_header_line(std::string key, std::string& value)
{
    qbd_errors_only([&] { parse_header_line(_ins, key, value); });
}

void qbd_reqd_header::do_a_header_line(std::string key, int& value)
{
    qbd_errors_only([&] { parse_header_line(_ins, key, value); });
}

void qbd_reqd_header::do_a_header_line(std::string key, long& value)
{
    qbd_errors_only([&] { parse_header_line(_ins, key, value); });
}

void qbd_reqd_header::do_a_header_line(std::string key, std::uint32_t& value)
{
    qbd_errors_only([&] { parse_header_line(_ins, key, value); });
}

void qbd_reqd_header::do_a_header_line(std::string key, bool& value)
{
    qbd_errors_only([&] { parse_header_line(_ins, key, value); });
}

void qbd_reqd_header::do_a_header_line_hex(std::string key, std::uint32_t& value)
{
    qbd_errors_only([&] { parse_header_line_hex(_ins, key, value); });
}

void qbd_reqd_header::eat_a_header_line()
{
    // The base name is spelled out because this class's own eat_a_header_line hides it.
    qbd_errors_only([&] { qbd_support::eat_a_header_line(_ins); });
}

}  // namespace quendle_binary_data
