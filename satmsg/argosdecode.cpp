/*
 * Turns hex text into message bytes, and message bytes into numbers. The acquire functions print
 * what they expect to out, parse in into the caller's buffer and return the count of bytes stored,
 * which is short when the input stops fitting the format. The decode functions read at the pointer
 * they are given, high byte first, and return how many bytes they used, so a caller can walk
 * through a message by adding up the returns.
 */
#include "argosdecode.h"

#include <cctype>
#include <cstdio>

namespace {

// Named in the first help line of the octant reader.
const char* const data_distribution_host = "the satellite data distribution host";

constexpr int octant_words = 8;
constexpr int digits_per_word = 8;

// Callers pass only characters that isxdigit accepted.
int hex_digit_value(int c)
{
    return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
}

int next_non_space(std::FILE* in)
{
    int c = std::getc(in);
    // EOF is not white space, so the loop also stops at the end of the input and hands EOF on.
    while (std::isspace(c))
        c = std::getc(in);
    return c;
}

int store_big_endian(std::uint32_t word, unsigned char* out)
{
    // Shifts of 24, 16, 8 and 0 put the high byte first whatever the byte order of the host:
    // 0x1A2B is stored as 00 00 1A 2B.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(word >> (24 - 8 * i));
    return 4;
}

int signed_byte(unsigned char b)
{
    // Reads the byte as two's complement: 127 stays 127, 128 becomes -128 and 255 becomes -1.
    return b > 127 ? b - 256 : b;
}

}  // namespace

int acquire_hex_bytes(std::FILE* in, std::FILE* out, unsigned char* buffer, int bytes_wanted)
{
    std::fprintf(out, "  Expecting %d tokens separated by whitespace\n", bytes_wanted);
    std::fprintf(out, "  Each token should be two hex digits\n");
    int stored = 0;
    while (stored < bytes_wanted) {
        int high = next_non_space(in);
        if (!std::isxdigit(high))
            break;
        // The second digit must follow at once, so a lone digit ends the reading with nothing
        // stored for it. White space between tokens is optional: 1A2B gives two bytes.
        int low = std::getc(in);
        if (!std::isxdigit(low))
            break;
        buffer[stored++] =
            static_cast<unsigned char>(16 * hex_digit_value(high) + hex_digit_value(low));
    }
    return stored;
}

// The buffer needs room for 32 bytes, eight words of four.
int acquire_hex_octants(std::FILE* in, std::FILE* out, unsigned char* buffer)
{
    std::fprintf(out, "  This is the format %s delivers via telnet.\n ", data_distribution_host);
    std::fprintf(out, "  Expecting %d tokens separated by whitespace\n", octant_words);
    std::fprintf(out, "  Each token should be %d hex digits with leading zeros suppressed\n",
                 digits_per_word);
    int stored = 0;
    int look_ahead = std::getc(in);
    for (int token = 0; token < octant_words; ++token) {
        while (std::isspace(look_ahead))
            look_ahead = std::getc(in);
        std::uint32_t word = 0;
        int digits = 0;
        // A digit beyond the eighth is left to start the next token.
        while (digits < digits_per_word && std::isxdigit(look_ahead)) {
            // Building the word from the left restores the suppressed zeros: 1F2 gives 0x000001F2,
            // still stored as four bytes.
            word = 16 * word + static_cast<std::uint32_t>(hex_digit_value(look_ahead));
            ++digits;
            look_ahead = std::getc(in);
        }
        if (digits == 0)
            break;
        stored += store_big_endian(word, buffer + stored);
    }
    return stored;
}

int argos_decode_ulong(const unsigned char* field, std::uint32_t* value)
{
    *value = 0;
    for (int i = 0; i < 4; ++i)
        *value = (*value << 8) | field[i];
    return 4;
}

int argos_decode_unsigned(const unsigned char* field, unsigned int* value)
{
    *value = 256u * field[0] + field[1];
    return 2;
}

int argos_decode_as_uchar(const unsigned char* field, unsigned char* value)
{
    *value = field[0];
    return 1;
}

int argos_decode_as_byte(const unsigned char* field, int* value)
{
    *value = signed_byte(field[0]);
    return 1;
}

int argos_decode_latlon(const unsigned char* field, double* value)
{
    long raw = (static_cast<long>(field[0]) << 16) | (field[1] << 8) | field[2];
    // Bit 23 is the sign of the 24-bit value, which counts hundredths: FF FF 9C is 16777116, less
    // 16777216 gives -100, so the result is -1.0.
    if (raw & 0x800000)
        raw -= 0x1000000;
    *value = raw / 100.0;
    return 3;
}

int argos_decode_position(const unsigned char* field, double* first, double* second, double* age)
{
    // The three fields lie back to back, 3 + 3 + 2 bytes, so the return is 8; the age is unsigned.
    const unsigned char* next = field;
    next += argos_decode_latlon(next, first);
    next += argos_decode_latlon(next, second);
    unsigned int raw_age;
    next += argos_decode_unsigned(next, &raw_age);
    *age = raw_age;
    return static_cast<int>(next - field);
}

int argos_decode_current(const unsigned char* field, double* first, double* second)
{
    // Signed bytes limit each component to -6.4 to 6.35: the byte 0xEC is -20 and gives -1.0.
    const double metres_per_second_per_unit = 0.05;
    *first = signed_byte(field[0]) * metres_per_second_per_unit;
    *second = signed_byte(field[1]) * metres_per_second_per_unit;
    return 2;
}
