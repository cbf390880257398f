#ifndef OPTIONS_H
#define OPTIONS_H

// Table-driven command-line option parser and the word iterators it reads
// its words from.

#include <iosfwd>
#include <memory>
#include <string>

// ---------------------------------------------------------------- iterators

// A source of words.  A word is constant NUL-terminated text that the
// iterator does not copy for the caller; NULL means no word is left.
class OptIter {
public:
    virtual ~OptIter();
    // The current word, without stepping.
    virtual const char* curr() = 0;
    // Steps past the current word; does nothing when there is none.
    virtual void next() = 0;
    // The current word, then a step past it.
    virtual const char* operator()();
};

// A word source that can start again from its first word.
class OptIterRwd : public OptIter {
public:
    ~OptIterRwd() override;
    const char* curr() override = 0;
    void next() override = 0;
    const char* operator()() override = 0;
    virtual void rewind() = 0;
};

// The words of an argument vector.  The words end at the count or at the
// first NULL entry, whichever comes first.
class OptArgvIter : public OptIterRwd {
public:
    OptArgvIter(int argc, const char* const* argv);
    ~OptArgvIter() override;
    const char* curr() override;
    void next() override;
    const char* operator()() override;
    void rewind() override;
    // Number of words consumed so far.
    int index() const { return ndx; }

private:
    bool word_present() const;

    int ndx;
    int ac;
    const char* const* av;
};

// The words of one text, split at runs of delimiter characters.  The text is
// copied at construction; the words point into that copy and stay valid
// until rewind() or destruction.
class OptStrTokIter : public OptIterRwd {
public:
    // A NULL delimiter set selects white space (blank, \t, \n, \r, \v, \f).
    OptStrTokIter(const char* tokens, const char* delimiters);
    ~OptStrTokIter() override;
    const char* curr() override;
    void next() override;
    const char* operator()() override;
    // Starts again from a fresh copy of the text given at construction,
    // which must still exist.
    void rewind() override;

private:
    static const char* const default_delims;

    char* cut_word();

    unsigned len;
    const char* str;
    const char* seps;
    const char* cur;
    std::unique_ptr<char[]> tokstr;
    char* rest;  // where the search for the next word starts, inside tokstr
};

// The words of a text stream, line by line.  Blank lines and lines whose
// first non-blank character is '#' are skipped.  A line longer than
// MAX_LINE_LEN - 1 characters ends the words.  A word stays valid until the
// next line is loaded or the iterator is destroyed.
class OptIstreamIter : public OptIter {
public:
    static constexpr int MAX_LINE_LEN = 1024;  // terminating NUL included

    explicit OptIstreamIter(std::istream& input);
    ~OptIstreamIter() override;
    const char* curr() override;
    void next() override;
    const char* operator()() override;

private:
    void fill();
    OptStrTokIter* words();

    std::istream& is;
    std::unique_ptr<OptStrTokIter> tok_iter;
};

// ------------------------------------------------------------- declarations

// Result of comparing a declared long text with a user's text.
enum kwdmatch_t { NO_MATCH = 0, PARTIAL_MATCH = 1, EXACT_MATCH = 2 };

// Compares the first len characters of attempt (all of it when len is 0, and
// never beyond a blank) with src, ignoring case.
kwdmatch_t kwdmatch(const char* src, const char* attempt, int len);

// A view of one option declaration such as "h|help" or "f?file N":
// optional hidden mark '-', the letter, the value kind (| : ? + *), then the
// long name and, after a blank, the value description.
class OptionSpec {
public:
    explicit OptionSpec(const char* decl);

    // The declaration as written, hidden mark included.
    operator const char*() const { return hidden ? spec - 1 : spec; }

    int isNULL() const;
    int isHiddenOpt() const { return hidden; }
    char OptChar() const { return spec[0]; }
    // Long name and value description, or NULL without a long name.
    const char* LongOpt() const;

    int isNoArg() const;
    int isValRequired() const;
    int isValOptional() const;
    int isValTaken() const { return isValRequired() || isValOptional(); }
    int isList() const;

    // Prints what is wrong with the declaration (lines led by name) and
    // returns 1, or returns 0 for a sound declaration.
    int isSyntaxError(const char* name) const;

    // Sets buf to the declaration's usage item, such as "[-f|--file [N]]",
    // and returns its length.
    unsigned Format(std::string& buf, unsigned optctrls) const;

private:
    static const char NULL_spec[];

    void CheckHidden();
    // The value kind character, or NUL when the declaration has none.
    char kind() const { return spec[0] ? spec[1] : '\0'; }

    unsigned hidden : 1;
    const char* spec;
};

// Non-zero for a letter that cannot be typed as a single-letter option: NUL,
// white space or a non-printable character.
int isNullOpt(char optchar);

// Non-zero when arg is an option word: it begins with '-', or with '+' while
// plus_introduces_long is in flags.
int isOption(unsigned flags, const char* arg);

// Non-zero when token is NULL or "--".
int isEndOpts(const char* token);

// Non-zero when positional words end the parse (return_positionals unset).
int isOptsOnly(unsigned flags);

// ------------------------------------------------------------------ parser

// The command-line parser over a constant declaration table ending in a NULL
// entry.  The table and the words must outlive the parser; nothing is copied.
class Options {
public:
    // Control bits.
    enum OptCtrl {
        case_insensitive = 0x01,
        silent = 0x02,
        plus_introduces_long = 0x04,
        no_long_forms = 0x08,
        single_dash_long = 0x10,
        no_retry_guess = 0x20,
        return_positionals = 0x40,
    };

    // Results of the parse call besides an option's letter.
    enum OptRC {
        opt_end = 0,
        opt_bad_char = -1,
        opt_bad_keyword = -2,
        opt_ambiguous_keyword = -3,
        opt_positional = -4,
    };

    // Checks the table; a malformed table ends the program with status 127.
    Options(const char* name, const char* const* optv);
    virtual ~Options();

    // The next option: its letter with its value in optarg (NULL without
    // one), 0 when the options have ended, or a negative OptRC.
    int operator()(OptIter& iter, const char*& optarg);

    // Prints the usage text for the table, followed by positionals (not NULL;
    // may be empty).
    void usage(std::ostream& os, const char* positionals) const;

    const char* name() const { return cmdname; }
    unsigned ctrls() const { return optctrls; }
    void ctrls(unsigned newctrls) { optctrls = newctrls & 0x7f; }
    int explicit_endopts() const { return explicit_end; }
    // Forgets the parse state (a pending cluster, the list option and "--");
    // the control bits stay.
    void reset();

private:
    void check_syntax() const;
    const char* match_opt(char opt, int ignore_case) const;
    const char* match_longopt(const char* opt, int len, int& ambiguous) const;
    int parse_opt(OptIter& iter, const char*& optarg);
    int parse_longopt(OptIter& iter, const char*& optarg);

    using ParseStep = int (Options::*)(OptIter&, const char*&);
    int guess(ParseStep parse, OptIter& iter, const char*& optarg);
    bool empty_table() const;
    const char* dash() const;
    bool take_separate_value(OptIter& iter, const char* decl, const char*& optarg);
    void note_list_value(const char* decl);

    unsigned explicit_end : 1;
    unsigned optctrls : 7;
    const char* const* optvec;
    // The rest of a pending short-option cluster, or the long option text
    // while it is parsed; NULL otherwise, never the end of a word.
    const char* nextchar;
    const char* listopt;
    const char* cmdname;
};

#endif
