#include "mlg_file.h"

#include "qbd_error.h"
#include "read_failure.h"
#include "word_reader.h"

#include <cerrno>

namespace quendle_binary_data {

mlg_file::mlg_file() = default;

mlg_file::~mlg_file() = default;

bool mlg_file::open(const char* mlg_filename)
{
    if (mlg_stream.is_open())
        return false;
    try {
        mlg_stream.open(mlg_filename, std::ios::in | std::ios::binary);
        if (mlg_stream.fail()) {
            open_error = !is_missing_file_error(errno);
            return false;
        }
        read_required_header();
    } catch (...) {
        if (!handling_allocation_failure())
            throw;
        // The file could not be read for want of memory: what it holds is
        // not known.
        mlg_stream.setstate(std::ios::badbit);
        is_mlg = false;
    }
    return true;
}

bool mlg_file::is_mlg_file() const
{
    return is_mlg;
}

bool mlg_file::read_failed() const
{
    return open_error || mlg_stream.bad();
}

std::string mlg_file::the8x3_filename() const
{
    return get_key_value(the8x3_filename_key());
}

std::string mlg_file::full_filename() const
{
    return get_key_value(full_filename_key());
}

std::string mlg_file::get_key_value(const std::string& key) const
{
    const auto found = required_keys.find(key);
    return found == required_keys.end() ? std::string() : found->second;
}

bool mlg_file::do_required_keys_verify() const
{
    return required_keys.count(the8x3_filename_key()) != 0 &&
           required_keys.count(full_filename_key()) != 0;
}

void mlg_file::read_required_header()
{
    std::string key;
    std::string value;
    // Only complete pairs count: a file that ends inside the first four words,
    // or holds an endless word there, cannot be a name-key file.
    for (int pair = 0; pair < num_required_keys; ++pair) {
        if (read_word(mlg_stream, key) != word_read_result::word ||
            read_word(mlg_stream, value) != word_read_result::word)
            break;
        // A repeated key keeps its first value and takes the place of the other key's pair, so
        // such a file is not accepted.
        required_keys.insert({key, value});
    }
    is_mlg = do_required_keys_verify();
}

}  // namespace quendle_binary_data
