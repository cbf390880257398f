/*
 * Turns a list of file names into headers sorted by open time that agree on their sensor lists,
 * then writes one merged ASCII header and the rows of a chosen file. The constructor does all the
 * filtering, so both writers can take the front element as the reference for the set.
 */
#include "qbd_header_collection.h"

#include "qbd_asc_header.h"
#include "qbd_reader.h"

#include <iostream>
#include <iterator>

namespace quendle_binary_data {

qbd_header_collection::qbd_header_collection(std::list<std::string> filenames,
                                             std::ostream& err_stream)
{
    std::list<std::string> files_failing_on_first_pass;
    for (const std::string& name : filenames) {
        qbd_reader reader(name.c_str(), false);
        // The reader lasts for one iteration only, so the stored copy must not refer to its
        // stream.
        if (reader)
            emplace_back(reader.hdr(), qbd_header::no_stream);
        else
            files_failing_on_first_pass.push_back(name);
    }
    // A retry can find a sensor-list cache file that a file of the first
    // pass wrote.
    for (const std::string& name : files_failing_on_first_pass) {
        qbd_reader reader(name.c_str(), false);
        if (reader)
            emplace_back(reader.hdr(), qbd_header::no_stream);
        else
            err_stream << "Error, ignoring: " << reader.get_brief_err_msg() << std::endl;
    }
    if (empty())
        return;
    // The sort is stable and relinks nodes, which matters because headers cannot be assigned. With
    // a, b, c where a succeeds only on retry, equal open times leave b, c, a.
    sort();
    remove_mismatched(err_stream);
}

// Leaves out every file whose sensor lists differ from the earliest file's.
void qbd_header_collection::remove_mismatched(std::ostream& err_stream)
{
    // This reference stays valid: the loop starts at the second element, and a list erase
    // invalidates only the erased one.
    const qbd_header& first = front();
    for (iterator it = std::next(begin()); it != end();) {
        const char* mismatch = nullptr;
        if (it->full_sensor_list != first.full_sensor_list)
            mismatch = "Error, ignoring: mismatched data set:";
        else if (it->infile_sensor_list != first.infile_sensor_list)
            mismatch = "Error, ignoring: mismatched data in file:";
        if (mismatch) {
            // The name is read from the element, so this must come before the erase.
            err_stream << mismatch << it->filename_as_opened() << std::endl;
            it = erase(it);
        } else {
            ++it;
        }
    }
}

bool qbd_header_collection::write_asc_header(std::ostream& out, bool output_optional_keys) const
{
    if (empty())
        return true;
    qbd_asc_header h(front());
    h.put_output_optional_keys(output_optional_keys);
    for (const_iterator it = std::next(begin()); it != end(); ++it)
        h.merge_header(*it);
    out << h;
    return false;
}

bool qbd_header_collection::write_asc_data(const const_iterator& iter, std::ostream& out,
                                           bool output_initial_data_line) const
{
    // Constructing the reader runs the whole conversion; afterwards it is only tested for success.
    const qbd_reader reader(iter->filename_as_opened(), out, false, output_initial_data_line);
    if (reader)
        return false;
    std::cerr << reader.get_err_msg() << std::endl;
    return true;
}

}  // namespace quendle_binary_data
