// Decodes the vehicle's legacy 32-byte satellite status message from
// hexadecimal text on standard input.

#include "argosdecode.h"
#include "crc_16.h"
#include "decoder_support.h"
#include "mission_status.h"
#include "standard_descriptors.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int message_bytes = 32;
constexpr int checked_bytes = 30;  // every byte before the CRC

const position_lines positions[] = {
    {"Curr Position         %4.2f  %4.2f  %0.0f secs old\n", "Curr Position         <none>\n"},
    {"Curr Waypoint         %4.2f  %4.2f  %0.0f secs old\n", "Curr Waypoint         <none>\n"},
    {"Last Waypoint         %4.2f  %4.2f  %0.0f secs old\n", "Last Waypoint         <none>\n"},
};

// Newest first.
const char* const status_formats[] = {
    "Curr/Last Status      %d %s\n",
    "Old Status            %d %s\n",
    "Older Status          %d %s\n",
    "Oldest Status         %d %s\n",
};

void print_banner()
{
    std::printf("satmsg32.exe\n");
    std::printf("  NOTICE: I only work with the legacy PTT 32 byte data packets.\n");
    std::printf("  Use satmsg31.exe for newer (post Mar05) 31 byte data formats.\n\n");
    std::printf("  usage: [-hexbytes | -hexoctant]\n");
    std::printf("  I'm looking for data from glider argos email on stdin.\n");
}

int print_mission(const unsigned char* field)
{
    unsigned int mission;
    int used = argos_decode_unsigned(field, &mission);
    std::printf("Curr/Last Mission     %u\n", mission);
    return used;
}

int print_status(const unsigned char* field, const char* format)
{
    int code;
    int used = argos_decode_as_byte(field, &code);
    std::printf(format, code, mission_status_as_str(code));
    return used;
}

void print_crc(const unsigned char* message, const unsigned char* field)
{
    unsigned int received;
    argos_decode_unsigned(field, &received);
    std::printf("CRC in msg            %u\n", received);
    unsigned int computed = compute_crc_16(message, checked_bytes);
    if (received == computed)
        std::printf("CRC matches\n");
    else
        std::printf("CRC ERR on recvd  %u\n", computed);
}

}  // namespace

int main(int argc, char* argv[])
{
    open_closed_standard_descriptors();
    print_banner();
    unsigned char message[hex_octant_bytes];
    int count = acquire_message(argc, argv, message, message_bytes);
    if (count != message_bytes) {
        std::printf("ERROR, only read %d bytes! Expecting %d\n", count, message_bytes);
        std::exit(1);
    }
    std::printf("\nMessage says:\n");
    const unsigned char* field = message;
    for (const position_lines& position : positions)
        field += print_position(field, position);
    field += print_mission(field);
    for (const char* format : status_formats)
        field += print_status(field, format);
    print_crc(message, field);
    std::exit(0);
}
