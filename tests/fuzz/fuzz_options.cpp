// The option parser over the input's words, with every combination of its
// control bits.  The first byte of the input picks the declaration table;
// the rest is a text stream of words, and each of its lines is one word of
// an argument vector.  The parse of the stream's words must be the parse of
// the same words from an argument vector.

#include "fuzz_support.h"
#include "options.h"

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

// What one call of the parser gave: its result and the value, copied at
// once, since a stream's word lasts only until its next line is read.
std::string call_text(int result, const char* optarg)
{
    return std::to_string(result) + (optarg != nullptr ? " \"" + std::string(optarg) + "\"" : "");
}

// Parses until the end of the options; returns every call's result.  Every
// call but the last consumes a word or a letter of one, so that a text of
// text_size characters ends its options within text_size + 2 calls: a parse
// that goes on fails.
std::vector<std::string> parse_all(Options& opts, OptIter& words, std::size_t text_size)
{
    std::vector<std::string> calls;
    while (calls.size() < text_size + 2) {
        const char* optarg = nullptr;
        const int result = opts(words, optarg);
        calls.push_back(call_text(result, optarg));
        if (result == Options::opt_end)
            return calls;
    }
    fuzz::fail("the options of a text of " + std::to_string(text_size) + " characters go on past " +
               std::to_string(calls.size()) + " calls");
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The words a stream iterator takes from text.
std::vector<std::string> stream_words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    OptIstreamIter stream_words(in);
    while (const char* word = stream_words())
        words.push_back(word);
    return words;
}

std::vector<const char*> argv_of(const std::vector<std::string>& words)
{
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return argv;
}

std::string joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += call + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* const* optv = tables[data[0] % (sizeof tables / sizeof tables[0])];
    const std::string text = fuzz::text_of(data + 1, size - 1);
    const std::vector<std::string> lines = lines_of(text);
    const std::vector<const char*> line_argv = argv_of(lines);
    const std::vector<std::string> words = stream_words_of(text);
    const std::vector<const char*> word_argv = argv_of(words);

    fuzz::discard_stream out;
    for (unsigned ctrls = 0; ctrls < all_ctrls; ++ctrls) {
        Options over_lines("/bin/prog", optv);
        over_lines.ctrls(ctrls);
        OptArgvIter line_words(static_cast<int>(line_argv.size()), line_argv.data());
        parse_all(over_lines, line_words, text.size());

        Options over_argv("prog", optv);
        over_argv.ctrls(ctrls);
        OptArgvIter argv_words(static_cast<int>(word_argv.size()), word_argv.data());
        const std::vector<std::string> from_argv = parse_all(over_argv, argv_words, text.size());

        Options over_stream("prog", optv);
        over_stream.ctrls(ctrls);
        std::istringstream in(text);
        OptIstreamIter stream_words(in);
        const std::vector<std::string> from_stream =
            parse_all(over_stream, stream_words, text.size());
        if (from_stream != from_argv ||
            over_stream.explicit_endopts() != over_argv.explicit_endopts())
            fuzz::fail("with controls " + std::to_string(ctrls) + " the stream's words parse as\n" +
                       joined(from_stream) +
                       "where the same words of an argument vector parse as\n" + joined(from_argv));

        over_lines.usage(out, "positionals");
    }
    return 0;
}
