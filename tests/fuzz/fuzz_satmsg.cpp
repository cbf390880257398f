// The satellite message readers over the input as standard input, in each
// input mode of the two decoders, and the field decoders and checks over
// every message read completely.

#include "argosdecode.h"
#include "crc_16.h"
#include "decoder_support.h"
#include "mission_status.h"
#include "pure_mathutil.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const position_lines position = {"%4.2f %4.2f %0.0f\n", "<none>\n"};

struct reading {
    const char* mode;  // the decoder's argument, or nullptr for none
    int bytes_wanted;
};

const reading readings[] = {
    {nullptr, 31}, {"-hexbytes", 31}, {"-hexoctant", 31}, {nullptr, 32}, {"-hexoctant", 32},
};

// The fields of both message layouts at every position they can take.
void decode_fields(const unsigned char* message, int count)
{
    for (int at = 0; at + 8 <= count; ++at) {
        std::uint32_t ulong;
        unsigned int word;
        unsigned char byte;
        int signed_byte;
        double first, second, age;
        argos_decode_ulong(message + at, &ulong);
        argos_decode_unsigned(message + at, &word);
        argos_decode_as_uchar(message + at, &byte);
        argos_decode_as_byte(message + at, &signed_byte);
        argos_decode_latlon(message + at, &first);
        print_position(message + at, position);
        argos_decode_current(message + at, &first, &second);
        magnitude(first, second);
        heading_of_vector(first, second);
        argos_decode_position(message + at, &first, &second, &age);
        mission_status_as_str(signed_byte);
        mission_status_as_str(static_cast<int>(word));
    }
    compute_crc_16(message, static_cast<unsigned int>(count));
    compute_8bit_checksum(message, static_cast<unsigned int>(count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // fmemopen needs a buffer of at least one byte; its size limits the read.
    char empty = '\0';
    void* text = size ? const_cast<std::uint8_t*>(data) : static_cast<void*>(&empty);
    for (const reading& r : readings) {
        FILE* input = fmemopen(text, size, "r");
        if (input == nullptr)
            return 0;
        FILE* const standard_input = stdin;
        stdin = input;
        char program[] = "satmsg";
        char mode[16] = "";
        if (r.mode != nullptr)
            std::strcpy(mode, r.mode);
        char* argv[] = {program, mode, nullptr};
        unsigned char message[hex_octant_bytes];
        const program_arguments args(r.mode ? 2 : 1, argv, program);
        const int count = acquire_message(args, message, r.bytes_wanted);
        stdin = standard_input;
        std::fclose(input);
        if (count >= r.bytes_wanted)
            decode_fields(message, r.bytes_wanted);
    }
    return 0;
}
