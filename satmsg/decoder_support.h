#ifndef DECODER_SUPPORT_H
#define DECODER_SUPPORT_H

// Steps the two message decoders share.

// Reads the message in the input mode named by the first argument (none or
// "-hexbytes": hex_bytes_wanted two-digit tokens; "-hexoctant": eight
// tokens of up to eight digits) and echoes the bytes read.  A bad command
// line ends the program with status 1.  buffer needs room for
// hex_octant_bytes.  Returns the number of bytes read.
int acquire_message(int argc, char* argv[], unsigned char* buffer, int hex_bytes_wanted);

// How one position field is printed: a printf format taking the first value,
// the second value and the age, and the line for an absent position.
struct position_lines {
    const char* present_format;
    const char* absent_line;
};

// Decodes and prints the position field at field; returns the bytes used.
int print_position(const unsigned char* field, const position_lines& lines);

#endif
