#ifndef DECODER_SUPPORT_H
#define DECODER_SUPPORT_H

// Steps the two message decoders share.

#include "error_sink.h"
#include "program_start.h"

#include <cstdio>

// What a decoder reads and writes, through C stdio: the message from in,
// the report to out.  A failed read of in or write of out is reported on
// errors as one of standard input or standard output, which they are in
// the programs.
struct decoder_streams {
    std::FILE* in;
    std::FILE* out;
    const error_sink& errors;
};

// Reads the message in the input mode named by the first argument (none or
// "-hexbytes": hex_bytes_wanted two-digit tokens; "-hexoctant": eight
// tokens of up to eight digits) and echoes the bytes read.  buffer needs
// room for hex_octant_bytes.  Returns the number of bytes read, or -1 after
// printing "Bad command line, try again" for any other first argument, or
// after a failed read, which is reported ("ERROR prog: <program>: Error
// reading standard input") and echoes nothing.
int acquire_message(const program_arguments& args, const decoder_streams& streams,
                    unsigned char* buffer, int hex_bytes_wanted);

// What sets one decoder apart from the other.
struct decoder_steps {
    // The program's own name, as start_program takes it.
    const char* program_name;
    void (*print_banner)(std::FILE* out);
    int message_bytes;
    // A printf format taking the count of bytes read and message_bytes.
    const char* short_message_format;
    // Prints the decoded fields of a whole message.
    void (*print_message)(std::FILE* out, const unsigned char* message);
};

// The work of a decoder: the banner, the message read (acquire_message) and
// its fields printed, status 0; or, when fewer than message_bytes bytes
// were read, short_message_format and status 1; or status 1 after a bad
// command line or a failed read.  A report that could not be written whole
// ends it with "ERROR prog: <program>: Error writing standard output" on
// errors and status 1.  Returns the status.
int decode_message(const program_arguments& args, const decoder_streams& streams,
                   const decoder_steps& steps);

// The whole run of a decoder: started as every program is (start_program),
// decode_message over standard input, standard output and standard error,
// and an exit with its status.
[[noreturn]] void run_decoder(int argc, char* argv[], const decoder_steps& steps);

// How a message's check value is printed: a printf format taking the value
// the message carries, the line when it matches the computed one, and a
// printf format taking the computed value when it does not.
struct check_lines {
    const char* received_format;
    const char* matches_line;
    const char* mismatch_format;
};

// Prints the check value received and whether it equals the computed one.
void print_check(std::FILE* out, const check_lines& lines, unsigned int received,
                 unsigned int computed);

// How one position field is printed: a printf format taking the first value,
// the second value and the age, and the line for an absent position.
struct position_lines {
    const char* present_format;
    const char* absent_line;
};

// Decodes and prints the position field at field; returns the bytes used.
int print_position(std::FILE* out, const unsigned char* field, const position_lines& lines);

#endif
