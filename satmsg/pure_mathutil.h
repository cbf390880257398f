#ifndef PURE_MATHUTIL_H
#define PURE_MATHUTIL_H

#include <cstdint>

// The length of the vector (x, y).
double magnitude(double x, double y);

double dot_product(double x1, double y1, double x2, double y2);

// The compass heading of the vector (east, north) in radians, clockwise
// from north, in [0, 2 pi); not-a-number for the zero vector.
double heading_of_vector(double east, double north);

// The two's complement of the 8-bit sum of count bytes, so that the bytes
// and the checksum together sum to 0 modulo 256.
std::uint8_t compute_8bit_checksum(const unsigned char* bytes, unsigned int count);

#endif
