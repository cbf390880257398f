#ifndef ARGOSDECODE_H
#define ARGOSDECODE_H

#include <cstdint>
#include <cstdio>

// The most bytes either reader delivers: eight 32-bit words.
constexpr int hex_octant_bytes = 32;

// Reads tokens of two hexadecimal digits from in into buffer until
// bytes_wanted bytes are stored, the input ends or a token is malformed.
// Prints its help lines on out first.  Returns the number stored.
int acquire_hex_bytes(std::FILE* in, std::FILE* out, unsigned char* buffer, int bytes_wanted);

// Reads eight tokens of up to eight hexadecimal digits (leading zeros
// suppressed) from in, each one 32-bit word stored most significant byte
// first; buffer needs room for hex_octant_bytes.  Prints its help lines on
// out first.  Returns the number of bytes stored: 0, 4 ... 32.
int acquire_hex_octants(std::FILE* in, std::FILE* out, unsigned char* buffer);

// Field decoders: read one big-endian field starting at field, set the
// out-parameters and return the number of bytes the field takes.
int argos_decode_ulong(const unsigned char* field, std::uint32_t* value);
int argos_decode_unsigned(const unsigned char* field, unsigned int* value);
int argos_decode_as_uchar(const unsigned char* field, unsigned char* value);
int argos_decode_as_byte(const unsigned char* field, int* value);

// A 24-bit two's-complement value times 100.
int argos_decode_latlon(const unsigned char* field, double* value);

// Two latitude/longitude values and a 16-bit age.
int argos_decode_position(const unsigned char* field, double* first, double* second, double* age);

// Two signed-byte current components in units of 0.05 m/s, given in m/s.
int argos_decode_current(const unsigned char* field, double* first, double* second);

#endif
