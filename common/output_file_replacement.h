#ifndef OUTPUT_FILE_REPLACEMENT_H
#define OUTPUT_FILE_REPLACEMENT_H

#include <fstream>
#include <string>

// An output file in the current directory that is written under a temporary
// name beside it and put in its place only once complete: a run that fails
// leaves an existing file as it was, and no temporary file.
class output_file_replacement {
public:
    // name has no directory part.
    explicit output_file_replacement(std::string name);
    output_file_replacement(const output_file_replacement&) = delete;
    output_file_replacement& operator=(const output_file_replacement&) = delete;
    // Removes the temporary file unless it was committed.
    ~output_file_replacement();

    // An existing file must open for writing, as it would to be written in
    // place, and the directory must take the temporary file.
    bool is_writable() const;

    // Opens file on a new temporary file beside the target; false on failure.
    bool open(std::ofstream& file);

    // Puts the written temporary file in the target's place, with the
    // permissions of the file it replaces or those a new file would get.
    bool commit();

private:
    mode_t permissions_of_target() const;

    const std::string _name;
    std::string _temp_name;
};

#endif
