#ifndef NAMED_STREAMS_H
#define NAMED_STREAMS_H

// The streams a program reads and writes, with the words that name them in
// its messages, and the messages of a read or a write of them that failed.

#include <istream>
#include <ostream>
#include <string>

// An input stream and the words that name it in a message.
struct named_input {
    std::istream& stream;
    std::string name;
};

// An output stream and the words that name it in a message.
struct named_output {
    std::ostream& stream;
    std::string name;
};

// How the messages name the standard streams.
inline constexpr char standard_input_name[] = "standard input";
inline constexpr char standard_output_name[] = "standard output";

// std::cin, named standard_input_name.
named_input standard_input();

// std::cout, named standard_output_name.
named_output standard_output();

// The words before the name of what was read or written in the message of a
// failed read or write.  The end of a program, which may not allocate, puts
// the message together from them itself.
inline constexpr char read_error_words[] = "Error reading ";
inline constexpr char write_error_words[] = "Error writing ";

// "Error reading " + name.
std::string read_error_message(const std::string& name);

// "Error writing " + name.
std::string write_error_message(const std::string& name);

#endif
