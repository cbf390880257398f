/*
 * Computes the checksum a byte at a time with a 256-entry table built at compile time. The running
 * register passes from byte to byte through crcrevupdate, so the order of the bytes matters.
 */
#include "crc_16.h"

#include <array>

namespace {

constexpr std::uint16_t reversed_polynomial = 0xA001;

// The register after shifting the single byte b through a zero register.
constexpr std::uint16_t crc_of_byte(unsigned int b)
{
    // Bits leave at the low end, as the reflected polynomial requires: 1 becomes 0xA001 after one
    // shift and 0xC0C1 after all eight.
    std::uint16_t crc = static_cast<std::uint16_t>(b);
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ reversed_polynomial)
                        : static_cast<std::uint16_t>(crc >> 1);
    return crc;
}

constexpr std::array<std::uint16_t, 256> make_crc_table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned int b = 0; b < table.size(); ++b)
        table[b] = crc_of_byte(b);
    return table;
}

constexpr std::array<std::uint16_t, 256> crc16tab = make_crc_table();

static_assert(crc16tab[0] == 0x0000 && crc16tab[1] == 0xC0C1 && crc16tab[2] == 0xC181 &&
                  crc16tab[3] == 0x0140,
              "CRC table does not follow the reflected polynomial");

// The low byte of the register, combined with data, picks the entry, and the high byte moves down.
// From a zero register, data 1 gives table[1].
void crcrevupdate(unsigned char data, std::uint16_t* crc, const std::uint16_t* table)
{
    *crc = static_cast<std::uint16_t>((*crc >> 8) ^ table[(*crc ^ data) & 0xFF]);
}

}  // namespace

std::uint16_t compute_crc_16(const unsigned char* bytes, unsigned int count)
{
    // This is also the result when count is 0.
    std::uint16_t crc = 0;
    for (unsigned int i = 0; i < count; ++i)
        crcrevupdate(bytes[i], &crc, crc16tab.data());
    return crc;
}
