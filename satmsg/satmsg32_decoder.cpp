// satmsg32's banner, and the fields of the vehicle's legacy 32-byte satellite
// status message as they are printed.

#include "satmsg32_decoder.h"

#include "argosdecode.h"
#include "crc_16.h"
#include "decoder_support.h"
#include "mission_status.h"

#include <cstdio>

namespace {

constexpr int message_bytes = 32;
// Printed when the message is cut short: the bytes read and message_bytes.
const char* const short_message_format = "ERROR, only read %d bytes! Expecting %d\n";
constexpr int checked_bytes = 30;  // every byte before the CRC
const check_lines crc_lines = {"CRC in msg            %u\n", "CRC matches\n",
                               "CRC ERR on recvd  %u\n"};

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

void print_banner(std::FILE* out)
{
    std::fprintf(out, "satmsg32.exe\n");
    std::fprintf(out, "  NOTICE: I only work with the legacy PTT 32 byte data packets.\n");
    std::fprintf(out, "  Use satmsg31.exe for newer (post Mar05) 31 byte data formats.\n\n");
    std::fprintf(out, "  usage: [-hexbytes | -hexoctant]\n");
    std::fprintf(out, "  I'm looking for data from glider argos email on stdin.\n");
}

int print_mission(std::FILE* out, const unsigned char* field)
{
    unsigned int mission;
    int used = argos_decode_unsigned(field, &mission);
    std::fprintf(out, "Curr/Last Mission     %u\n", mission);
    return used;
}

int print_status(std::FILE* out, const unsigned char* field, const char* format)
{
    int code;
    int used = argos_decode_as_byte(field, &code);
    std::fprintf(out, format, code, mission_status_as_str(code));
    return used;
}

// Prints the decoded fields of the whole message.
void print_message(std::FILE* out, const unsigned char* message)
{
    const unsigned char* field = message;
    for (const position_lines& position : positions)
        field += print_position(out, field, position);
    field += print_mission(out, field);
    for (const char* format : status_formats)
        field += print_status(out, field, format);
    // The check value follows the fields it checks.
    unsigned int received;
    argos_decode_unsigned(field, &received);
    print_check(out, crc_lines, received, compute_crc_16(message, checked_bytes));
}

}  // namespace

const decoder_steps satmsg32_decoder = {"satmsg32", print_banner, message_bytes,
                                        short_message_format, print_message};
