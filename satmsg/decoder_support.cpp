#include "decoder_support.h"

#include "argosdecode.h"
#include "named_streams.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// An age with all 16 bits set marks an absent position.
constexpr double absent_age = 65535;

void print_data_buffer(std::FILE* out, const unsigned char* buffer, int count)
{
    std::fprintf(out, "\nThe data buffer:\n");
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "%02x ", buffer[i]);
        if (i % 8 == 7)
            std::fprintf(out, "\n");
    }
    std::fprintf(out, "\n");
}

// The status of a run that ended with status, or 1 when the report could
// not be written out whole: a failed write must not pass as a decoded
// message.
int end_status(const decoder_streams& streams, int status)
{
    return streams.errors.reported_write_failure(streams.out, standard_output_name)
               ? system_failure_status
               : status;
}

}  // namespace

int acquire_message(const program_arguments& args, const decoder_streams& streams,
                    unsigned char* buffer, int hex_bytes_wanted)
{
    int count;
    if (args.count() < 1 || std::strcmp(args[0], "-hexbytes") == 0) {
        count = acquire_hex_bytes(streams.in, streams.out, buffer, hex_bytes_wanted);
    } else if (std::strcmp(args[0], "-hexoctant") == 0) {
        count = acquire_hex_octants(streams.in, streams.out, buffer);
    } else {
        std::fprintf(streams.out, "Bad command line, try again\n");
        return -1;
    }
    // The bytes before a failed read are not the message: nothing of them is
    // shown, lest they pass for a message cut short.
    if (streams.errors.reported_read_failure(streams.in, standard_input_name))
        return -1;
    print_data_buffer(streams.out, buffer, count);
    return count;
}

int decode_message(const program_arguments& args, const decoder_streams& streams,
                   const decoder_steps& steps)
{
    steps.print_banner(streams.out);
    unsigned char message[hex_octant_bytes];
    const int count = acquire_message(args, streams, message, steps.message_bytes);
    if (count < 0)
        return end_status(streams, 1);
    // Eight octants bring 32 bytes, more than a 31-byte message needs; only
    // too few bytes are an error.
    if (count < steps.message_bytes) {
        std::fprintf(streams.out, steps.short_message_format, count, steps.message_bytes);
        return end_status(streams, 1);
    }
    std::fprintf(streams.out, "\nMessage says:\n");
    steps.print_message(streams.out, message);
    return end_status(streams, 0);
}

void run_decoder(int argc, char* argv[], const decoder_steps& steps)
{
    const program_arguments args = start_program(argc, argv, steps.program_name);
    // The report goes out through C stdio, flushed where decode_message
    // checks it; an error line does not flush it on the way, as std::cerr's
    // tie would.
    std::cerr.tie(nullptr);
    const error_sink errors(std::cerr, args.error_msg_leadin());
    // The exit runs start_program's close of standard output.
    std::exit(decode_message(args, {stdin, stdout, errors}, steps));
}

void print_check(std::FILE* out, const check_lines& lines, unsigned int received,
                 unsigned int computed)
{
    std::fprintf(out, lines.received_format, received);
    if (received == computed)
        std::fprintf(out, "%s", lines.matches_line);
    else
        std::fprintf(out, lines.mismatch_format, computed);
}

int print_position(std::FILE* out, const unsigned char* field, const position_lines& lines)
{
    double first, second, age;
    int used = argos_decode_position(field, &first, &second, &age);
    if (age < absent_age)
        std::fprintf(out, lines.present_format, first, second, age);
    else
        std::fprintf(out, "%s", lines.absent_line);
    return used;
}
