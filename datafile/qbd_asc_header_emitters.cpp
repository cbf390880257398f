// The MATLAB and text emitters of qbd_asc_header: what a header says (its
// segment file names, its twelve required keys and its optional keys) as
// entries of a MATLAB struct(...) call, as plain assignment lines, or as
// global declarations with assignments.

#include "qbd_asc_header.h"

#include "converter_support.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace quendle_binary_data {

namespace {

// The text carries no line end; the emitters add it. It has to come right after the "...",
// MATLAB's continuation mark, so that the next entry starts on a new line of the same call.
const char* struct_ending(bool close_struct)
{
    return close_struct ? ");" : " ,...";
}

}  // namespace

// Three emitters walk this one list, so order, names and the choice of quoting stay the same in
// all forms. The values are built afresh from the members on every call, so changes made by a
// merge show up in the next output.
std::vector<qbd_asc_header::emitted_key> qbd_asc_header::required_keys_to_emit() const
{
    return {
        {strip_key_formating(qbd_label_key()), qba_label_value(), true},
        {strip_key_formating(encoding_ver_key()), std::to_string(encoding_ver_value()), false},
        {strip_key_formating(num_ascii_tags_key()), std::to_string(num_ascii_tags), false},
        {strip_key_formating(all_sensors_key()), all_sensors ? "1" : "0", false},
        {strip_key_formating(filename_key()), filename, true},
        {strip_key_formating(the8x3_filename_key()), the8x3_filename, true},
        {strip_key_formating(filename_extension_key()), filename_extension, true},
        {strip_key_formating(filename_label_key()), filename_label, true},
        {strip_key_formating(mission_name_key()), mission_name, true},
        {strip_key_formating(fileopen_time_key()), fileopen_time, true},
        {strip_key_formating(sensors_per_cycle_key()), std::to_string(sensors_per_cycle), false},
        {strip_key_formating(num_label_lines_key()), std::to_string(num_label_lines_value()),
         false},
    };
}

void qbd_asc_header::segment_filenames_to_matlab_struct(std::ostream& matlab_stream,
                                                        bool close_struct) const
{
    // Without segments nothing is written, not even the ending that close_struct selects.
    if (segment_filenames.empty())
        return;
    // The longest name sets the row length, because MATLAB stacks character rows with ";" only
    // when their lengths are equal. It also keeps the subtraction in the padding below from
    // wrapping under zero.
    std::string::size_type width = 0;
    for (const std::string& name : segment_filenames)
        width = std::max(width, name.size());
    // The rows of a character matrix: padded on the original names, so that
    // every row holds the same number of characters once MATLAB reads it.
    const char* separator = "'segment_filenames', ['";
    // The separator opens the entry before the first row and starts a new row before later ones:
    // "a-1" and "a-10" give 'segment_filenames', ['a-1 '; 'a-10'].
    for (const std::string& name : segment_filenames) {
        matlab_stream << separator << matlab_quoted(name) << std::string(width - name.size(), ' ')
                      << "'";
        separator = "; '";
    }
    matlab_stream << "]" << struct_ending(close_struct) << std::endl;
}

void qbd_asc_header::required_keys_to_matlab_globals(std::ostream& matlab_stream) const
{
    matlab_stream << std::endl;
    for (const emitted_key& key : required_keys_to_emit()) {
        // The declaration goes before the assignment, so that the value lands in the global
        // variable rather than in a local one.
        matlab_stream << "global " << key.name << std::endl;
        if (key.is_text)
            matlab_stream << key.name << " = '" << matlab_quoted(key.value) << "' ;" << std::endl;
        else
            matlab_stream << key.name << " = " << key.value << " ;" << std::endl;
    }
}

void qbd_asc_header::optional_keys_to_matlab_globals(std::ostream& matlab_stream) const
{
    // The map yields its keys in string order, not file order. The colon takes part in the
    // comparison and sorts after the digits, so "segment_filename_10:" comes before
    // "segment_filename_1:".
    for (const auto& key_value : optional_keys) {
        const std::string name = strip_key_formating(key_value.first);
        // Here the key becomes a variable name, and one that MATLAB can't accept would break the
        // script, so that key is left out. The required keys are fixed names and need no such
        // test.
        if (!is_matlab_name(name))
            continue;
        // Optional values are held as text and are quoted even when they look like numbers: a
        // count of 2 arrives in MATLAB as '2'.
        matlab_stream << "global " << name << std::endl
                      << name << " = '" << matlab_quoted(key_value.second) << "' ;" << std::endl;
    }
}

void qbd_asc_header::required_keys_to_matlab_struct(std::ostream& matlab_stream,
                                                    bool close_struct) const
{
    const std::vector<emitted_key> keys = required_keys_to_emit();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const emitted_key& key = keys[i];
        if (key.is_text)
            matlab_stream << "'" << key.name << "', '" << matlab_quoted(key.value) << "'";
        else
            matlab_stream << "'" << key.name << "'," << key.value;
        // Only the twelfth entry gets the ending chosen by the caller; the eleven before it must
        // continue the call.
        const bool last = i + 1 == keys.size();
        matlab_stream << (last ? struct_ending(close_struct) : " ,...") << std::endl;
    }
}

void qbd_asc_header::optional_keys_to_matlab_struct(std::ostream& matlab_stream,
                                                    bool close_struct) const
{
    if (optional_keys.empty())
        return;
    bool first = true;
    for (const auto& key_value : optional_keys) {
        // The separator goes in front of each entry except the first, which leaves the last one
        // bare for the ending after the loop.
        if (!first)
            matlab_stream << " ,..." << std::endl;
        first = false;
        // The key is a text argument here rather than a variable, so it is quoted and not tested
        // as a name.
        matlab_stream << "'" << matlab_quoted(strip_key_formating(key_value.first)) << "', '"
                      << matlab_quoted(key_value.second) << "'";
    }
    matlab_stream << struct_ending(close_struct) << std::endl;
}

void qbd_asc_header::segment_filenames_to_matlab_exe(std::ostream& glider_stream) const
{
    if (segment_filenames.empty())
        return;
    // Two names "a" and "b" come out as "segment_filenames = a, b;", without padding since no
    // matrix is built.
    const char* separator = "segment_filenames = ";
    for (const std::string& name : segment_filenames) {
        glider_stream << separator << name;
        separator = ", ";
    }
    glider_stream << ";" << std::endl;
}

void qbd_asc_header::required_keys_to_matlab_exe(std::ostream& glider_stream) const
{
    // is_text plays no part in this form: texts and numbers are written alike.
    for (const emitted_key& key : required_keys_to_emit())
        glider_stream << key.name << " = " << key.value << " ;" << std::endl;
}

void qbd_asc_header::optional_keys_to_matlab_exe(std::ostream& glider_stream) const
{
    // Keys that the globals form skips are written here too, with their values unchanged.
    for (const auto& key_value : optional_keys)
        glider_stream << strip_key_formating(key_value.first) << " = " << key_value.second << " ;"
                      << std::endl;
}

}  // namespace quendle_binary_data
