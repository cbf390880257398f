// Both decoders run whole (decode_message) over the input in each input mode
// and after a bad first argument, the report written to memory as the
// programs write it to standard output, and the field decoders and checks
// over every message read at every position they can take.  A whole
// message's bytes, as the report echoes them, given again in the mode it
// was read in must bring the same report, and given in the other mode the
// same decoded fields: what the decoders print depends on the bytes alone.
// Hexadecimal digits are read in either case: the input with the case of
// its letters swapped brings the same report.

#include "argosdecode.h"
#include "crc_16.h"
#include "decoder_support.h"
#include "fuzz_support.h"
#include "mission_status.h"
#include "pure_mathutil.h"
#include "satmsg31_decoder.h"
#include "satmsg32_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const decoder_steps* const decoders[] = {&satmsg31_decoder, &satmsg32_decoder};

// The decoder's first argument, or nullptr for none.
const char* const modes[] = {nullptr, "-hexbytes", "-hexoctant", "-hex"};

const char data_buffer_line[] = "\nThe data buffer:\n";
const char message_line[] = "\nMessage says:\n";

const position_lines position = {"%4.2f %4.2f %0.0f\n", "<none>\n"};

// The fields of both message layouts at every position they can take.
void decode_fields(const std::vector<unsigned char>& message)
{
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    if (nowhere == nullptr)
        fuzz::fail("/dev/null cannot be opened");
    for (std::size_t at = 0; at + 8 <= message.size(); ++at) {
        const unsigned char* const field = message.data() + at;
        std::uint32_t ulong;
        unsigned int word;
        unsigned char byte;
        int signed_byte;
        double first, second, age;
        argos_decode_ulong(field, &ulong);
        argos_decode_unsigned(field, &word);
        argos_decode_as_uchar(field, &byte);
        argos_decode_as_byte(field, &signed_byte);
        argos_decode_latlon(field, &first);
        print_position(nowhere, field, position);
        argos_decode_current(field, &first, &second);
        magnitude(first, second);
        heading_of_vector(first, second);
        argos_decode_position(field, &first, &second, &age);
        mission_status_as_str(signed_byte);
        mission_status_as_str(static_cast<int>(word));
    }
    const auto count = static_cast<unsigned int>(message.size());
    compute_crc_16(message.data(), count);
    compute_8bit_checksum(message.data(), count);
}

struct decoder_run {
    int status;
    std::string report;
};

// A decoder's run over input with mode as its first argument.  Nothing can
// fail to be read or written here: an error line is a fault.
decoder_run run(const decoder_steps& decoder, const char* mode, std::string input)
{
    // fmemopen takes no null buffer, even for no text.
    input.reserve(1);
    std::FILE* const in = fmemopen(&input[0], input.size(), "r");
    char* report = nullptr;
    std::size_t report_size = 0;
    std::FILE* const out = open_memstream(&report, &report_size);
    if (in == nullptr || out == nullptr)
        fuzz::fail("the decoder's streams cannot be opened");

    std::ostringstream error_lines;
    const error_sink errors(error_lines);
    char program[] = "satmsg";
    std::string first_argument = mode == nullptr ? "" : mode;
    char* argv[] = {program, &first_argument[0], nullptr};
    const program_arguments args(mode == nullptr ? 1 : 2, argv, decoder.program_name);
    const int status = decode_message(args, {in, out, errors}, decoder);
    std::fclose(in);
    if (std::fclose(out) != 0)
        fuzz::fail("the report cannot be kept");
    decoder_run result{status, std::string(report, report_size)};
    std::free(report);
    if (!error_lines.str().empty())
        fuzz::fail(std::string(decoder.program_name) + " reported: " + error_lines.str());
    return result;
}

// The bytes the report echoes.
std::vector<unsigned char> echoed_bytes(const std::string& report)
{
    const std::size_t begin = report.find(data_buffer_line);
    const std::size_t end = report.find(message_line);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        fuzz::fail("a decoded message without its data buffer:\n" + report);
    std::istringstream echo(report.substr(begin + std::strlen(data_buffer_line),
                                          end - begin - std::strlen(data_buffer_line)));
    std::vector<unsigned char> bytes;
    for (std::string token; echo >> token;) {
        if (token.size() != 2 || token.find_first_not_of("0123456789abcdef") != std::string::npos)
            fuzz::fail("the data buffer holds \"" + token + "\":\n" + report);
        bytes.push_back(static_cast<unsigned char>(std::stoul(token, nullptr, 16)));
    }
    return bytes;
}

// The bytes as the mode takes them: two-digit tokens, or 32-bit words with
// leading zeros suppressed, the last one filled up with zero bytes.
std::string encoded(const std::vector<unsigned char>& bytes, bool as_octants)
{
    std::string text;
    char token[16];
    if (!as_octants) {
        for (unsigned char b : bytes) {
            std::snprintf(token, sizeof token, "%02x ", b);
            text += token;
        }
        return text;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            word = word << 8 | (i < bytes.size() ? bytes[i] : 0);
        std::snprintf(token, sizeof token, "%x ", static_cast<unsigned int>(word));
        text += token;
    }
    return text;
}

std::string case_swapped(std::string text)
{
    for (char& c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            c = static_cast<char>(c ^ 0x20);
    return text;
}

// What the report says the message holds; empty when it holds no message.
std::string decoded_fields(const std::string& report)
{
    const std::size_t begin = report.find(message_line);
    return begin == std::string::npos ? std::string() : report.substr(begin);
}

// Fails unless the run that ended with got_status and wrote got ended
// with status and wrote expected.
void check_same(const std::string& what, int status, const std::string& expected, int got_status,
                const std::string& got)
{
    if (got_status != status || got != expected)
        fuzz::fail(what + ", status " + std::to_string(got_status) + ":\n" + got +
                   "\ninstead of status " + std::to_string(status) + ":\n" + expected);
}

// The message's bytes given again, in the mode they were read in and in the
// other one.
void check_bytes_alone_decide(const decoder_steps& decoder, const char* mode,
                              const decoder_run& first)
{
    const std::vector<unsigned char> bytes = echoed_bytes(first.report);
    decode_fields(bytes);
    const bool read_octants = mode != nullptr && std::strcmp(mode, "-hexoctant") == 0;
    const std::string name = decoder.program_name;
    const decoder_run same = run(decoder, mode, encoded(bytes, read_octants));
    check_same(name + " over its echo, in the same mode", 0, first.report, same.status,
               same.report);
    const decoder_run other =
        run(decoder, read_octants ? "-hexbytes" : "-hexoctant", encoded(bytes, !read_octants));
    check_same(name + " over its echo, in the other mode", 0, decoded_fields(first.report),
               other.status, decoded_fields(other.report));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::text_of(data, size);
    const std::string swapped_input = case_swapped(input);
    for (const decoder_steps* decoder : decoders) {
        for (const char* mode : modes) {
            const decoder_run first = run(*decoder, mode, input);
            const decoder_run swapped = run(*decoder, mode, swapped_input);
            check_same(std::string(decoder->program_name) + " over the input in the other case",
                       first.status, first.report, swapped.status, swapped.report);
            const bool decoded = first.report.find(message_line) != std::string::npos;
            if (decoded != (first.status == 0))
                fuzz::fail(std::string(decoder->program_name) + " ended with status " +
                           std::to_string(first.status) + " after:\n" + first.report);
            if (decoded)
                check_bytes_alone_decide(*decoder, mode, first);
        }
    }
    return 0;
}
