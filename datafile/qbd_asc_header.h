#ifndef QBD_ASC_HEADER_H
#define QBD_ASC_HEADER_H

#include "qbd_reqd_header.h"
#include "qbd_sensor_info.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace quendle_binary_data {

class qbd_header;

// The header of an ASCII data file: twelve required key/value lines, the
// optional ones the tag count announces, and three label lines (names,
// units, byte widths) with one item per column.  A header read from a
// stream keeps a reference to it; the rows are read from the same stream.
class qbd_asc_header : public qbd_reqd_header {
public:
    bool all_sensors;
    std::string filename;  // fields separated by '-'
    std::string the8x3_filename;
    std::string filename_extension;
    std::string filename_label;
    std::string mission_name;
    std::string fileopen_time;
    std::vector<std::string> segment_filenames;
    int sensors_per_cycle;
    int num_label_lines;
    std::vector<qbd_sensor_info> sensor_list;  // one entry per column

private:
    std::map<std::string, std::string> optional_keys;  // keys keep their colon
    bool output_optional_keys;

public:
    // The header of the ASCII data file converted from the binary file of
    // hdr: one segment, its optional keys written.  Bound to a stream of its
    // own that is never opened.  A sensors_per_cycle that does not fit the
    // in-file sensor list throws qbd_error.
    explicit qbd_asc_header(const qbd_header& hdr);
    // Reads a header from ins.  A required line that is wrong, a negative
    // column count or input that ends before the label lines are complete
    // throws qbd_error.
    explicit qbd_asc_header(std::istream& ins);
    // A copy of ahdr whose filename gets '-' and addto_filename_str appended
    // when that is not null.
    qbd_asc_header(const qbd_asc_header& ahdr, const char* addto_filename_str = nullptr);
    ~qbd_asc_header();

    void write_header(std::ostream& outs) const;
    // Folds the header of a further file of the data set into this one:
    // every character in which the names, extension, mission or open time
    // differ becomes 'X', and the file is added as one more segment.
    // Returns false.  A sensors_per_cycle beyond this header's sensor list
    // throws qbd_error before anything changes.
    bool merge_header(const qbd_header& hdr);

    // MATLAB and text descriptions of the header (qbd_asc_header_emitters.cpp).
    // Struct form: entries of a struct(...) call, the last one followed by
    // ");" when close_struct is true, else by " ,..." to go on.
    void segment_filenames_to_matlab_struct(std::ostream& matlab_stream, bool close_struct) const;
    // Globals form: a global declaration and an assignment per item.
    void required_keys_to_matlab_globals(std::ostream& matlab_stream) const;
    void optional_keys_to_matlab_globals(std::ostream& matlab_stream) const;
    void required_keys_to_matlab_struct(std::ostream& matlab_stream, bool close_struct) const;
    void optional_keys_to_matlab_struct(std::ostream& matlab_stream, bool close_struct) const;
    // Exe form: one unquoted assignment line per item.
    void segment_filenames_to_matlab_exe(std::ostream& glider_stream) const;
    void required_keys_to_matlab_exe(std::ostream& glider_stream) const;
    void optional_keys_to_matlab_exe(std::ostream& glider_stream) const;
    // Keeps the columns whose flag is true.
    void filter_sensors(const std::vector<bool>& pass_through_mask);
    void put_output_optional_keys(bool flag) { output_optional_keys = flag; }
    bool hasOptionalKeys() const { return !optional_keys.empty(); }

    int num_label_lines_value() const { return 3; }
    // The separator after every label-line item and every row value.
    char fill_char() const { return ' '; }

    void addto_filename(const char* str);

private:
    const char* qbd_label_key() const { return "qbd_label:"; }
    const char* encoding_ver_key() const { return "encoding_ver:"; }
    const char* num_ascii_tags_key() const { return "num_ascii_tags:"; }
    const char* all_sensors_key() const { return "all_sensors:"; }
    const char* filename_key() const { return "filename:"; }
    const char* the8x3_filename_key() const { return "the8x3_filename:"; }
    const char* filename_extension_key() const { return "filename_extension:"; }
    const char* filename_label_key() const { return "filename_label:"; }
    const char* mission_name_key() const { return "mission_name:"; }
    const char* fileopen_time_key() const { return "fileopen_time:"; }
    const char* sensors_per_cycle_key() const { return "sensors_per_cycle:"; }
    const char* num_label_lines_key() const { return "num_label_lines:"; }
    const char* num_segments_key() const { return "num_segments:"; }
    const char* qba_label_value() const { return "QBD_ASC(quendle_binary_data_ascii)file"; }
    int encoding_ver_value() const { return 2; }
    int num_ascii_required_tags_value() const { return 12; }
    char full_filename_field_separator() const { return '-'; }
    std::string num_segments_key_initial_value() const { return "0"; }
    std::string segment_filename_prefix() const { return "segment_filename_"; }
    char replacement_char() const { return 'X'; }
    char pad_char() const { return '0'; }

    // Full file names are name-yr-day-mission-segment; the merges below
    // return false, split_full_filename true, and nobody looks at them.
    bool merge_full_filename(const std::string& their_filename);
    bool split_full_filename(const std::string& filename, std::string& name, std::string& yr,
                             std::string& day, std::string& mission, std::string& segment);
    bool combine_full_filename(const std::string& name, const std::string& yr,
                               const std::string& day, const std::string& mission,
                               const std::string& segment, std::string& filename);
    // Marks with 'X' every position where in_str differs; a longer in_str
    // first lends merged_str its tail.
    bool merge_string(const std::string& in_str, std::string& merged_str);
    // merge_string with the shorter text padded with '0' in front, so that
    // numbers are compared right-aligned.
    bool numeric_merge_string(const std::string& in_str, std::string& merged_str);
    // Writing reads sensors_per_cycle entries of the sensor list: throws
    // qbd_error unless count lies between 0 and the length of list.
    void check_fits_sensor_list(int count, const std::vector<qbd_sensor_info>& list) const;

    void read_optional_keys(int number_of_keys, std::istream& input_stream);
    // "segment_filename_" + the value of "num_segments:" + ":".
    std::string make_segment_filename_key();
    // Adds 1 to the decimal value of an optional key.
    void increment_key(const std::string& key);
    // The key without its colon.
    std::string strip_key_formating(const std::string& key) const;

    // One of the twelve required items as the emitters write it.
    struct emitted_key {
        std::string name;   // the key without its colon
        std::string value;  // numbers in decimal
        bool is_text;       // quoted where the form quotes texts
    };
    // The twelve required items in header order; the label, the encoding
    // version and the label-line count are the constants a header is written with.
    std::vector<emitted_key> required_keys_to_emit() const;

protected:
    // Adds one segment file name under the next segment key and counts it.
    void merge_segment_filename(const std::string& segment_filename);
};

// Writes hdr to outs.
std::ostream& operator<<(std::ostream& outs, const qbd_asc_header& hdr);

}  // namespace quendle_binary_data

#endif
