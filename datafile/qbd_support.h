#ifndef QBD_SUPPORT_H
#define QBD_SUPPORT_H

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace quendle_binary_data {

// Empty base that gives the library's classes the readers of key/value header
// lines, the reader of a binary cycle's tag, the key/value line writers and
// the fixed message fragments.  The readers let only qbd_error out.
class qbd_support {
protected:
    // Reads one word and throws unless it is exactly expected_key.
    void parse_key(std::istream& ins, const std::string& expected_key);

    // Key check, then the value.  A number that does not convert leaves the
    // target as it was and the stream failed, so the next key check fails.
    void parse_header_line(std::istream& ins, const std::string& expected_key, std::string& value);
    void parse_header_line(std::istream& ins, const std::string& expected_key, int& value);
    void parse_header_line(std::istream& ins, const std::string& expected_key, long& value);
    void parse_header_line(std::istream& ins, const std::string& expected_key,
                           std::uint32_t& value);
    // One character: 1 T t are true, 0 F f false.
    void parse_header_line(std::istream& ins, const std::string& expected_key, bool& value);
    // Exactly eight hexadecimal digits, either case, most significant first.
    void parse_header_line_hex(std::istream& ins, const std::string& expected_key,
                               std::uint32_t& value);

    // Reads one key/value pair and discards it unchecked.
    void eat_a_header_line(std::istream& ins);

    // Reads one raw byte: true when the data has ended ('X' or end of file),
    // false when it is expected_tag; anything else throws.
    bool read_cycle_tag(std::istream& ins, unsigned char expected_tag);

    const char* expect_str() const { return ", exp="; }
    const char* got_str() const { return ", got="; }
    // The text of a missing value in an ASCII data row.
    const char* invalid_sensor_str() const { return "NaN"; }

    // Each writes the key, one blank, the value, a line feed, and flushes.
    void write_key_value(const std::string& key, const std::string& value,
                         std::ostream& outs) const;
    void write_key_value(const char* key, const std::string& value, std::ostream& outs) const;
    void write_key_value(const char* key, int value, std::ostream& outs) const;
    void write_key_value(const char* key, const char* value, std::ostream& outs) const;
};

}  // namespace quendle_binary_data

#endif
