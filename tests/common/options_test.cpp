/*
 * Checks the Options parser and its helpers: parsing calls, the check of the declaration table,
 * keyword matching, the view of one declaration, and the usage text. An Options object is built
 * from a program name and a null-terminated table, gets its control bits, and is then called
 * repeatedly with a word iterator; a call returns one result and may set optarg. A word of
 * clustered letters stays pending between calls, so the order of calls matters. The parsing rows
 * therefore list whole call sequences, with the iterator's position after each call and the error
 * output of the sequence.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An entry declares one option: its letter, a kind character, then the long name and, after a
// blank, a name for the value. The kinds are | for no value, ? for an optional one, : for a
// required one, * for an optional list and + for a required list. A null pointer ends the table.
const char* const help_only_optv[] = {"h|help", nullptr};
const char* const switches_optv[] = {"h|help", "e|echo", nullptr};
const char* const required_value_optv[] = {"h|help", "f:list-filename <list_filename>", nullptr};
const char* const optional_value_optv[] = {"h|help", "a|all", "o|once", "n?number N", nullptr};

// Each long name begins with the next one, so "al" fits all three. The lookup goes in this order:
// "--al" meets two partial matches before its exact one and is ambiguous, while "--alp" meets one
// partial match and then its exact name.
const char* const ambiguous_optv[] = {"a|alpha", "b|alp", "c|al", nullptr};
// The same names with "al" first: the exact match comes before any partial one and wins.
const char* const exact_first_optv[] = {"c|al", "a|alpha", "b|alp", nullptr};
// A dash in front keeps the option out of the usage text; it still parses.
const char* const hidden_optv[] = {"-x|expert", "h|help", nullptr};
// A blank in place of the letter declares an option with only a long name; the parser returns the
// blank for it.
const char* const long_only_optv[] = {" |long-only", "h|help", nullptr};
// Two letters that differ only in case, so that a search ignoring case must take the earlier one
// even for "-x".
const char* const other_case_optv[] = {"X|xray", "x|extra", "a|zz", nullptr};
const char* const list_optv[] = {"l+list", "h|help", nullptr};
const char* const one_char_optv[] = {"h", nullptr};
const char* const empty_optv[] = {nullptr};

// Marks an optarg that the call must leave as it was.
const char* const UNCHANGED = "(unchanged)";

// The index of a case whose words come from a stream, which has none.
const int NO_INDEX = -1;

// What one call of the parser must give. The steps of a case run on the same parser and iterator,
// so each starts from the state the one before left.
struct Step {
    // An option's letter, or 0 when the options end, -1 for an undeclared letter, -2 for an
    // undeclared long name, -3 for an ambiguous one and -4 for a positional word handed back. A
    // plus word with no list option before it also gives 0, with the word in optarg.
    int result;
    const char* optarg;  // nullptr, UNCHANGED or the expected text
    int index;           // the iterator's index after the call, or NO_INDEX
};

// One sequence of parser calls together with its table, control bits and input.
struct ParseCase {
    const char* title;
    const char* prog;
    const char* const* optv;
    unsigned ctrls;
    // The arguments alone, without the program name, so index 0 is the first argument.
    std::vector<const char*> words;
    std::vector<Step> steps;
    // The complete error output of all steps together, empty when nothing may be printed.
    const char* messages;
    // When set, the words are read from this text through an OptIstreamIter
    // instead of from words.
    const char* lines = nullptr;
};

// With this bit positional words come back as -4 with the word in optarg, and parsing goes on
// behind them instead of stopping at the first.
const unsigned positionals_back = Options::return_positionals;
// The two bits work as a pair: plus_introduces_long alone makes "+help" a long option, but with
// long forms off a plus word becomes one more value of the latest list option.
const unsigned plus_list = Options::plus_introduces_long | Options::no_long_forms;

// clang-format off
const ParseCase parse_cases[] = {
    // Value-less options, with every control bit clear.
    {"value-less option before positionals", "prog", switches_optv, 0, {"-e", "100", "200"},
     {{'e', nullptr, 1}, {0, UNCHANGED, 1}}, ""},
    {"cluster handed out one letter per call", "prog", switches_optv, 0, {"-he", "x"},
     {{'h', nullptr, 1}, {'e', nullptr, 1}, {0, UNCHANGED, 1}}, ""},
    {"long names, prefixes and any case", "prog", switches_optv, 0,
     {"--ec", "--ECHO", "--help", "--he"},
     {{'e', nullptr, 1}, {'e', nullptr, 2}, {'h', nullptr, 3}, {'h', nullptr, 4},
      {0, UNCHANGED, 4}},
     ""},
    {"undeclared long option", "prog", switches_optv, 0, {"--zzz"},
     {{-2, "zzz", 1}, {0, UNCHANGED, 1}}, "prog: unknown option --zzz.\n"},
    {"undeclared long option retried as a cluster", "prog", switches_optv, 0, {"--echos"},
     {{'e', nullptr, 1}, {-1, "chos", 1}, {'h', nullptr, 1}, {-1, "os", 1}, {-1, "s", 1},
      {0, UNCHANGED, 1}},
     "prog: unknown option -c.\nprog: unknown option -o.\nprog: unknown option -s.\n"},
    {"undeclared letter, program named by a path", "./bin/tool", switches_optv, 0, {"-x"},
     {{-1, "x", 1}, {0, UNCHANGED, 1}}, "tool: unknown option -x.\n"},
    {"value given to a long option that takes none", "prog", switches_optv, 0, {"--help=yes"},
     {{'h', "yes", 1}}, "prog: option --help does NOT take an argument.\n"},
    {"value given to a prefix: the message names the declared long text", "prog",
     switches_optv, 0, {"--HE=yes"}, {{'h', "yes", 1}},
     "prog: option --help does NOT take an argument.\n"},
    {"end marker consumed; later calls parse afresh", "prog", switches_optv, 0, {"--", "-h"},
     {{0, UNCHANGED, 1}, {'h', nullptr, 2}, {0, UNCHANGED, 2}}, ""},
    {"positional word is not consumed", "prog", switches_optv, 0, {"100", "-h"},
     {{0, UNCHANGED, 0}, {0, UNCHANGED, 0}}, ""},
    {"no words", "prog", switches_optv, 0, {}, {{0, UNCHANGED, 0}}, ""},
    {"lone dash", "prog", switches_optv, 0, {"-", "-h"},
     {{-1, "", 1}, {'h', nullptr, 2}, {0, UNCHANGED, 2}}, "prog: unknown option -.\n"},

    // An option that requires a value.
    {"required value in the same word", "prog", required_value_optv, 0, {"-fnames"},
     {{'f', "names", 1}, {0, UNCHANGED, 1}}, ""},
    {"required value in the next word", "prog", required_value_optv, 0, {"-f", "names"},
     {{'f', "names", 2}, {0, UNCHANGED, 2}}, ""},
    {"long prefix, value in the next word", "prog", required_value_optv, 0,
     {"--list", "names"}, {{'f', "names", 2}}, ""},
    {"long prefix, value after =", "prog", required_value_optv, 0, {"--list=names"},
     {{'f', "names", 1}}, ""},
    {"required value taken even when it looks like an option", "prog", required_value_optv,
     0, {"-f", "-x"}, {{'f', "-x", 2}, {0, UNCHANGED, 2}}, ""},
    {"cluster ending in a value option takes the next word", "prog", required_value_optv, 0,
     {"-hf", "names", "temp"}, {{'h', nullptr, 1}, {'f', "names", 2}, {0, UNCHANGED, 2}},
     ""},
    {"required value missing after a letter", "prog", required_value_optv, 0, {"-f"},
     {{'f', nullptr, 1}, {0, UNCHANGED, 1}}, "prog: argument required for -f option.\n"},
    {"required value missing after a long option", "prog", required_value_optv, 0,
     {"--list-filename"}, {{'f', nullptr, 1}},
     "prog: argument required for --list-filename option.\n"},
    {"required value missing after a prefix: the message names the declared long name",
     "prog", required_value_optv, 0, {"--list"}, {{'f', nullptr, 1}},
     "prog: argument required for --list-filename option.\n"},

    // An option whose value is optional.
    {"optional value in the same word", "prog", optional_value_optv, 0, {"-n7"},
     {{'n', "7", 1}}, ""},
    {"optional value in the next word", "prog", optional_value_optv, 0, {"-n", "7"},
     {{'n', "7", 2}}, ""},
    {"optional value after =", "prog", optional_value_optv, 0, {"--number=7"},
     {{'n', "7", 1}}, ""},
    {"optional value after :", "prog", optional_value_optv, 0, {"--number:7"},
     {{'n', "7", 1}}, ""},
    {"optional value after a long option", "prog", optional_value_optv, 0, {"--number", "7"},
     {{'n', "7", 2}}, ""},
    {"optional value missing is no error", "prog", optional_value_optv, 0, {"-n"},
     {{'n', nullptr, 1}, {0, UNCHANGED, 1}}, ""},
    {"optional value never takes an option word", "prog", optional_value_optv, 0,
     {"-n", "-3"}, {{'n', nullptr, 1}, {-1, "3", 2}, {0, UNCHANGED, 2}},
     "prog: unknown option -3.\n"},
    {"optional value never takes an option word (long)", "prog", optional_value_optv, 0,
     {"--number", "-a"}, {{'n', nullptr, 1}, {'a', nullptr, 2}}, ""},

    // Long-name lookup.
    {"prefix of two long names is ambiguous", "prog", ambiguous_optv, 0, {"--al"},
     {{-3, "al", 1}}, "prog: ambiguous option --al.\n"},
    {"exact match after one partial match", "prog", ambiguous_optv, 0, {"--alp", "--alph"},
     {{'b', nullptr, 1}, {'a', nullptr, 2}}, ""},
    {"exact match declared first", "prog", exact_first_optv, 0, {"--al"},
     {{'c', nullptr, 1}}, ""},
    {"hidden option parses as declared", "prog", hidden_optv, 0, {"-x", "--expert", "--exp"},
     {{'x', nullptr, 1}, {'x', nullptr, 2}, {'x', nullptr, 3}}, ""},
    {"long-only option returns its blank letter; undeclared letter retried as long",
     "prog", long_only_optv, 0, {"--long-only", "-long-only"},
     {{' ', nullptr, 1}, {' ', nullptr, 2}, {0, UNCHANGED, 2}}, ""},
    {"one-character declaration takes no value", "prog", one_char_optv, 0, {"-h", "7"},
     {{'h', nullptr, 1}, {0, UNCHANGED, 1}}, ""},

    // Control bits.
    {"case_insensitive: earlier other-case letter wins", "prog", other_case_optv,
     Options::case_insensitive, {"-x", "-A"}, {{'X', nullptr, 1}, {'a', nullptr, 2}}, ""},
    {"without case_insensitive letters keep their case", "prog", other_case_optv, 0,
     {"-x", "-A"}, {{'x', nullptr, 1}, {-1, "A", 2}}, "prog: unknown option -A.\n"},
    {"silent", "prog", switches_optv, Options::silent, {"-x", "--zzz", "-f"},
     {{-1, "x", 1}, {-2, "zzz", 2}, {-1, "f", 3}}, ""},
    {"plus_introduces_long", "prog", switches_optv, Options::plus_introduces_long,
     {"+help", "+ec", "+zzz"}, {{'h', nullptr, 1}, {'e', nullptr, 2}, {-2, "zzz", 3}},
     "prog: unknown option --zzz.\n"},
    {"plus words as further values of the latest list option", "prog", list_optv, plus_list,
     {"+z", "-l", "a", "+b", "+c", "x"},
     {{0, "+z", 1}, {'l', "a", 3}, {'l', "+b", 4}, {'l', "+c", 5}, {0, UNCHANGED, 5}}, ""},
    {"no_long_forms: --name is a cluster", "prog", switches_optv, Options::no_long_forms,
     {"--help"}, {{-1, "-help", 1}, {'h', nullptr, 1}}, "prog: unknown option --.\n"},
    {"single_dash_long", "prog", switches_optv, Options::single_dash_long,
     {"-help", "-ec", "-zzz", "-help=1"},
     {{'h', nullptr, 1}, {'e', nullptr, 2}, {-2, "zzz", 3}, {'h', "1", 4}},
     "prog: unknown option -zzz.\nprog: option -help does NOT take an argument.\n"},
    {"no_retry_guess: undeclared long option is not a cluster", "prog", switches_optv,
     Options::no_retry_guess, {"--echos"}, {{-2, "echos", 1}},
     "prog: unknown option --echos.\n"},
    {"no_retry_guess: undeclared letter is not a long option", "prog", long_only_optv,
     Options::no_retry_guess, {"-long-only"}, {{-1, "long-only", 1}},
     "prog: unknown option -l.\n"},
    {"return_positionals", "prog", switches_optv, positionals_back,
     {"a", "-h", "--", "-e", "b"},
     {{-4, "a", 1}, {'h', nullptr, 2}, {-4, "-e", 4}, {-4, "b", 5}, {0, UNCHANGED, 5}}, ""},

    // Words from a stream: each line's words are freed when the next line
    // is loaded, so nothing of the parser may point into a used-up line.
    {"return_positionals over lines: undeclared letter ending a line", "prog",
     switches_optv, positionals_back, {},
     {{-1, "x", NO_INDEX}, {-4, "pos", NO_INDEX}, {'h', nullptr, NO_INDEX},
      {0, UNCHANGED, NO_INDEX}},
     "prog: unknown option -x.\n", "-x\npos\n-h\n"},
    {"return_positionals over lines: cluster ending a line", "prog", switches_optv,
     positionals_back, {},
     {{'h', nullptr, NO_INDEX}, {'e', nullptr, NO_INDEX}, {-4, "pos", NO_INDEX},
      {-1, "", NO_INDEX}, {-4, "next", NO_INDEX}, {0, UNCHANGED, NO_INDEX}},
     "prog: unknown option -.\n", "-he\npos\n-\nnext\n"},
    {"lines: value option ending a line takes the next line's word", "prog",
     required_value_optv, positionals_back, {},
     {{'h', nullptr, NO_INDEX}, {'f', "list", NO_INDEX}, {-2, "zzz", NO_INDEX}, {-4, "a", NO_INDEX},
      {0, UNCHANGED, NO_INDEX}},
     "prog: unknown option --zzz.\n", "-hf\nlist\n--zzz\na\n"},
    {"lines: an empty table ends each option word", "prog", empty_optv, positionals_back, {},
     {{0, UNCHANGED, NO_INDEX}, {-4, "pos", NO_INDEX}, {0, UNCHANGED, NO_INDEX}}, "",
     "-\npos\n"},
};
// clang-format on

TEST(OptionsParse, Cases)
{
    for (const ParseCase& c : parse_cases) {
        SCOPED_TRACE(c.title);
        // A new parser for each case, since letters left over from a cluster would otherwise turn
        // up in the next one.
        Options opts(c.prog, c.optv);
        opts.ctrls(c.ctrls);
        OptArgvIter argv_iter(static_cast<int>(c.words.size()), c.words.data());
        std::istringstream lines(c.lines ? c.lines : "");
        // Built in every case, over an empty stream when the words come from the array, and then
        // not read.
        OptIstreamIter stream_iter(lines);
        // The cast gives both branches the common base type; without it the conditional would have
        // two unrelated iterator types.
        OptIter& iter = c.lines ? static_cast<OptIter&>(stream_iter) : argv_iter;
        // Begun after the parser is built, so only output of the calls is compared. The capture
        // must be ended before the next case, which is why the loop below uses checks that do not
        // leave the test.
        testing::internal::CaptureStderr();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i + 1));
            const Step& want = c.steps[i];
            // Set again before each call, to tell an optarg left alone from one set to null and
            // from the value of the call before.
            const char* optarg = UNCHANGED;
            EXPECT_EQ(opts(iter, optarg), want.result);
            // Null and the marker are compared by address. Comparing the marker by its text would
            // also accept a different string with the same characters.
            if (want.optarg == nullptr || want.optarg == UNCHANGED)
                EXPECT_EQ(optarg, want.optarg);
            else
                EXPECT_STREQ(optarg, want.optarg);
            // Stream cases leave argv_iter unused, so its index would say nothing about them.
            if (want.index != NO_INDEX) {
                EXPECT_EQ(argv_iter.index(), want.index);
            }
        }
        // Fetching the text also ends the capture. Messages of several calls appear joined in call
        // order.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
    }
}

// Values are handed out as pointers into the caller's words, not as copies, so they last only as
// long as those words.
TEST(OptionsParse, ValuesPointIntoTheWords)
{
    const char* words[] = {"-n7", "--number=8", "-n", "9"};
    Options opts("prog", optional_value_optv);
    OptArgvIter iter(4, words);
    const char* optarg = nullptr;
    ASSERT_EQ(opts(iter, optarg), 'n');
    // Two characters in, behind the dash and the letter.
    EXPECT_EQ(optarg, words[0] + 2);
    ASSERT_EQ(opts(iter, optarg), 'n');
    // The value starts behind two dashes, the six letters of the name and the equals sign: 2 + 6 +
    // 1 = 9.
    EXPECT_EQ(optarg, words[1] + 9);
    ASSERT_EQ(opts(iter, optarg), 'n');
    // A value in a word of its own is that word's pointer.
    EXPECT_EQ(optarg, words[3]);
}

// A result of 0 does not tell why the options ended; explicit_endopts() is true when the end
// marker was the reason.
TEST(OptionsParse, ExplicitEnd)
{
    const char* words[] = {"-h", "--", "-e"};
    Options opts("prog", switches_optv);
    OptArgvIter iter(3, words);
    const char* optarg = nullptr;
    ASSERT_EQ(opts(iter, optarg), 'h');
    EXPECT_FALSE(opts.explicit_endopts());
    ASSERT_EQ(opts(iter, optarg), 0);
    EXPECT_TRUE(opts.explicit_endopts());
    // The marker is consumed, so the iterator stands at "-e", which is left to the caller.
    EXPECT_EQ(iter.index(), 2);
}

TEST(OptionsParse, ResetDropsPendingCluster)
{
    const char* words[] = {"-he", "-h"};
    Options opts("prog", switches_optv);
    OptArgvIter iter(2, words);
    const char* optarg = nullptr;
    ASSERT_EQ(opts(iter, optarg), 'h');
    // The "e" of the first word is still pending here, while the iterator has already moved to the
    // second word. Without the reset the next call would return 'e' and leave the index at 1.
    opts.reset();
    EXPECT_EQ(opts(iter, optarg), 'h');
    EXPECT_EQ(iter.index(), 2);
}

TEST(OptionsParse, EmptyTableEndsAtOnce)
{
    // A null table and one holding just its terminator must behave alike.
    for (const char* const* optv : {static_cast<const char* const*>(nullptr), empty_optv}) {
        const char* words[] = {"-h", "x"};
        Options opts("prog", optv);
        OptArgvIter iter(2, words);
        const char* optarg = nullptr;
        // With nothing declared, "-h" ends the options without being reported as unknown.
        EXPECT_EQ(opts(iter, optarg), 0);
        std::ostringstream out;
        opts.usage(out, "x");
        // The usage text is empty too, without even the program name.
        EXPECT_EQ(out.str(), "");
    }
}

TEST(OptionsParse, NameIsTheBaseName)
{
    EXPECT_STREQ(Options("/usr/local/bin/tool", help_only_optv).name(), "tool");
    EXPECT_STREQ(Options("tool", help_only_optv).name(), "tool");
    // The name is what follows the last slash, so a path ending in one gives an empty name.
    EXPECT_STREQ(Options("dir/", help_only_optv).name(), "");
}

// The constructor goes through the whole table, reports each bad entry in order and only then ends
// the process with status 127, so one run shows them all.
TEST(OptionsTable, MalformedTableEndsWith127)
{
    // Four entries are bad. The lone dash counts as empty, because the hiding dash is taken off
    // first; for the same reason "-ky" is reported as "ky".
    const char* const bad_optv[] = {"", "h|help", "hx", "-", "-ky", "e|echo", nullptr};
    const std::string empty_msg =
        "prog: empty option specifier.\n\tmust be at least 1 character long.\n";
    const std::string kind_msg = "\".\n\t2nd character must be in the set \"|?:*+\".\n";
    // The constructor runs in a child process, so its exit does not end the tests. The error text
    // must match as a whole, which shows that the two good entries cause no message.
    EXPECT_EXIT(Options("/bin/prog", bad_optv), testing::ExitedWithCode(127),
                testing::Eq(empty_msg + "prog: bad option specifier \"hx" + kind_msg + empty_msg +
                            "prog: bad option specifier \"ky" + kind_msg));
}

// One comparison of a declared keyword with what was typed.
struct KwdCase {
    const char* src;
    const char* attempt;
    // How many characters of attempt count, for input such as "file=7" where the name is followed
    // by a value; 0 means the whole text.
    int len;
    kwdmatch_t want;
};

// Case is ignored, and an attempt that is a beginning of the keyword is a partial match. A blank
// ends the attempt but not the keyword: "file Q" counts as "file", which is only a part of "file
// N". Null matches nothing, and an empty text matches only another empty one.
TEST(OptionsTable, Kwdmatch)
{
    const char* same = "help";
    // The same pointer on both sides is an exact match.
    EXPECT_EQ(kwdmatch(same, same, 0), EXACT_MATCH);
    // clang-format off
    const KwdCase cases[] = {
        {nullptr, "help", 0, NO_MATCH},
        {"help", nullptr, 0, NO_MATCH},
        {"", "", 0, EXACT_MATCH},
        {"help", "", 0, NO_MATCH},
        {"", "help", 0, NO_MATCH},
        {"help", "help", 0, EXACT_MATCH},
        {"help", "HeLp", 0, EXACT_MATCH},
        {"help", "he", 0, PARTIAL_MATCH},
        {"help", "helps", 0, NO_MATCH},
        {"help", "hx", 0, NO_MATCH},
        {"file N", "file", 0, PARTIAL_MATCH},
        {"file N", "file Q", 0, PARTIAL_MATCH},
        {"file", "file=7", 4, EXACT_MATCH},
        {"file", "fi=7", 2, PARTIAL_MATCH},
        {"help", "he lp", 0, PARTIAL_MATCH},
    };
    // clang-format on
    for (const KwdCase& c : cases) {
        // A std::string must not be built from a null pointer, so null texts are replaced by a
        // word for the trace.
        SCOPED_TRACE(std::string(c.src ? c.src : "NULL") + " / " +
                     (c.attempt ? c.attempt : "NULL"));
        EXPECT_EQ(kwdmatch(c.src, c.attempt, c.len), c.want);
    }
}

TEST(OptionsTable, OptionSpecView)
{
    const OptionSpec hidden("-x|expert");
    EXPECT_TRUE(hidden.isHiddenOpt());
    // The conversion gives back the declaration as it was written, dash included, while the letter
    // and the long name are taken from behind the dash.
    EXPECT_STREQ(static_cast<const char*>(hidden), "-x|expert");
    EXPECT_EQ(hidden.OptChar(), 'x');
    EXPECT_STREQ(hidden.LongOpt(), "expert");

    const OptionSpec number("n?number N");
    EXPECT_FALSE(number.isHiddenOpt());
    // The result runs to the end of the declaration, so a value name comes along with the long
    // name.
    EXPECT_STREQ(number.LongOpt(), "number N");
    EXPECT_TRUE(number.isValOptional());
    EXPECT_FALSE(number.isValRequired());
    EXPECT_FALSE(number.isList());

    const OptionSpec one_char("h");
    // With no kind character the option counts as one that takes no value, and it has no long
    // name.
    EXPECT_TRUE(one_char.isNoArg());
    EXPECT_FALSE(one_char.isValTaken());
    EXPECT_EQ(one_char.LongOpt(), nullptr);

    // A blank straight after the kind character means there is no long name; "count" names only
    // the value.
    EXPECT_EQ(OptionSpec("c: count").LongOpt(), nullptr);
    // The two list kinds differ in whether a value must follow: + requires one and * does not.
    EXPECT_TRUE(OptionSpec("l+list").isValRequired());
    EXPECT_TRUE(OptionSpec("l+list").isList());
    EXPECT_TRUE(OptionSpec("l*list").isValOptional());
    EXPECT_TRUE(OptionSpec("l*list").isList());
    // A null declaration stands for the end of a table and can still be asked for its long name.
    EXPECT_TRUE(OptionSpec(nullptr).isNULL());
    EXPECT_EQ(OptionSpec(nullptr).LongOpt(), nullptr);
    EXPECT_FALSE(OptionSpec("h|help").isNULL());

    // Null, blank, tab and the delete character do not count as option letters, which lets a blank
    // mark a long-only declaration.
    EXPECT_TRUE(isNullOpt('\0'));
    EXPECT_TRUE(isNullOpt(' '));
    EXPECT_TRUE(isNullOpt('\t'));
    EXPECT_TRUE(isNullOpt('\x7f'));
    EXPECT_FALSE(isNullOpt('h'));
    // A dash alone is taken as an option word, so the parser reports it as unknown instead of
    // treating it as positional.
    EXPECT_TRUE(isOption(0, "-"));
    EXPECT_FALSE(isOption(0, "+x"));
    // The plus sign introduces an option only when its control bit is set.
    EXPECT_TRUE(isOption(Options::plus_introduces_long, "+x"));
    EXPECT_FALSE(isOption(0, "x"));
    // Running out of words ends the options just as the marker does; three dashes are not the
    // marker.
    EXPECT_TRUE(isEndOpts(nullptr));
    EXPECT_TRUE(isEndOpts("--"));
    EXPECT_FALSE(isEndOpts("---"));
    EXPECT_TRUE(isOptsOnly(0));
    EXPECT_FALSE(isOptsOnly(Options::return_positionals));
}

// One declaration and the usage item it must give under the control bits.
struct FormatCase {
    const char* decl;
    unsigned ctrls;
    // Empty when the option is left out of the usage text.
    const char* item;
};

// An item shows the forms that can be typed under the given bits. The value name is the text after
// the blanks behind the long name, or <value> when there is none. An optional value gets its own
// brackets, and a list gets three dots.
TEST(OptionsUsage, Items)
{
    // Single-dash words are then read as long names and not tried again as letters, so an option
    // with only a letter, such as "c: count", cannot be typed and gives no item.
    const unsigned single_no_retry = Options::single_dash_long | Options::no_retry_guess;
    // clang-format off
    const FormatCase cases[] = {
        {"h|help", 0, "[-h|--help]"},
        {"n?number N", 0, "[-n|--number [N]]"},
        {"f:list-filename <list_filename>", 0, "[-f|--list-filename <list_filename>]"},
        {"x*extra", 0, "[-x|--extra [<value> ...]]"},
        {"l+list   items", 0, "[-l|--list items ...]"},
        {"f:file ", 0, "[-f|--file <value>]"},
        {"c: count", 0, "[-c count]"},
        {"c:", 0, "[-c <value>]"},
        {" |long-only", 0, "[--long-only]"},
        {"h", 0, "[-h]"},
        {"-x|expert", 0, ""},
        {"h|help", Options::no_long_forms, "[-h]"},
        {" |long-only", Options::no_long_forms, "[-long-only]"},
        {"h|help", Options::no_long_forms | Options::no_retry_guess, "[-h]"},
        {" |long-only", Options::no_long_forms | Options::no_retry_guess, ""},
        {"h|help", Options::single_dash_long, "[-help]"},
        {"c: count", Options::single_dash_long, "[-c count]"},
        {"c: count", single_no_retry, ""},
    };
    // clang-format on
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.decl);
        // The old content must be replaced, also when the new item is empty.
        std::string item = "stale";
        // The return value is the item's length, so 0 tells the caller to leave the option out.
        EXPECT_EQ(OptionSpec(c.decl).Format(item, c.ctrls), std::string(c.item).size());
        EXPECT_EQ(item, c.item);
    }
}

// Builds a parser, sets its control bits and returns the usage text it writes. The bits are set
// even when they are 0.
std::string usage_of(const char* prog, const char* const* optv, const char* positionals,
                     unsigned ctrls = 0)
{
    Options opts(prog, optv);
    opts.ctrls(ctrls);
    std::ostringstream out;
    opts.usage(out, positionals);
    return out.str();
}

// One usage text with the table and positionals it is made from.
struct LayoutCase {
    const char* title;
    const char* prog;
    std::vector<const char*> optv;  // without its terminating null
    const char* positionals;
    std::string usage;
};

TEST(OptionsUsage, Layouts)
{
    // Together with "usage: lister [-h|--help] ", which is 26 columns wide, this item of 53
    // columns ends exactly at column 79. The next one is a single letter longer and would end at
    // 80.
    const std::string last_fit = "[-f|--read-the-names-from-this-file <names_filename>]";
    const std::string one_over = "[-f|--read-the-names-from-this-file <names_filenames>]";
    const std::string margin(14, ' ');  // after "usage: lister "
    // No line of this text is too long, but its total length decides, so it moves to a
    // continuation line. It is printed as it stands, and the line break added at the end follows
    // its own.
    const char long_text[] =
        "first_file ... last_file\n"
        "\n"
        "Reads every file named and writes what it found to standard output.\n";
    // clang-format off
    const LayoutCase cases[] = {
        {"everything on one line, the program named by its base name", "/usr/bin/prog",
         {"h|help", "e|echo"}, "first last",
         "usage: prog [-h|--help] [-e|--echo] first last\n"},
        {"an item that ends at column 79 stays on the line", "lister",
         {"h|help", "f:read-the-names-from-this-file <names_filename>"}, "x",
         "usage: lister [-h|--help] " + last_fit + "\n" + margin + "x\n"},
        {"one column more moves it to a continuation line", "lister",
         {"h|help", "f:read-the-names-from-this-file <names_filenames>"}, "x",
         "usage: lister [-h|--help]\n" + margin + one_over + " x\n"},
        {"a positionals text of several lines counts every character", "lister",
         {"h|help"}, long_text, "usage: lister [-h|--help]\n" + margin + long_text + "\n"},
        {"a short text of several lines stays on the line", "lister", {"h|help"}, "a\nb\n",
         "usage: lister [-h|--help] a\nb\n\n"},
    };
    // clang-format on
    EXPECT_EQ(("usage: lister [-h|--help] " + last_fit).size(), 79u);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The case is constant, so the table is copied before its terminator is added.
        std::vector<const char*> optv = c.optv;
        optv.push_back(nullptr);
        EXPECT_EQ(usage_of(c.prog, optv.data(), c.positionals), c.usage);
    }
}

// Covers what the layouts above leave open: hidden options, an empty positionals text, the tighter
// limit for the first item, and an item wider than a line.
TEST(OptionsUsage, WrapRules)
{
    // Hidden declarations leave no trace; an empty positionals text still
    // costs its blank.
    const char* const hidden_first_optv[] = {"-x|expert", "h|help", nullptr};
    // The blank before the line break is the separator in front of the empty text.
    EXPECT_EQ(usage_of("prog", hidden_first_optv, ""), "usage: prog [-h|--help] \n");

    // The first item has one column less: 68 + 11 columns would just fit
    // the 79 columns of any later item.
    const std::string long_name(60, 'p');
    // The margin is 7 + 60 + 1 = 68 columns. On the continuation line the item ends at column 79,
    // so there is no room left for a blank and the "x", which gets a line of its own.
    EXPECT_EQ(usage_of(long_name.c_str(), help_only_optv, "x"),
              "usage: " + long_name + "\n" + std::string(68, ' ') + "[-h|--help]\n" +
                  std::string(68, ' ') + "x\n");

    // Control bits shape the items.
    EXPECT_EQ(usage_of("prog", switches_optv, "t", Options::single_dash_long),
              "usage: prog [-help] [-echo] t\n");

    // An item longer than any buffer-sized limit is printed whole on its own
    // continuation line.
    const std::string long_decl = "f:" + std::string(300, 'n') + " " + std::string(100, 'v');
    // The table holds a pointer into long_decl, so that string must stay alive and unchanged while
    // the table is used.
    const char* const long_optv[] = {"h|help", long_decl.c_str(), nullptr};
    const std::string item = "[-f|--" + std::string(300, 'n') + " " + std::string(100, 'v') + "]";
    // The margin of 12 is the width of "usage: prog ". The item of 6 + 300 + 1 + 100 + 1 = 408
    // columns is neither cut nor split, and the positionals then start a new line.
    EXPECT_EQ(usage_of("prog", long_optv, "x"), "usage: prog [-h|--help]\n" + std::string(12, ' ') +
                                                    item + "\n" + std::string(12, ' ') + "x\n");
}

}  // namespace
