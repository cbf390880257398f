// Decodes the vehicle's 31-byte satellite status message from hexadecimal
// text on standard input.

#include "argosdecode.h"
#include "decoder_support.h"
#include "pure_mathutil.h"
#include "standard_descriptors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

constexpr int message_bytes = 31;
constexpr int checked_bytes = 30;  // every byte before the checksum

// Every 32-bit present time must have its own date.
static_assert(std::numeric_limits<std::time_t>::max() >= 0xFFFFFFFFLL,
              "time_t too small for 32-bit message times");

const position_lines fixes[] = {
    {"Curr Valid Fix       %4.2f  %4.2f  %0.0f mins old\n", "Curr Valid Fix       <none>\n"},
    {"Last Invalid Fix     %4.2f  %4.2f  %0.0f mins old\n", "Last Invalid Fix     <none>\n"},
    {"Last Too-Far Fix     %4.2f  %4.2f  %0.0f mins old\n", "Last Too-Far Fix     <none>\n"},
};

void print_banner()
{
    std::printf("satmsg31.exe\n");
    std::printf("  NOTICE: I only work with 31 byte PTT data packets.\n");
    std::printf("  Use satmsg32.exe for legacy (pre Mar05) 32 byte data formats.\n\n");
    std::printf("  usage: [-hexbytes | -hexoctant]\n");
    std::printf("  I'm looking for data from glider argos email on stdin.\n");
}

int print_present_time(const unsigned char* field)
{
    std::uint32_t seconds;
    int used = argos_decode_ulong(field, &seconds);
    std::printf("Present Time         %0.0f secs since 1970\n", static_cast<double>(seconds));
    std::time_t instant = seconds;
    const char* text = std::asctime(std::gmtime(&instant));
    std::printf("                     %.*s UTC\n", static_cast<int>(std::strcspn(text, "\n")), text);
    return used;
}

int print_current(const unsigned char* field)
{
    const double pi = 3.141592653589793;
    double east, north;
    int used = argos_decode_current(field, &east, &north);
    std::printf("Ocean Current        %4.2f N %4.2f E (m/s)\n", north, east);
    double speed = magnitude(east, north);
    double heading = heading_of_vector(east, north) * 180.0 / pi;
    std::printf("                     %4.2f m/s toward %4.2f degMag\n", speed, heading);
    return used;
}

void print_checksum(const unsigned char* message, const unsigned char* field)
{
    unsigned char received;
    argos_decode_as_uchar(field, &received);
    std::printf("Checksum in msg      %d\n", received);
    unsigned int computed = compute_8bit_checksum(message, checked_bytes);
    if (received == computed)
        std::printf("Checksum matches\n");
    else
        std::printf("checksum ERR on recvd  %u\n", computed);
}

}  // namespace

int main(int argc, char* argv[])
{
    open_closed_standard_descriptors();
    print_banner();
    unsigned char message[hex_octant_bytes];
    int count = acquire_message(argc, argv, message, message_bytes);
    if (count < message_bytes) {
        std::printf("ERROR, only read %d bytes! Expecting at least %d\n", count, message_bytes);
        std::exit(1);
    }
    std::printf("\nMessage says:\n");
    const unsigned char* field = message;
    field += print_present_time(field);
    for (const position_lines& fix : fixes)
        field += print_position(field, fix);
    field += print_current(field);
    print_checksum(message, field);
    std::exit(0);
}
