#ifndef MLG_FILE_H
#define MLG_FILE_H

#include <fstream>
#include <map>
#include <string>

namespace quendle_binary_data {

// Reader of the two name keys ("the8x3_filename:" and "full_filename:", in
// either order) at the head of a text file.  Reports everything through its
// results and never throws or prints.
class mlg_file {
public:
    mlg_file();
    ~mlg_file();

    // False when the file cannot be opened; true otherwise, after reading the
    // first two key/value pairs.
    bool open(const char* mlg_filename);
    bool is_mlg_file() const;
    // True when opening the file failed for any reason but its not being
    // there, a read of it failed before its name keys were read, or memory
    // for it could not be had: whether it is a name-key file is then not
    // known.
    bool read_failed() const;
    std::string the8x3_filename() const;
    std::string full_filename() const;

private:
    std::string get_key_value(const std::string& key) const;
    bool do_required_keys_verify() const;
    void read_required_header();
    std::string full_filename_key() const { return "full_filename:"; }
    std::string the8x3_filename_key() const { return "the8x3_filename:"; }

    const int num_required_keys = 2;
    bool is_mlg = false;
    // Opening the file failed, and not because it is not there.
    bool open_error = false;
    std::ifstream mlg_stream;
    std::map<std::string, std::string> required_keys;
};

}  // namespace quendle_binary_data

#endif
