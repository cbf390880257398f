/*
 * Parses options against a table of compact declaration strings, pulling words through an iterator
 * so that argument vectors, strings and streams are handled alike. Each parser call hands back one
 * result: a new word goes to the short or the long form parser, and what is left of a letter
 * cluster waits in nextchar for the next call. When one form finds no match, the other is tried
 * silently unless the control bits forbid it. Lookups and the usage text read the same table
 * through short-lived OptionSpec views. Before parsing a different word source, call reset(), or a
 * pending cluster would carry over.
 */
#include "options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

const char WHITESPACE[] = " \t\n\r\v\f";
const char VALUE_KINDS[] = "|?:*+";

bool is_space(char c)
{
    // The character classification functions are undefined for negative values other than EOF,
    // hence the cast for bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

// ---------------------------------------------------------------- iterators

OptIter::~OptIter() {}

const char* OptIter::operator()()
{
    // The word is fetched before the step but used after it, so an iterator relying on this
    // version must keep a word valid across next().
    const char* word = curr();
    next();
    return word;
}

OptIterRwd::~OptIterRwd() {}

OptArgvIter::OptArgvIter(int argc, const char* const* argv) : ndx(0), ac(argc), av(argv) {}

OptArgvIter::~OptArgvIter() {}

// A negative count or a NULL vector holds no words, so a program started
// with an empty argument vector never reads past it.
bool OptArgvIter::word_present() const
{
    return ndx < ac && av != nullptr && av[ndx] != nullptr;
}

const char* OptArgvIter::curr()
{
    return word_present() ? av[ndx] : nullptr;
}

void OptArgvIter::next()
{
    if (word_present())
        ++ndx;
}

const char* OptArgvIter::operator()()
{
    if (!word_present())
        return nullptr;
    return av[ndx++];
}

void OptArgvIter::rewind()
{
    ndx = 0;
}

const char* const OptStrTokIter::default_delims = WHITESPACE;

// A NULL text acts as an empty one. Members are initialized in the order of their declaration, so
// len must stay declared before tokstr, whose size depends on it.
OptStrTokIter::OptStrTokIter(const char* tokens, const char* delimiters)
    : len(tokens ? static_cast<unsigned>(std::strlen(tokens)) : 0),
      str(tokens ? tokens : ""),
      seps(delimiters ? delimiters : default_delims),
      cur(nullptr),
      tokstr(std::make_unique<char[]>(len + 1)),
      rest(nullptr)
{
    // This fills tokstr and cuts the first word, so curr() works straight after construction.
    rewind();
}

OptStrTokIter::~OptStrTokIter() {}

// Cuts the word that starts at or after rest out of tokstr, ending it with a
// NUL in place of its delimiter; NULL when no word is left.
char* OptStrTokIter::cut_word()
{
    // For " ab  cd" the first call skips one blank, returns "ab" and leaves rest on the second
    // blank after it; the next call skips that and returns "cd".
    rest += std::strspn(rest, seps);
    if (*rest == '\0')
        return nullptr;
    char* word = rest;
    rest += std::strcspn(rest, seps);
    // At the end of the text rest stays on the final NUL, so another call finds no word instead of
    // reading beyond the buffer.
    if (*rest != '\0')
        *rest++ = '\0';
    return word;
}

const char* OptStrTokIter::curr()
{
    return cur;
}

void OptStrTokIter::next()
{
    if (cur != nullptr)
        cur = cut_word();
}

const char* OptStrTokIter::operator()()
{
    const char* word = cur;
    next();
    return word;
}

void OptStrTokIter::rewind()
{
    // Bounded copy: never more than the length seen at construction.
    std::strncpy(tokstr.get(), str, len);
    // strncpy writes no NUL when it copies len characters from a text at least that long, so the
    // end is set here.
    tokstr[len] = '\0';
    rest = tokstr.get();
    cur = cut_word();
}

OptIstreamIter::OptIstreamIter(std::istream& input) : is(input) {}

OptIstreamIter::~OptIstreamIter() {}

// Loads the next line that holds a word.  A failed read (the end of the
// input, a read error or an overlong line) leaves the tokenizer as it was,
// so the words of a truncated line are never handed out.
void OptIstreamIter::fill()
{
    char line[MAX_LINE_LEN];
    for (;;) {
        line[0] = '\0';
        is.getline(line, MAX_LINE_LEN);
        // A last line without a line break sets only the end-of-file state, not failure, so its
        // words are still used.
        if (is.fail())
            return;
        const char* start = line + std::strspn(line, WHITESPACE);
        if (*start != '\0' && *start != '#') {
            // The tokenizer copies the line; it is never rewound, so its
            // pointer to this buffer is never used after the return.
            tok_iter = std::make_unique<OptStrTokIter>(start, nullptr);
            return;
        }
    }
}

// The tokenizer with a word left, loading lines as needed; NULL at the end.
OptStrTokIter* OptIstreamIter::words()
{
    // The next line is loaded when a further word is asked for, not when the last one is stepped
    // past. That keeps a line's final word valid until the following request.
    if (!tok_iter || tok_iter->curr() == nullptr) {
        fill();
        if (is.fail())
            return nullptr;
    }
    return tok_iter.get();
}

const char* OptIstreamIter::curr()
{
    OptStrTokIter* line_words = words();
    return line_words ? line_words->curr() : nullptr;
}

void OptIstreamIter::next()
{
    if (OptStrTokIter* line_words = words())
        line_words->next();
}

const char* OptIstreamIter::operator()()
{
    OptStrTokIter* line_words = words();
    return line_words ? (*line_words)() : nullptr;
}

// ------------------------------------------------------------- declarations

kwdmatch_t kwdmatch(const char* src, const char* attempt, int len)
{
    // This also makes two NULL pointers an exact match.
    if (src == attempt)
        return EXACT_MATCH;
    if (src == nullptr || attempt == nullptr)
        return NO_MATCH;
    // Without this an empty attempt would count as an abbreviation of any long name.
    if (*src == '\0' || *attempt == '\0')
        return (*src == '\0' && *attempt == '\0') ? EXACT_MATCH : NO_MATCH;

    int i = 0;
    // Against "help", "he" stops at i = 2 with text left over and is partial, while "help" is
    // exact. An attempt longer than src fails at the NUL of src, so src is never read past its
    // end.
    for (; len == 0 || i < len; ++i) {
        if (attempt[i] == '\0' || attempt[i] == ' ')
            break;
        if (lower(src[i]) != lower(attempt[i]))
            return NO_MATCH;
    }
    return src[i] != '\0' ? PARTIAL_MATCH : EXACT_MATCH;
}

// Takes the place of a NULL declaration so that spec can always be dereferenced; isNULL() knows it
// by its address.
const char OptionSpec::NULL_spec[] = "\0\0\0";

OptionSpec::OptionSpec(const char* decl) : hidden(0), spec(decl ? decl : NULL_spec)
{
    CheckHidden();
}

void OptionSpec::CheckHidden()
{
    // Stepping over the mark keeps the letter at spec[0] and the kind at spec[1] for hidden and
    // visible declarations alike.
    if (!hidden && *spec == '-') {
        hidden = 1;
        ++spec;
    }
}

int OptionSpec::isNULL() const
{
    return spec == nullptr || spec == NULL_spec;
}

const char* OptionSpec::LongOpt() const
{
    // The tests run from left to right, so nothing after the NUL of a short declaration is read.
    // "h|help" gives "help"; in "f: N" the blank in third place means there is no long name.
    if (spec[0] == '\0' || spec[1] == '\0' || spec[2] == '\0' || is_space(spec[2]))
        return nullptr;
    return spec + 2;
}

int OptionSpec::isNoArg() const
{
    return kind() == '|' || kind() == '\0';
}

int OptionSpec::isValRequired() const
{
    return kind() == ':' || kind() == '+';
}

int OptionSpec::isValOptional() const
{
    return kind() == '?' || kind() == '*';
}

int OptionSpec::isList() const
{
    return kind() == '+' || kind() == '*';
}

int OptionSpec::isSyntaxError(const char* name) const
{
    if (isNULL() || *spec == '\0') {
        std::cerr << name << ": empty option specifier.\n"
                  << "\tmust be at least 1 character long." << std::endl;
        return 1;
    }
    // A lone letter has no kind and is sound: it declares an option without a value.
    if (kind() != '\0' && std::strchr(VALUE_KINDS, kind()) == nullptr) {
        std::cerr << name << ": bad option specifier \"" << spec << "\".\n"
                  << "\t2nd character must be in the set \"" << VALUE_KINDS << "\"." << std::endl;
        return 1;
    }
    return 0;
}

unsigned OptionSpec::Format(std::string& buf, unsigned optctrls) const
{
    static const char default_value[] = "<value>";
    buf.clear();
    if (hidden)
        return 0;

    const char* longopt = LongOpt();
    std::string longname;
    const char* value = nullptr;
    if (longopt != nullptr) {
        // The first blank ends the long name; what follows describes the value. Thus "f:file NAME"
        // splits into "file" and "NAME".
        const char* blank = std::strchr(longopt, ' ');
        longname.assign(longopt, blank ? blank - longopt : std::strlen(longopt));
        value = blank ? blank + 1 : nullptr;
    } else if (spec[0] != '\0') {
        const char* blank = std::strchr(spec + 1, ' ');
        value = blank ? blank + 1 : nullptr;
    }
    if (value != nullptr)
        value += std::strspn(value, " ");
    // A missing or all-blank description falls back to the default, so "n:num" is shown as
    // "[-n|--num <value>]".
    if (value == nullptr || *value == '\0')
        value = default_value;

    bool has_letter = !isNullOpt(OptChar());
    // With long forms off, a declaration without a letter can still be reached as "-name" through
    // the parser's retry, so its long name is dropped only when the retry is off too.
    if ((optctrls & Options::no_long_forms) && (has_letter || (optctrls & Options::no_retry_guess)))
        longname.clear();
    // The reverse case: single-dash words are read as long names first, so the letter is shown
    // only if there is no long name and the retry can still find it.
    if ((optctrls & Options::single_dash_long) &&
        (!longname.empty() || (optctrls & Options::no_retry_guess)))
        has_letter = false;
    if (!has_letter && longname.empty())
        return 0;

    buf = "[";
    if (has_letter) {
        buf += '-';
        buf += OptChar();
    }
    if (has_letter && !longname.empty())
        buf += '|';
    if (!longname.empty()) {
        buf += '-';
        if (!(optctrls & (Options::no_long_forms | Options::single_dash_long)))
            buf += '-';
        buf += longname;
    }
    // A list kind adds " ..." inside the optional brackets: "f*file N" becomes "[-f|--file [N
    // ...]]", and "f+file N" becomes "[-f|--file N ...]".
    if (isValTaken()) {
        buf += ' ';
        if (isValOptional())
            buf += '[';
        buf += value;
        if (isList())
            buf += " ...";
        if (isValOptional())
            buf += ']';
    }
    buf += ']';
    return static_cast<unsigned>(buf.size());
}

int isNullOpt(char optchar)
{
    const unsigned char c = static_cast<unsigned char>(optchar);
    return c == '\0' || std::isspace(c) || !std::isprint(c);
}

int isOption(unsigned flags, const char* arg)
{
    // A lone "-" counts as an option word too, so it is not taken as the separate value of an
    // option whose value is optional.
    return arg != nullptr &&
           (arg[0] == '-' || ((flags & Options::plus_introduces_long) && arg[0] == '+'));
}

int isEndOpts(const char* token)
{
    return token == nullptr || std::strcmp(token, "--") == 0;
}

int isOptsOnly(unsigned flags)
{
    return !(flags & Options::return_positionals);
}

// ------------------------------------------------------------------ parser

namespace {

const char* base_name(const char* name)
{
    if (name == nullptr)
        return "";
    // The result points into name, so the caller's text must outlive the parser that keeps it.
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

// The letter a declaration hands back, as a non-negative result even for a
// byte above 127, so that it never looks like an error result.
int result_letter(const OptionSpec& spec)
{
    return static_cast<unsigned char>(spec.OptChar());
}

}  // namespace

Options::Options(const char* name, const char* const* optv)
    : explicit_end(0),
      optctrls(0),
      optvec(optv),
      nextchar(nullptr),
      listopt(nullptr),
      cmdname(base_name(name))
{
    // The check needs optvec and cmdname, so it runs once both are set.
    check_syntax();
}

Options::~Options() {}

void Options::reset()
{
    explicit_end = 0;
    nextchar = nullptr;
    listopt = nullptr;
}

bool Options::empty_table() const
{
    return optvec == nullptr || *optvec == nullptr;
}

const char* Options::dash() const
{
    return (optctrls & single_dash_long) ? "-" : "--";
}

void Options::check_syntax() const
{
    if (empty_table())
        return;
    int errors = 0;
    // The whole table is checked before exiting, so one run reports each malformed declaration.
    for (const char* const* decl = optvec; *decl != nullptr; ++decl)
        errors += OptionSpec(*decl).isSyntaxError(cmdname);
    if (errors != 0)
        std::exit(127);
}

const char* Options::match_opt(char opt, int ignore_case) const
{
    if (empty_table())
        return nullptr;
    // The first match in table order wins. With case ignored, an earlier "H" is chosen for 'h'
    // even if "h" is declared later.
    for (const char* const* decl = optvec; *decl != nullptr; ++decl) {
        const char letter = OptionSpec(*decl).OptChar();
        // A declaration with only a long name has an unusable letter and must not match here.
        if (isNullOpt(letter))
            continue;
        if (letter == opt || (ignore_case && lower(letter) == lower(opt)))
            return *decl;
    }
    return nullptr;
}

const char* Options::match_longopt(const char* opt, int len, int& ambiguous) const
{
    ambiguous = 0;
    if (empty_table())
        return nullptr;
    const char* partial = nullptr;
    for (const char* const* decl = optvec; *decl != nullptr; ++decl) {
        const char* longopt = OptionSpec(*decl).LongOpt();
        if (longopt == nullptr)
            continue;
        // An exact match wins at once, even after one partial match; a second partial match ends
        // the search as ambiguous. With "help" and "hello" declared, "hel" is ambiguous but "hell"
        // finds "hello".
        switch (kwdmatch(longopt, opt, len)) {
        case EXACT_MATCH:
            return *decl;
        case PARTIAL_MATCH:
            if (partial != nullptr) {
                ++ambiguous;
                return nullptr;
            }
            partial = *decl;
            break;
        case NO_MATCH:
            break;
        }
    }
    return partial;
}

void Options::note_list_value(const char* decl)
{
    if (OptionSpec(decl).isList())
        listopt = decl;
}

// Takes the option's value from the word after the option word: always for
// a required value, and for an optional one only when that word is no option
// word.  Returns false, with optarg NULL, when no value is taken.
bool Options::take_separate_value(OptIter& iter, const char* decl, const char*& optarg)
{
    // Asking for this word may make a stream iterator load a line and free the previous one, so
    // pointers into the option word must not be used afterwards.
    const char* word = iter.curr();
    // A required value is taken even if it looks like an option, such as "-5" or "--".
    if (word != nullptr && (OptionSpec(decl).isValRequired() || !isOption(optctrls, word))) {
        optarg = word;
        iter.next();
        note_list_value(decl);
        return true;
    }
    optarg = nullptr;
    return false;
}

int Options::operator()(OptIter& iter, const char*& optarg)
{
    // When positionals end the parse, the flag describes only the latest call; otherwise it must
    // persist, so that words after "--" stay positional.
    if (isOptsOnly(optctrls))
        explicit_end = 0;
    // A cluster is finished before another word is read: "-abc" can yield a, b and c over three
    // calls.
    if (nextchar != nullptr)
        return parse_opt(iter, optarg);

    for (;;) {
        const char* arg = iter.curr();
        if (arg == nullptr) {
            listopt = nullptr;
            return opt_end;
        }
        // Once explicit_end is set, a further "--" is an ordinary positional word.
        if (!explicit_end && isEndOpts(arg)) {
            iter.next();
            listopt = nullptr;
            explicit_end = 1;
            if (isOptsOnly(optctrls))
                return opt_end;
            continue;
        }
        if (explicit_end || !isOption(optctrls, arg)) {
            // The word is left unconsumed, so the caller can go on reading positionals from the
            // same iterator.
            if (isOptsOnly(optctrls))
                return opt_end;
            optarg = arg;
            iter.next();
            return opt_positional;
        }

        // Stepping first makes the iterator's current word the candidate for a separate value.
        iter.next();
        if (!(optctrls & no_long_forms)) {
            if (arg[0] == '-' && arg[1] == '-') {
                nextchar = arg + 2;
                return parse_longopt(iter, optarg);
            }
            if ((optctrls & plus_introduces_long) && arg[0] == '+') {
                nextchar = arg + 1;
                return parse_longopt(iter, optarg);
            }
        }
        if (arg[0] == '-') {
            nextchar = arg + 1;
            return (optctrls & single_dash_long) ? parse_longopt(iter, optarg)
                                                 : parse_opt(iter, optarg);
        }
        // A '+' word while long forms are off: one more value of the latest
        // list option.
        optarg = arg;
        return listopt ? result_letter(OptionSpec(listopt)) : opt_end;
    }
}

// Parses the word in the other form (a letter cluster as a long option or
// the reverse), silently and without guessing again.
int Options::guess(ParseStep parse, OptIter& iter, const char*& optarg)
{
    const unsigned saved_ctrls = optctrls;
    // Barring another retry keeps the two parsers from calling each other without end, and silence
    // leaves the error message to the parser that began the attempt.
    optctrls |= silent | no_retry_guess;
    const int result = (this->*parse)(iter, optarg);
    optctrls = saved_ctrls;
    return result;
}

int Options::parse_opt(OptIter& iter, const char*& optarg)
{
    listopt = nullptr;
    if (empty_table()) {
        nextchar = nullptr;
        return opt_end;
    }

    const char* letter_pos = nextchar;
    const char letter = *letter_pos;
    // The cluster ends with its last letter rather than at the word's end:
    // a stream iterator frees a line's words once it loads the next line.
    nextchar = (letter != '\0' && letter_pos[1] != '\0') ? letter_pos + 1 : nullptr;
    const char* decl = match_opt(letter, optctrls & case_insensitive);

    if (decl == nullptr) {
        if (!(optctrls & no_retry_guess)) {
            const char* after_letter = nextchar;
            // The retry starts at the unmatched letter, not after it, so "-help" is tried as
            // "help" when no letter h is declared.
            nextchar = letter_pos;
            const int result = guess(&Options::parse_longopt, iter, optarg);
            // A match returns a letter, which is above 0. Anything else means no option was found
            // and no value word was consumed, so the cluster can resume where it was.
            if (result > 0)
                return result;
            nextchar = after_letter;
        }
        if (!(optctrls & silent)) {
            // A lone "-" has no letter to show; the message then names "-".
            std::cerr << cmdname << ": unknown option -";
            if (letter != '\0')
                std::cerr << letter;
            std::cerr << "." << std::endl;
        }
        // The caller gets the unknown letter together with the rest of its word, and the next call
        // continues with the letter after it.
        optarg = letter_pos;
        return opt_bad_char;
    }

    const OptionSpec spec(decl);
    // nextchar is left alone here, so the following letters are parsed by later calls.
    if (spec.isNoArg()) {
        optarg = nullptr;
        return result_letter(spec);
    }
    // The rest of the word is the value for required and optional kinds alike: "-ofile" gives
    // "file". No separator is removed, so "-o=x" gives "=x".
    if (nextchar != nullptr) {
        optarg = nextchar;
        nextchar = nullptr;
        note_list_value(decl);
        return result_letter(spec);
    }
    nextchar = nullptr;
    // A missing required value is reported, yet the letter is still returned with optarg NULL, so
    // callers must test optarg. The message uses the saved letter because the option word may be
    // gone by now.
    if (!take_separate_value(iter, decl, optarg) && spec.isValRequired() && !(optctrls & silent))
        std::cerr << cmdname << ": argument required for -" << letter << " option." << std::endl;
    return result_letter(spec);
}

int Options::parse_longopt(OptIter& iter, const char*& optarg)
{
    listopt = nullptr;
    if (empty_table()) {
        nextchar = nullptr;
        return opt_end;
    }

    const char* text = nextchar;
    // Only the first separator counts: "file=a:b" gives len 4 and value "a:b". Without one, len 0
    // makes kwdmatch compare the whole text.
    const char* separator = std::strpbrk(text, ":=");
    const int len = separator ? static_cast<int>(separator - text) : 0;
    const char* value = separator ? separator + 1 : nullptr;

    int ambiguous = 0;
    const char* decl = match_longopt(text, len, ambiguous);

    if (decl == nullptr) {
        // An ambiguous name is reported as such and never retried as a letter cluster.
        if (!ambiguous && !(optctrls & no_retry_guess)) {
            const int result = guess(&Options::parse_opt, iter, optarg);
            if (result > 0)
                return result;
            nextchar = text;
        }
        if (!(optctrls & silent))
            std::cerr << cmdname << ": " << (ambiguous ? "ambiguous" : "unknown") << " option "
                      << dash() << text << "." << std::endl;
        optarg = text;
        nextchar = nullptr;
        return ambiguous ? opt_ambiguous_keyword : opt_bad_keyword;
    }

    const OptionSpec spec(decl);
    // A long name uses up the rest of the word, even when the attempt began in the middle of a
    // cluster.
    nextchar = nullptr;
    if (spec.isNoArg()) {
        if (value != nullptr && !(optctrls & silent))
            std::cerr << cmdname << ": option " << dash() << spec.LongOpt()
                      << " does NOT take an argument." << std::endl;
        // An unwanted value does not cancel the option: its letter is returned and the value is
        // still passed on.
        optarg = value;
        return result_letter(spec);
    }
    if (value != nullptr) {
        optarg = value;
        note_list_value(decl);
        return result_letter(spec);
    }
    if (!take_separate_value(iter, decl, optarg) && spec.isValRequired() && !(optctrls & silent)) {
        const char* longopt = spec.LongOpt();
        std::cerr << cmdname << ": argument required for " << dash();
        // LongOpt() runs on into the value description, so only the part before the blank is
        // written. It comes from the table, which stays valid even if the option word is gone.
        std::cerr.write(longopt, std::strcspn(longopt, " "));
        std::cerr << " option." << std::endl;
    }
    return result_letter(spec);
}

// ------------------------------------------------------------------- usage

namespace {

// Prints one usage item after a blank, or on a fresh continuation line when
// it does not fit on the current one.
void print_usage_item(std::ostream& os, const char* item, unsigned len, unsigned& ll,
                      unsigned margin, unsigned room)
{
    // The 1 is the blank before the item. An item wider than the room is still printed whole, on a
    // line of its own.
    if (len + ll + 1 > room) {
        os << '\n' << std::string(margin, ' ');
        ll = margin;
    } else {
        os << ' ';
        ++ll;
    }
    ll += len;
    os << item;
}

}  // namespace

void Options::usage(std::ostream& os, const char* positionals) const
{
    const unsigned cols = 79;
    if (empty_table())
        return;

    os << "usage: " << cmdname;
    // The 7 is the length of "usage: ". For "prog" ll becomes 11 and margin 12, so continuation
    // lines start right below the first item.
    unsigned ll = static_cast<unsigned>(std::strlen(cmdname)) + 7;
    const unsigned margin = ll + 1;
    unsigned first = 1;
    std::string item;
    for (const char* const* decl = optvec; *decl != nullptr; ++decl) {
        const OptionSpec spec(*decl);
        if (!spec.isHiddenOpt()) {
            const unsigned len = spec.Format(item, optctrls);
            // The room is 78 columns while first is 1 and 79 afterwards.
            print_usage_item(os, item.c_str(), len, ll, margin, cols - first);
        }
        first = 0;
    }
    // The positionals are placed as one item, so this text is never broken inside.
    print_usage_item(os, positionals, static_cast<unsigned>(std::strlen(positionals)), ll, margin,
                     cols - first);
    os << std::endl;
}
