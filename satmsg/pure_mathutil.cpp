/*
 * Small functions without state: plane vector arithmetic, where the heading builds on the length
 * and the dot product, and a byte checksum.
 */
#include "pure_mathutil.h"

#include <cmath>

double magnitude(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

double dot_product(double x1, double y1, double x2, double y2)
{
    return x1 * x2 + y1 * y2;
}

double heading_of_vector(double east, double north)
{
    const double two_pi = 6.283185307179586;
    double length = magnitude(east, north);
    // The angle from north; the east sign tells on which side it lies.
    double angle = std::acos(dot_product(0.0, 1.0, east / length, north / length));
    // The arc cosine gives 0 to pi whichever side the vector lies on. Due west first gives pi/2,
    // then -pi/2, and ends as 3 pi/2.
    if (east < 0)
        angle = -angle;
    if (angle < 0)
        angle += two_pi;
    return angle;
}

std::uint8_t compute_8bit_checksum(const unsigned char* bytes, unsigned int count)
{
    std::uint8_t sum = 0;
    for (unsigned int i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    // A sum of 0 gives 256, which the cast wraps to 0.
    return static_cast<std::uint8_t>(256 - sum);
}
