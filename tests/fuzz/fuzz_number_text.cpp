// The number texts against the references they stand for, on every input:
// to_double against the formatted scan for the input and each of its words;
// general_text against printf's "%.*g", at every precision a row may be
// written at, for every double the input gives (its words' values and its
// bytes read as doubles and as floats); and every word that is_general_text
// passes for copying against the text of its value.  A mismatch is written
// to standard error and aborts.

#include "../datafile/number_text_reference.h"
#include "fuzz_support.h"
#include "kel_string.h"
#include "qbd_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace quendle_binary_data;

namespace {

// A double exactly, with its bits.
std::string exact_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (%016llx)", value,
                  static_cast<unsigned long long>(bits_of(value)));
    return text;
}

// A conversion's result: its failure and the value it set.
std::string result_text(bool failed, double value)
{
    return (failed ? "failed, " : "") + exact_text(value);
}

[[noreturn]] void mismatch(const char* what, const std::string& of, const std::string& fast,
                           const std::string& reference)
{
    fuzz::fail(std::string(what) + " of " + of + ": " + fast + " where the reference gives " +
               reference);
}

void check_general_text(double number)
{
    for (int precision = 0; precision <= max_general_precision; ++precision) {
        char text[general_text_size];
        const std::string fast(text, general_text(number, precision, text));
        const std::string reference = printf_general(number, precision);
        if (fast != reference)
            mismatch("general_text", exact_text(number) + " at " + std::to_string(precision),
                     "\"" + fast + "\"", "\"" + reference + "\"");
    }
}

// Checks both conversions of text; true with the value when it reads as a
// number.
bool check_to_double(const std::string& text, double& value)
{
    double fast = 0, from_range = 0, reference = 0;
    const bool fast_failed = kel_string::to_double(text, fast);
    const bool range_failed =
        kel_string::to_double(text.data(), text.data() + text.size(), from_range);
    const bool reference_failed = kel_string::scan_to_double(text, reference);
    const std::string expected = result_text(reference_failed, reference);
    if (fast_failed != reference_failed || bits_of(fast) != bits_of(reference))
        mismatch("to_double", "\"" + text + "\"", result_text(fast_failed, fast), expected);
    if (range_failed != reference_failed || bits_of(from_range) != bits_of(reference))
        mismatch("to_double of the range", "\"" + text + "\"",
                 result_text(range_failed, from_range), expected);
    value = reference;
    return !reference_failed;
}

// A word copied through must be its value's own text.
void check_copy(const std::string& word)
{
    for (int precision = 1; precision <= double_precision; ++precision) {
        if (!is_general_text(word.data(), word.data() + word.size(), precision))
            continue;
        double number = 0;
        const std::from_chars_result read =
            std::from_chars(word.data(), word.data() + word.size(), number);
        const bool exact = read.ec == std::errc() && read.ptr == word.data() + word.size() &&
                           std::isnormal(number);
        const std::string reference = printf_general(number, precision);
        if (!exact || reference != word)
            mismatch("is_general_text", "\"" + word + "\" at " + std::to_string(precision),
                     "copied through", "\"" + reference + "\"");
    }
}

// The words of text between white space of the C locale, as rows are read.
std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + ' ') {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value;
    if (check_to_double(text, value))
        check_general_text(value);
    for (const std::string& word : words_of(text)) {
        if (check_to_double(word, value))
            check_general_text(value);
        check_copy(word);
    }
    for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double number;
        std::memcpy(&number, data + at, sizeof number);
        check_general_text(number);
    }
    for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
        float number;
        std::memcpy(&number, data + at, sizeof number);
        check_general_text(number);
    }
    return 0;
}
