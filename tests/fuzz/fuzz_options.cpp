// The option parser over the same words from an argument vector and from a
// text stream, with every combination of its control bits.  The first byte
// of the input picks the declaration table; each further line is one word
// of the argument vector, and the lines are the stream's text.

#include "fuzz_support.h"
#include "options.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const epoch_clip_optv[] = {"h|help", "e|epoch", nullptr};
const char* const longname_fix_optv[] = {"h|help", "s|stdin", nullptr};
const char* const route_file_maker_optv[] = {"h|help", "l|loop", "t|traverse", "f?file N", nullptr};
const char* const column_pick_optv[] = {
    "h|help", "f:pass-through-sensors-filename <sensors_filename>", nullptr};
const char* const stream_join_optv[] = {"h|help", nullptr};
// Every value kind, a hidden option, a long-only option, letters of both
// cases and long names that share prefixes.
const char* const every_kind_optv[] = {"a|alpha",  "b:alp",    "c?al",        "l+list items",
                                       "x*extra",  "-q|quiet", " |long-only", "X|xray",
                                       "n: count", "v",        nullptr};
const char* const empty_optv[] = {nullptr};

const char* const* const tables[] = {epoch_clip_optv,  longname_fix_optv, route_file_maker_optv,
                                     column_pick_optv, stream_join_optv,  every_kind_optv,
                                     empty_optv};
const unsigned all_ctrls = 0x80;

// Parses until the end of the options, reading every value handed out,
// which must still be valid then.  Every call consumes a word or a letter,
// so the number of calls is bounded by the text's length.
void parse_all(Options& opts, OptIter& words, std::size_t text_size)
{
    for (std::size_t calls = 0; calls <= text_size + 2; ++calls) {
        const char* optarg = nullptr;
        const int result = opts(words, optarg);
        if (optarg != nullptr)
            static_cast<void>(std::strlen(optarg));
        if (result == Options::opt_end)
            return;
    }
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* const* optv = tables[data[0] % (sizeof tables / sizeof tables[0])];
    const std::string text = fuzz::text_of(data + 1, size - 1);
    const std::vector<std::string> lines = lines_of(text);
    std::vector<const char*> argv;
    for (const std::string& line : lines)
        argv.push_back(line.c_str());

    fuzz::discard_stream out;
    for (unsigned ctrls = 0; ctrls < all_ctrls; ++ctrls) {
        Options over_argv("/bin/prog", optv);
        over_argv.ctrls(ctrls);
        OptArgvIter argv_words(static_cast<int>(argv.size()), argv.data());
        parse_all(over_argv, argv_words, text.size());

        Options over_stream("prog", optv);
        over_stream.ctrls(ctrls);
        std::istringstream in(text);
        OptIstreamIter stream_words(in);
        parse_all(over_stream, stream_words, text.size());

        over_argv.usage(out, "positionals");
    }
    return 0;
}
