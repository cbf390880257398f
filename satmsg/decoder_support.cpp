#include "decoder_support.h"

#include "argosdecode.h"
#include "error_sink.h"
#include "named_streams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// An age with all 16 bits set marks an absent position.
constexpr double absent_age = 65535;

void print_data_buffer(const unsigned char* buffer, int count)
{
    std::printf("\nThe data buffer:\n");
    for (int i = 0; i < count; ++i) {
        std::printf("%02x ", buffer[i]);
        if (i % 8 == 7)
            std::printf("\n");
    }
    std::printf("\n");
}

// The decoder's error lines, on standard error.
error_sink errors_of(const program_arguments& args)
{
    return error_sink(std::cerr, args.error_msg_leadin());
}

// Ends the run with status, or with 1 when the report could not be written
// out whole: a failed write must not pass as a decoded message.
[[noreturn]] void end_run(const program_arguments& args, int status)
{
    if (errors_of(args).reported_write_failure(standard_output()))
        std::exit(system_failure_status);
    std::exit(status);
}

}  // namespace

int acquire_message(const program_arguments& args, unsigned char* buffer, int hex_bytes_wanted)
{
    int count;
    if (args.count() < 1 || std::strcmp(args[0], "-hexbytes") == 0) {
        count = acquire_hex_bytes(buffer, hex_bytes_wanted);
    } else if (std::strcmp(args[0], "-hexoctant") == 0) {
        count = acquire_hex_octants(buffer);
    } else {
        std::printf("Bad command line, try again\n");
        return -1;
    }
    // The bytes before a failed read are not the message: nothing of them is
    // shown, lest they pass for a message cut short.
    if (errors_of(args).reported_read_failure(standard_input()))
        return -1;
    print_data_buffer(buffer, count);
    return count;
}

void run_decoder(int argc, char* argv[], const decoder_steps& steps)
{
    const program_arguments args = start_program(argc, argv, steps.program_name);
    // The report goes out through C stdio, flushed where end_run checks it;
    // an error line does not flush it on the way, as std::cerr's tie would.
    std::cerr.tie(nullptr);
    steps.print_banner();
    unsigned char message[hex_octant_bytes];
    const int count = acquire_message(args, message, steps.message_bytes);
    if (count < 0)
        end_run(args, 1);
    // Eight octants bring 32 bytes, more than a 31-byte message needs; only
    // too few bytes are an error.
    if (count < steps.message_bytes) {
        std::printf(steps.short_message_format, count, steps.message_bytes);
        end_run(args, 1);
    }
    std::printf("\nMessage says:\n");
    steps.print_message(message);
    end_run(args, 0);
}

void print_check(const check_lines& lines, unsigned int received, unsigned int computed)
{
    std::printf(lines.received_format, received);
    if (received == computed)
        std::printf("%s", lines.matches_line);
    else
        std::printf(lines.mismatch_format, computed);
}

int print_position(const unsigned char* field, const position_lines& lines)
{
    double first, second, age;
    int used = argos_decode_position(field, &first, &second, &age);
    if (age < absent_age)
        std::printf(lines.present_format, first, second, age);
    else
        std::printf("%s", lines.absent_line);
    return used;
}
