/*
 * Reads, builds, merges, filters and writes the text header that stands before the data rows:
 * required key lines, optional keys, then the names, units and widths of the columns. A header
 * starts from a stream, from a qbd_header or from another header of its own type. Two counts must
 * stay true through every change: sensors_per_cycle may not exceed the length of sensor_list,
 * which is read by index, and num_ascii_tags must cover the required lines plus the optional keys,
 * because a reader works out from it how many optional keys follow.
 */
#include "qbd_asc_header.h"

#include "qbd_error.h"
#include "qbd_header.h"
#include "word_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace quendle_binary_data {

namespace {

[[noreturn]] void throw_header_ends_before(const std::string& item)
{
    throw qbd_error("Ascii header ends before ", item.c_str());
}

// Columns are counted from 0 in the code and from 1 in the message: column 0 of 3 gives "the name
// of column 1 of 3".
std::string label_item(const char* what, int column, int columns)
{
    std::ostringstream item;
    item << "the " << what << " of column " << column + 1 << " of " << columns;
    return item.str();
}

[[noreturn]] void throw_label_lines_end_before(const char* what, int column, int columns)
{
    throw_header_ends_before(label_item(what, column, columns));
}

// One name or unit of a label line; false when the input has none left.
bool read_label_word(std::istream& ins, std::string& word, const char* what, int column,
                     int columns)
{
    // An over-long word is an error of its own; any other failure returns false, and the caller
    // reports that the lines end too early.
    const word_read_result result = read_word(ins, word);
    if (result == word_read_result::too_long)
        throw_word_too_long(label_item(what, column, columns), word);
    return result == word_read_result::word;
}

// Names, then units, then byte widths, one per column.  The list grows with
// what is actually read, so a column count far beyond the input fails at the
// end of the input instead of allocating for it.  A width that is not a
// number stays 0 and leaves the stream failed, as any bad number in a header
// does; only input that ends (or fails) early is an error here.
void read_label_lines(std::istream& ins, int columns, std::vector<qbd_sensor_info>& sensor_list)
{
    sensor_list.clear();
    for (int i = 0; i < columns; ++i) {
        qbd_sensor_info info;
        if (!read_label_word(ins, info.name, "name", i, columns))
            throw_label_lines_end_before("name", i, columns);
        sensor_list.push_back(info);
    }
    // The list now has one entry per column, so indexing it is in range for the units and the
    // widths.
    for (int i = 0; i < columns; ++i)
        if (!read_label_word(ins, sensor_list[i].units, "units", i, columns))
            throw_label_lines_end_before("units", i, columns);
    for (int i = 0; i < columns; ++i) {
        int bytes;
        // For widths "4 x 8" the x fails without reaching the end. The failed stream then refuses
        // the 8 as well, so the last two columns keep their initial width and the loop still runs
        // out without an error here.
        if (ins >> bytes)
            sensor_list[i].orig_bytes_of_storage = bytes;
        else if (ins.eof())
            throw_label_lines_end_before("bytes", i, columns);
    }
}

// One label line: the chosen item of every column, each followed by fill.
template <typename Item>
void write_label_line(std::ostream& outs, const std::vector<qbd_sensor_info>& sensor_list,
                      int columns, char fill, Item item)
{
    // The caller must pass no more columns than the list holds. With none, the line is just its
    // line end.
    for (int i = 0; i < columns; ++i)
        outs << item(sensor_list[i]) << fill;
    outs << std::endl;
}

}  // namespace

qbd_asc_header::qbd_asc_header(std::istream& ins)
    : qbd_reqd_header(ins, ""),
      all_sensors(false),
      sensors_per_cycle(0),
      num_label_lines(0),
      output_optional_keys(true)
{
    do_reqd_header_lines(qba_label_value());
    // From here on the keys come in the order in which write_header puts them out, so a line added
    // or moved here has to change there too.
    do_a_header_line(all_sensors_key(), all_sensors);
    do_a_header_line(filename_key(), filename);
    do_a_header_line(the8x3_filename_key(), the8x3_filename);
    do_a_header_line(filename_extension_key(), filename_extension);
    do_a_header_line(filename_label_key(), filename_label);
    do_a_header_line(mission_name_key(), mission_name);
    do_a_header_line(fileopen_time_key(), fileopen_time);
    do_a_header_line(sensors_per_cycle_key(), sensors_per_cycle);
    // Only the warning uses the count, so it is read wide enough to show a
    // count beyond an int as it was written.
    long label_lines = 0;
    do_a_header_line(num_label_lines_key(), label_lines);
    // Where int has 32 bits and long 64, a count of 3000000000 is stored as 2147483647 while the
    // warning prints it in full. A wrong count only warns: the reading goes on with three label
    // lines.
    num_label_lines = static_cast<int>(std::clamp<long>(label_lines, INT_MIN, INT_MAX));
    if (label_lines != num_label_lines_value())
        std::cerr << "Warning: qbd_asc_header(): Wrong number of label lines" << expect_str()
                  << num_label_lines_value() << got_str() << label_lines << std::endl;
    // A negative count would run none of the label loops and pass for a header without columns, so
    // it is refused before they start.
    if (sensors_per_cycle < 0) {
        std::ostringstream msg;
        msg << "Wrong value for " << sensors_per_cycle_key() << expect_str() << "0 or more"
            << got_str() << sensors_per_cycle;
        throw qbd_error(msg);
    }

    const int required = num_ascii_required_tags_value();
    // The announced total includes the required lines: with 12 of those, a total of 14 leaves 2
    // optional keys. A total at or below the required number reads none.
    read_optional_keys(num_ascii_tags > required ? num_ascii_tags - required : 0, ins);
    read_label_lines(_ins, sensors_per_cycle, sensor_list);
    // Moves past the white space behind the last width, so that whoever copies the rest of the
    // stream starts at the first data word.
    _ins >> std::ws;
}

qbd_asc_header::qbd_asc_header(const qbd_header& hdr)
    : all_sensors(hdr.all_sensors),
      filename(hdr.full_filename),
      the8x3_filename(hdr.the8x3_filename),
      filename_extension(hdr.filename_extension),
      filename_label(hdr.full_filename + full_filename_field_separator() + hdr.filename_extension +
                     "(" + hdr.the8x3_filename + ")"),
      mission_name(hdr.mission_name),
      fileopen_time(hdr.fileopen_time),
      segment_filenames{hdr.full_filename},
      sensors_per_cycle(hdr.sensors_per_cycle),
      num_label_lines(num_label_lines_value()),
      sensor_list(hdr.infile_sensor_list),
      output_optional_keys(true)
{
    // The count and the list are separate members of hdr, and write_header later indexes the list
    // up to the count.
    check_fits_sensor_list(sensors_per_cycle, sensor_list);
    // The order matters: the segment's key takes its number from the count, so the count goes in
    // first and is raised only after the key is made. Starting from 0, the first segment would get
    // number 0 and the count would become 1.
    optional_keys.insert({num_segments_key(), num_segments_key_initial_value()});
    optional_keys.insert({make_segment_filename_key(), hdr.full_filename});
    increment_key(num_segments_key());
    // The 2 stands for the optional keys just inserted, the segment count and the first segment's
    // name.
    num_ascii_tags = num_ascii_required_tags_value() + 2;
}

qbd_asc_header::qbd_asc_header(const qbd_asc_header& ahdr, const char* addto_filename_str)
    : qbd_reqd_header(ahdr),
      all_sensors(ahdr.all_sensors),
      filename(ahdr.filename),
      the8x3_filename(ahdr.the8x3_filename),
      filename_extension(ahdr.filename_extension),
      filename_label(ahdr.filename_label),
      mission_name(ahdr.mission_name),
      fileopen_time(ahdr.fileopen_time),
      segment_filenames(ahdr.segment_filenames),
      sensors_per_cycle(ahdr.sensors_per_cycle),
      num_label_lines(num_label_lines_value()),
      sensor_list(ahdr.sensor_list),
      optional_keys(ahdr.optional_keys),
      output_optional_keys(ahdr.output_optional_keys)
{
    // Only filename gets the addition; filename_label stays as copied from ahdr.
    addto_filename(addto_filename_str);
}

qbd_asc_header::~qbd_asc_header() = default;

void qbd_asc_header::write_header(std::ostream& outs) const
{
    // Counted as the lines go out and compared with the fixed number below, so that a line added
    // without raising that number is noticed. By then the lines are already on the stream.
    int required_lines = 0;
    auto write_required = [&](const char* key, const auto& value) {
        write_key_value(key, value, outs);
        ++required_lines;
    };
    write_required(qbd_label_key(), qba_label_value());
    write_required(encoding_ver_key(), encoding_ver_value());
    // When the optional keys are left out, the total has to drop to the required number, or a
    // reader would take column names for keys.
    write_required(num_ascii_tags_key(),
                   output_optional_keys ? num_ascii_tags : num_ascii_required_tags_value());
    write_required(all_sensors_key(), all_sensors ? 1 : 0);
    write_required(filename_key(), filename);
    write_required(the8x3_filename_key(), the8x3_filename);
    write_required(filename_extension_key(), filename_extension);
    write_required(filename_label_key(), filename_label);
    write_required(mission_name_key(), mission_name);
    write_required(fileopen_time_key(), fileopen_time);
    write_required(sensors_per_cycle_key(), sensors_per_cycle);
    write_required(num_label_lines_key(), num_label_lines_value());
    if (required_lines != num_ascii_required_tags_value()) {
        std::ostringstream msg;
        msg << "qbd_asc_header::write_header() software error: bad num_ascii_tags" << expect_str()
            << num_ascii_required_tags_value() << got_str() << required_lines;
        throw qbd_error(msg);
    }

    if (output_optional_keys)
        for (const auto& key_value : optional_keys)
            write_key_value(key_value.first, key_value.second, outs);

    // The three lines follow the order read_label_lines expects. The explicit return type passes
    // each string by reference instead of copying it.
    write_label_line(outs, sensor_list, sensors_per_cycle, fill_char(),
                     [](const qbd_sensor_info& s) -> const std::string& { return s.name; });
    write_label_line(outs, sensor_list, sensors_per_cycle, fill_char(),
                     [](const qbd_sensor_info& s) -> const std::string& { return s.units; });
    write_label_line(outs, sensor_list, sensors_per_cycle, fill_char(),
                     [](const qbd_sensor_info& s) { return s.orig_bytes_of_storage; });
}

bool qbd_asc_header::merge_header(const qbd_header& hdr)
{
    // sensors_per_cycle may grow to the other header's count below while sensor_list stays the
    // same, so that count must fit this list. The check comes first, so a refused header changes
    // nothing.
    check_fits_sensor_list(hdr.sensors_per_cycle, sensor_list);
    all_sensors = all_sensors && hdr.all_sensors;
    merge_full_filename(hdr.full_filename);
    merge_string(hdr.the8x3_filename, the8x3_filename);
    merge_string(hdr.filename_extension, filename_extension);
    // Built from the two names just merged, so it has to follow both merges.
    filename_label = filename + "(" + the8x3_filename + ")";
    merge_string(hdr.mission_name, mission_name);
    merge_string(hdr.fileopen_time, fileopen_time);
    sensors_per_cycle = std::max(sensors_per_cycle, hdr.sensors_per_cycle);
    merge_segment_filename(hdr.full_filename);
    // The result is false whenever the merge completes; failures leave as exceptions.
    return false;
}

void qbd_asc_header::filter_sensors(const std::vector<bool>& pass_through_mask)
{
    std::vector<qbd_sensor_info> kept;
    // A mask shorter than the columns drops those beyond its end: {true, false} over three sensors
    // keeps only the first.
    for (int i = 0; i < sensors_per_cycle; ++i)
        if (static_cast<std::size_t>(i) < pass_through_mask.size() && pass_through_mask[i])
            kept.push_back(sensor_list[i]);
    // The flag is only ever cleared here; a mask that keeps everything leaves it as it was.
    if (kept.size() < sensor_list.size())
        all_sensors = false;
    // List and count change together, so that afterwards the list holds exactly the counted
    // columns.
    sensor_list.swap(kept);
    sensors_per_cycle = static_cast<int>(sensor_list.size());
}

void qbd_asc_header::addto_filename(const char* str)
{
    // A null pointer leaves the name alone, while an empty string still adds the separator.
    if (str) {
        filename += full_filename_field_separator();
        filename += str;
    }
}

void qbd_asc_header::read_optional_keys(int number_of_keys, std::istream& input_stream)
{
    for (int i = 0; i < number_of_keys; ++i) {
        std::ostringstream item;
        item << "optional key " << i + 1 << " of " << number_of_keys;
        std::string key, value;
        // A key is named by its position in messages because its text is not known yet; its value
        // is then named by the key.
        if (!read_word(input_stream, key, item.str()))
            throw_header_ends_before(item.str());
        if (!read_word(input_stream, value, key))
            throw_header_ends_before("the value of " + key);
        optional_keys.insert({key, value});
        // Segment names are also gathered in a list of their own, in the order in which the input
        // gives them.
        if (key.compare(0, segment_filename_prefix().size(), segment_filename_prefix()) == 0)
            segment_filenames.push_back(value);
    }
}

std::string qbd_asc_header::make_segment_filename_key()
{
    const auto found = optional_keys.find(num_segments_key());
    if (found == optional_keys.end())
        throw qbd_error("qbd_asc_header::make_segment_filename_key() software error: "
                        "Expected header key ",
                        num_segments_key(), " NOT found.");
    // The number is the count as it stands now: with a count of 2 the key is the prefix followed
    // by "2:". Callers therefore make the key before they raise the count.
    return segment_filename_prefix() + found->second + ":";
}

void qbd_asc_header::increment_key(const std::string& key)
{
    const auto found = optional_keys.find(key);
    if (found == optional_keys.end())
        throw qbd_error("qbd_asc_header::increment_key() software error: Expected header key ",
                        key.c_str(), " NOT found.");
    const char* text = found->second.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so an older ERANGE has to be cleared first.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The tests refuse, in turn, a value without digits, one with text after its number such as
    // "12a", one out of range, and LONG_MAX, to which 1 could not be added.
    if (end == text || *end != '\0' || errno == ERANGE || value == LONG_MAX)
        throw qbd_error("qbd_asc_header::increment_key() Value of header key ", key.c_str(),
                        " is not a decimal integer", got_str(), text);
    // The value is written anew from the number, so "9" becomes "10" and leading zeros are lost:
    // "007" becomes "8".
    found->second = std::to_string(value + 1);
}

std::string qbd_asc_header::strip_key_formating(const std::string& key) const
{
    // The last character is dropped without a look at it, so the key must still end in its colon;
    // an empty key gives an empty string.
    return key.empty() ? std::string() : key.substr(0, key.size() - 1);
}

void qbd_asc_header::merge_segment_filename(const std::string& segment_filename)
{
    // The count is raised before anything else changes, so that a count that
    // cannot be raised leaves the header as it was.
    const std::string key = make_segment_filename_key();
    increment_key(num_segments_key());
    optional_keys.insert({key, segment_filename});
    // The new key is one more header line, which the announced total has to include for a reader
    // to find it.
    ++num_ascii_tags;
    segment_filenames.push_back(segment_filename);
}

bool qbd_asc_header::merge_full_filename(const std::string& their_filename)
{
    std::string our_name, our_yr, our_day, our_mission, our_segment;
    std::string their_name, their_yr, their_day, their_mission, their_segment;
    // Both names are merged field by field, so a field that is longer in one name does not shift
    // the comparison of the fields after it.
    split_full_filename(filename, our_name, our_yr, our_day, our_mission, our_segment);
    split_full_filename(their_filename, their_name, their_yr, their_day, their_mission,
                        their_segment);
    merge_string(their_name, our_name);
    // These four are lined up at their right end as numbers, the name before them at its left end
    // as text.
    numeric_merge_string(their_yr, our_yr);
    numeric_merge_string(their_day, our_day);
    numeric_merge_string(their_mission, our_mission);
    numeric_merge_string(their_segment, our_segment);
    // filename can be the output here because its parts were copied out above. The result has all
    // four separators even when the old name had fewer.
    combine_full_filename(our_name, our_yr, our_day, our_mission, our_segment, filename);
    return false;
}

// A name with fewer than four separators leaves the fields it lacks empty;
// text from a fifth separator on belongs to no field.
bool qbd_asc_header::split_full_filename(const std::string& filename, std::string& name,
                                         std::string& yr, std::string& day, std::string& mission,
                                         std::string& segment)
{
    std::string::size_type start = 0;
    for (std::string* field : {&name, &yr, &day, &mission, &segment}) {
        if (start == std::string::npos) {
            field->clear();
            continue;
        }
        // With '-' as the separator, "a-2004-7" gives name "a", yr "2004" and day "7"; start then
        // becomes npos, and the two remaining fields are cleared. A name that ends in a separator
        // puts start at its size, where substr still gives an empty field.
        const std::string::size_type end = filename.find(full_filename_field_separator(), start);
        *field = filename.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? end : end + 1;
    }
    return true;
}

bool qbd_asc_header::combine_full_filename(const std::string& name, const std::string& yr,
                                           const std::string& day, const std::string& mission,
                                           const std::string& segment, std::string& filename)
{
    const char sep = full_filename_field_separator();
    filename = name + sep + yr + sep + day + sep + mission + sep + segment;
    return false;
}

bool qbd_asc_header::merge_string(const std::string& in_str, std::string& merged_str)
{
    // The tail that only in_str has is taken over unmarked, which also makes merged_str long
    // enough for the loop below to index.
    if (merged_str.size() < in_str.size())
        merged_str.append(in_str, merged_str.size(), std::string::npos);
    // Merging "abde" into "abc" first gives "abce", then the third character differs and becomes
    // the replacement character. A tail that only merged_str has stays as it is, and a position
    // once marked stays marked in later merges.
    for (std::string::size_type i = 0; i < in_str.size(); ++i)
        if (in_str[i] != merged_str[i])
            merged_str[i] = replacement_char();
    return false;
}

bool qbd_asc_header::numeric_merge_string(const std::string& in_str, std::string& merged_str)
{
    std::string working_in_str = in_str;
    // Padding on the left compares digits of the same place. With '0' as the pad, "12" merged into
    // "112" is taken as "012", so only the first digit is marked; unpadded, the middle one would
    // be.
    if (merged_str.size() < working_in_str.size())
        merged_str.insert(0, working_in_str.size() - merged_str.size(), pad_char());
    else if (working_in_str.size() < merged_str.size())
        working_in_str.insert(0, merged_str.size() - working_in_str.size(), pad_char());
    return merge_string(working_in_str, merged_str);
}

void qbd_asc_header::check_fits_sensor_list(int count,
                                            const std::vector<qbd_sensor_info>& list) const
{
    // Zero fits even an empty list. A count below the length is accepted too, and then only that
    // many entries, from the front, are written.
    if (count < 0 || static_cast<std::size_t>(count) > list.size()) {
        std::ostringstream msg;
        msg << "sensors_per_cycle does not fit the in-file sensor list" << expect_str() << "0 to "
            << list.size() << got_str() << count;
        throw qbd_error(msg);
    }
}

std::ostream& operator<<(std::ostream& outs, const qbd_asc_header& hdr)
{
    hdr.write_header(outs);
    return outs;
}

}  // namespace quendle_binary_data
