#include "input_vector.h"

#include "qbd_error.h"
#include "word_reader.h"

#include <algorithm>
#include <fstream>

InputVector::InputVector() = default;

InputVector::~InputVector() = default;

void InputVector::push_back_file(const std::string& filename)
{
    const char* const cannot_open = "Could not open item file";
    std::ifstream items(filename);
    if (!items)
        throw quendle_binary_data::qbd_error(cannot_open);
    // The words are gathered apart, so that a file refused part-way (one
    // that opens but cannot be read, a directory say, or one with an
    // over-long word) leaves the list with only the words it held before.
    std::vector<std::string> words;
    std::string word;
    while (quendle_binary_data::read_word(items, word, "a word of an item file"))
        words.push_back(word);
    if (items.bad())
        throw quendle_binary_data::qbd_error(cannot_open);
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
