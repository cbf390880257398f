// satmsg31's banner, and the fields of the vehicle's 31-byte satellite
// status message as they are printed.

#include "satmsg31_decoder.h"

#include "argosdecode.h"
#include "decoder_support.h"
#include "pure_mathutil.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

constexpr int message_bytes = 31;
// Printed when the message is cut short: the bytes read and message_bytes.
const char* const short_message_format = "ERROR, only read %d bytes! Expecting at least %d\n";
// The fields take 4 bytes of time, three positions of 3 + 3 + 2 bytes and 2 bytes of current: 4 +
// 24 + 2 = 30, which leaves byte 30 for the checksum.
constexpr int checked_bytes = 30;  // every byte before the checksum
const check_lines checksum_lines = {"Checksum in msg      %u\n", "Checksum matches\n",
                                    "checksum ERR on recvd  %u\n"};

// Every 32-bit present time must have its own date.
static_assert(std::numeric_limits<std::time_t>::max() >= 0xFFFFFFFFLL,
              "time_t too small for 32-bit message times");

// The rows stand in the order of the fields in the message, since print_message walks both
// together; swapping two rows would put the wrong label on a position.
const position_lines fixes[] = {
    {"Curr Valid Fix       %4.2f  %4.2f  %0.0f mins old\n", "Curr Valid Fix       <none>\n"},
    {"Last Invalid Fix     %4.2f  %4.2f  %0.0f mins old\n", "Last Invalid Fix     <none>\n"},
    {"Last Too-Far Fix     %4.2f  %4.2f  %0.0f mins old\n", "Last Too-Far Fix     <none>\n"},
};

void print_banner(std::FILE* out)
{
    std::fprintf(out, "satmsg31.exe\n");
    std::fprintf(out, "  NOTICE: I only work with 31 byte PTT data packets.\n");
    std::fprintf(out, "  Use satmsg32.exe for legacy (pre Mar05) 32 byte data formats.\n\n");
    std::fprintf(out, "  usage: [-hexbytes | -hexoctant]\n");
    std::fprintf(out, "  I'm looking for data from glider argos email on stdin.\n");
}

// Goes through double so that one format prints the full unsigned range: 4294967295 is held
// exactly and does not turn negative.
int print_present_time(std::FILE* out, const unsigned char* field)
{
    std::uint32_t seconds;
    int used = argos_decode_ulong(field, &seconds);
    std::fprintf(out, "Present Time         %0.0f secs since 1970\n", static_cast<double>(seconds));
    std::time_t instant = seconds;
    // asctime ends its text with a newline, so the precision passed below stops before it and UTC
    // stays on the same line; 0 seconds gives "Thu Jan  1 00:00:00 1970 UTC".
    const char* text = std::asctime(std::gmtime(&instant));
    std::fprintf(out, "                     %.*s UTC\n", static_cast<int>(std::strcspn(text, "\n")),
                 text);
    return used;
}

// The east component comes first in the message but is printed second. Bytes 0x14 and 0xec are 20
// and -20 steps, so 1.00 m/s east and -1.00 north, printed as 1.41 m/s toward 135.00. With both
// bytes 0 the heading is not-a-number.
int print_current(std::FILE* out, const unsigned char* field)
{
    const double pi = 3.141592653589793;
    double east, north;
    int used = argos_decode_current(field, &east, &north);
    std::fprintf(out, "Ocean Current        %4.2f N %4.2f E (m/s)\n", north, east);
    double speed = magnitude(east, north);
    double heading = heading_of_vector(east, north) * 180.0 / pi;
    std::fprintf(out, "                     %4.2f m/s toward %4.2f degMag\n", speed, heading);
    return used;
}

// Prints the decoded fields of the whole message.
void print_message(std::FILE* out, const unsigned char* message)
{
    // Each printer returns the size of its field, so the cursor moves through offsets 0, 4, 12,
    // 20, 28 and 30; a wrong return value would shift every later field.
    const unsigned char* field = message;
    field += print_present_time(out, field);
    for (const position_lines& fix : fixes)
        field += print_position(out, field, fix);
    field += print_current(out, field);
    // The check value follows the fields it checks.
    unsigned char received;
    argos_decode_as_uchar(field, &received);
    // The sum runs from the start of the message, not from the cursor. If the 30 bytes add up to
    // 0x1234, the low byte is 0x34 and the checksum that matches is 0xcc, printed as 204.
    print_check(out, checksum_lines, received, compute_8bit_checksum(message, checked_bytes));
}

}  // namespace

// A const object at namespace scope is local to its source file by default; the extern declaration
// in the included header is what lets main link to it. The values are matched to the members of
// decoder_steps by position.
const decoder_steps satmsg31_decoder = {"satmsg31", print_banner, message_bytes,
                                        short_message_format, print_message};
