#ifndef QBD_HEADER_COLLECTION_H
#define QBD_HEADER_COLLECTION_H

#include "qbd_header.h"

#include <list>
#include <ostream>
#include <string>

namespace quendle_binary_data {

// The binary data files of one data set, turned into one ASCII data file:
// the headers of the readable files in order of their open time, all with
// the sensor lists of the earliest.  The headers are kept without a stream:
// each file's data is read by opening it again under the name its header
// was read from.
struct qbd_header_collection : public std::list<qbd_header> {
    // Reads the full header of every file, retrying the failed ones once
    // after all the others; each file left out gets one line on err_stream.
    qbd_header_collection(std::list<std::string> filenames, std::ostream& err_stream);

    // Writes the merged ASCII header of the set; true (and nothing written)
    // when the collection is empty.  A file whose sensors_per_cycle exceeds
    // its in-file sensor list cannot give a header: qbd_error.
    bool write_asc_header(std::ostream& out, bool output_optional_keys) const;
    // Writes the rows of the file at iter, and the row of its first cycle
    // when output_initial_data_line.  True when the conversion failed; the
    // reader's message then goes to standard error.
    bool write_asc_data(const const_iterator& iter, std::ostream& out,
                        bool output_initial_data_line) const;

private:
    void remove_mismatched(std::ostream& err_stream);
};

}  // namespace quendle_binary_data

#endif
