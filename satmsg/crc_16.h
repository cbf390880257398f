#ifndef CRC_16_H
#define CRC_16_H

#include <cstdint>

// CRC-16/ARC (polynomial 0x8005 reflected, initial value 0, no final
// inversion) of count bytes.
std::uint16_t compute_crc_16(const unsigned char* bytes, unsigned int count);

#endif
