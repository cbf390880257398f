#include "input_vector.h"

#include "program_error_handler.h"
#include "qbd_error.h"
#include "word_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

bool is_directory(const std::string& filename)
{
    struct stat status;
    return stat(filename.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

InputVector::InputVector() = default;

InputVector::~InputVector() = default;

void InputVector::push_back_file(const std::string& filename)
{
    // A directory opens as a file does, but it holds no words to read.
    std::ifstream items;
    if (!is_directory(filename))
        items.open(filename);
    if (!items.is_open())
        throw quendle_binary_data::qbd_error("Could not open item file");
    // The words are gathered apart, so that a file refused part-way (one
    // that cannot be read to its end, or one with an over-long word) leaves
    // the list with only the words it held before.
    std::vector<std::string> words;
    std::string word;
    while (quendle_binary_data::read_word(items, word, "a word of an item file"))
        words.push_back(word);
    quendle_binary_data::check_read({items, "item file: " + filename});
    insert(end(), words.begin(), words.end());
}

void InputVector::write_items(std::ostream& output) const
{
    for (const std::string& word : *this)
        output << word << std::endl;
}

std::vector<bool>
InputVector::filter_mask(const std::vector<quendle_binary_data::qbd_sensor_info>& sensor_list) const
{
    std::vector<bool> mask;
    for (const quendle_binary_data::qbd_sensor_info& sensor : sensor_list)
        mask.push_back(std::find(begin(), end(), sensor.name) != end());
    return mask;
}
