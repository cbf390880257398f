/*
 * Produces the bytes of binary data files for the tests and offers small helpers for temporary
 * files and header errors. A builder keeps key lines in file order and a list of sensors; file()
 * joins the header, the check cycle and the data cycles. A key line left empty is counted when the
 * text is produced, so it follows sensors added later, while a value given to set() wins even if
 * it contradicts the sensors.
 */
#include "qbd_file_builder.h"

#include "qbd_error.h"
#include "qbd_header.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qbd_test {

namespace {

std::string make_temp_dir()
{
    // mkdtemp overwrites the six X characters in place, so it needs a buffer that can be written.
    std::string pattern = (std::filesystem::temp_directory_path() / "qbd_test_XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

std::string big_endian(std::uint64_t bits, int width)
{
    std::string out;
    // Shifting from the highest byte down gives file order on any host: 0x1234 with width 2 yields
    // 0x12, then 0x34.
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

// Widths other than 1, 2, 4 and 8 give that many zero bytes, or none if not positive, so tests can
// describe sensors the reader rejects. Fractions are cut off at widths 1 and 2, and the value must
// fit an int there.
std::string encode(double value, int width)
{
    switch (width) {
    case 1:
        return be_int8(static_cast<int>(value));
    case 2:
        return be_int16(static_cast<int>(value));
    case 4:
        return be_float(static_cast<float>(value));
    case 8:
        return be_double(value);
    default:
        return std::string(width > 0 ? width : 0, '\0');
    }
}

int to_int(const std::string& text, int fallback)
{
    // Text after the number is ignored, and anything that does not read as an int gives the
    // fallback.
    std::istringstream in(text);
    int value;
    return (in >> value) ? value : fallback;
}

}  // namespace

std::string be_int8(int value)
{
    return big_endian(static_cast<std::uint8_t>(value), 1);
}

std::string be_int16(int value)
{
    return big_endian(static_cast<std::uint16_t>(value), 2);
}

std::string be_float(float value)
{
    std::uint32_t bits;
    // The bits are copied, not converted: 1.0f becomes 0x3f800000.
    std::memcpy(&bits, &value, sizeof bits);
    return big_endian(bits, 4);
}

std::string be_double(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return big_endian(bits, 8);
}

std::string state_bytes(const std::vector<int>& codes, int byte_count)
{
    std::string out(byte_count > 0 ? byte_count : 0, '\0');
    // Four codes share a byte, the first in the top two bits: 2, 1, 2, 2 gives 0x80 | 0x10 | 0x08
    // | 0x02 = 0x9a. Codes beyond byte_count are dropped, and unused bits stay 0.
    for (std::size_t k = 0; k < codes.size() && k / 4 < out.size(); ++k)
        out[k / 4] = static_cast<char>(out[k / 4] | ((codes[k] & 3) << (6 - 2 * (k % 4))));
    return out;
}

std::string check_cycle(bool with_double, char tag)
{
    std::string out(1, tag);
    // be_int16 returns a string, so this joins text and does not add numbers. The cycle has 8
    // bytes, or 16 with the double.
    out += 'a' + be_int16(4660) + be_float(123.456f);
    if (with_double)
        out += be_double(123456789.12345);
    return out;
}

std::string sensor_line::text() const
{
    std::ostringstream out;
    out << "s: " << flag << ' ' << number << ' ' << stream_number << ' ' << bytes << ' ' << name
        << ' ' << units;
    return out.str();
}

qbd_file_builder::qbd_file_builder()
    : keys{{"qbd_label:", "QBD(quendle_binary_data)file"},
           {"encoding_ver:", "5"},
           {"num_ascii_tags:", ""},
           {"all_sensors:", "0"},
           {"the8x3_filename:", "00410000"},
           {"full_filename:", "unit_123-2004-123-0-0"},
           {"filename_extension:", "qbd"},
           {"mission_name:", "test.mi"},
           {"fileopen_time:", "Tue_May__4_10:11:12_2004"},
           {"total_num_sensors:", ""},
           {"sensors_per_cycle:", ""},
           {"state_bytes_per_cycle:", ""},
           {"sensor_list_crc:", ""},
           {"sensor_list_factored:", "0"}}
{}

// The key includes its colon. An unknown key throws, as a misspelt one would otherwise leave the
// default in place unnoticed. Setting an empty value brings back the counted one, where there is
// one.
qbd_file_builder& qbd_file_builder::set(const std::string& key, const std::string& value)
{
    for (auto& line : keys)
        if (line.first == key) {
            line.second = value;
            return *this;
        }
    throw std::logic_error("qbd_file_builder: no key line " + key);
}

qbd_file_builder& qbd_file_builder::add_sensor(const std::string& name, const std::string& units,
                                               int bytes, bool in_file)
{
    const std::string number = std::to_string(sensors.size());
    sensors.push_back({in_file ? "1" : "0", number, number, bytes, name, units});
    return *this;
}

qbd_file_builder& qbd_file_builder::factor()
{
    _factored = true;
    return set("sensor_list_factored:", "1");
}

std::vector<sensor_line> qbd_file_builder::infile_sensors() const
{
    std::vector<sensor_line> out;
    for (const auto& s : sensors)
        if (s.flag == "1")
            out.push_back(s);
    return out;
}

std::string qbd_file_builder::counted_value(const std::string& key) const
{
    const int per_cycle = static_cast<int>(infile_sensors().size());
    if (key == "num_ascii_tags:")
        return std::to_string(keys.size());
    if (key == "total_num_sensors:")
        return std::to_string(sensors.size());
    if (key == "sensors_per_cycle:")
        return std::to_string(per_cycle);
    // Rounded up: four sensors need one byte, five need two.
    if (key == "state_bytes_per_cycle:")
        return std::to_string((per_cycle + 3) / 4);
    // 43981 is 0xabcd in decimal. value_of calls back into this function only for an empty line,
    // and encoding_ver has no count, so the calls end.
    if (key == "sensor_list_crc:")  // hexadecimal from encoding 5 on, else decimal
        return to_int(value_of("encoding_ver:"), 5) > 4 ? "0000abcd" : "43981";
    return "";
}

std::string qbd_file_builder::value_of(const std::string& key) const
{
    for (const auto& line : keys)
        if (line.first == key)
            return line.second.empty() ? counted_value(key) : line.second;
    return "";
}

std::string qbd_file_builder::key_lines() const
{
    std::string out;
    for (const auto& line : keys)
        out += line.first + ' ' + value_of(line.first) + '\n';
    return out;
}

std::string qbd_file_builder::sensor_lines() const
{
    std::string out;
    for (const auto& s : sensors)
        out += s.text() + '\n';
    return out;
}

std::string qbd_file_builder::header() const
{
    return _factored ? key_lines() : key_lines() + sensor_lines();
}

std::string qbd_file_builder::known_cycle() const
{
    return check_cycle(to_int(value_of("encoding_ver:"), 5) > 1);
}

std::string qbd_file_builder::cycle(const std::vector<sample>& samples) const
{
    const std::vector<sensor_line> infile = infile_sensors();
    std::vector<int> codes;
    std::string values;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        codes.push_back(samples[k].code);
        // Samples beyond the in-file sensors add a code but no value bytes.
        if (samples[k].code == 2 && k < infile.size())
            values += encode(samples[k].value, infile[k].bytes);
    }
    // The key line decides the count, so a test can ask for too few or too many state bytes;
    // unreadable text falls back to the number of codes, four to a byte, rounded up.
    const int state_byte_count =
        to_int(value_of("state_bytes_per_cycle:"), static_cast<int>(codes.size() + 3) / 4);
    return 'd' + state_bytes(codes, state_byte_count) + values;
}

std::string qbd_file_builder::file(const std::vector<std::vector<sample>>& cycles,
                                   bool end_mark) const
{
    std::string out = header() + known_cycle();
    for (const auto& c : cycles)
        out += cycle(c);
    if (end_mark)
        out += 'X';
    return out;
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing first makes a buffered write error show here; a failed open is caught as well.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

qbd_file_builder sample_sensors(const std::string& prefix)
{
    qbd_file_builder file;
    file.add_sensor(prefix + "depth", "m", 4)
        .add_sensor(prefix + "gone", "nodim", 2, false)
        .add_sensor(prefix + "roll", "rad", 8);
    return file;
}

std::vector<std::string> sensor_names(const std::vector<quendle_binary_data::qbd_sensor_info>& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s.name);
    return out;
}

std::string header_error(const std::string& bytes, bool read_abbrv_hdr)
{
    std::istringstream in(bytes);
    try {
        quendle_binary_data::qbd_header hdr(in, "test.qbd", read_abbrv_hdr);
    } catch (const quendle_binary_data::qbd_error& e) {
        return e.get_err_msg();
    }
    return "(no error)";
}

temp_dir::temp_dir() : path(make_temp_dir()) {}

temp_dir::~temp_dir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace qbd_test
