#ifndef QBD_SENSOR_VALUE_COLLECTION_H
#define QBD_SENSOR_VALUE_COLLECTION_H

#include "qbd_sensor_info.h"
#include "qbd_sensor_value.h"
#include "qbd_support.h"

#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

namespace quendle_binary_data {

class qbd_asc_header;
class qbd_header;
class qbd_row_writer;

// One row of a data file: slot i holds the value of column i of the header
// the row was sized from.  The row keeps no reference to that header; the
// lookups take its sensor list instead.  One row is reused for every row of
// an input.
class qbd_sensor_value_collection : public std::vector<qbd_sensor_value>, private qbd_support {
public:
    int sensors_per_cycle;

    // Sized from a binary header; every slot invalid.
    explicit qbd_sensor_value_collection(const qbd_header& hdr);
    explicit qbd_sensor_value_collection(const qbd_asc_header& hdr);

    // Marks every slot invalid.
    void reset();
    // Reads one binary data cycle from ins, which stands at its tag.  True
    // when a whole cycle was read; false at the end mark 'X', at the end of
    // input, or when the input ended inside the cycle.  With
    // all_sensors_must_be_present every sensor must bring a new value.
    bool read_bin(const qbd_header& hdr, std::istream& ins, bool all_sensors_must_be_present);
    // Reads the next sensors_per_cycle tokens, wherever the line breaks fall.
    // True while the stream has neither reached its end nor failed: the row
    // during which the input ends is not to be used.
    bool read_asc(std::istream& ins);
    // The same for a caller that uses only the columns listed, in
    // ascending order (as columns_chosen lists them): the other tokens are
    // read but not converted, and their slots are left invalid.
    bool read_asc(std::istream& ins, const std::vector<int>& columns_used);
    // Reads one row from the front of str and removes what it read.  True
    // when at least one value of the row is invalid.
    bool read_asc(std::string& str);
    // Writes the row as one line: every value followed by the header's
    // fill character, "NaN" for a missing value.
    void write_asc(const qbd_asc_header& ahdr, std::ostream& outs) const;
    // The same with a writer made once for all the rows of one output.
    void write_asc(qbd_row_writer& row) const;

    // The named column's number, whether valid or not.
    double lookup_as_double(const std::vector<qbd_sensor_info>& sensor_list,
                            const std::string& sensor_name) const;
    // The same for a caller that finds the column once: column is what
    // column_of gave for sensor_name (-1 for a name the row does not have).
    double lookup_as_double(const std::vector<qbd_sensor_info>& sensor_list,
                            const std::string& sensor_name, int column) const;
    qbd_sensor_value& lookup(const std::vector<qbd_sensor_info>& sensor_list,
                             const std::string& sensor_name);
    // Copies the slots whose mask entry is true into filtered_data_collection.
    void filter_data(qbd_sensor_value_collection& filtered_data_collection,
                     const std::vector<bool>& pass_through_mask) const;
    // The same with the columns listed instead, for a caller that filters
    // every row alike and lists them once.
    void filter_columns(qbd_sensor_value_collection& filtered_data_collection,
                        const std::vector<int>& columns_passed) const;
    // The columns, among the row's, whose mask entry is true, in order.
    std::vector<int> columns_chosen(const std::vector<bool>& mask) const;
    bool is_valid(const std::vector<qbd_sensor_info>& sensor_list,
                  const std::string& sensor_name) const;
    // The first column of that name among the row's columns, or -1: the
    // slot the lookups find, for a caller that finds it once.
    int column_of(const std::vector<qbd_sensor_info>& sensor_list,
                  const std::string& sensor_name) const;

private:
    void check_cycle_layout(const qbd_header& hdr) const;
    // What a row's read does with the number tokens of its columns.
    class every_column;
    class chosen_columns;
    template <typename Take>
    bool read_asc_tokens(std::istream& ins, Take& take);
    const std::ctype<char>& character_classes(const std::istream& ins);

    // Where the row reader gathers a token that runs past the characters
    // the input's buffer has ready; kept so that its room is made once.
    std::string _long_token;
    // The character classes of the locale of the stream last read, and
    // that locale, which keeps them: the classes are looked up again only
    // for another locale, as the lookup costs a row about as much as the
    // tokens of a dozen columns.
    std::locale _classes_locale;
    const std::ctype<char>* _classes = nullptr;
};

}  // namespace quendle_binary_data

#endif
