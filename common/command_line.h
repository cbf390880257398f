#ifndef COMMAND_LINE_H
#define COMMAND_LINE_H

// A program's options, read from its command line, and the one way every
// program answers -h and a command line it cannot run with: with its usage
// text, after "Error! " for a word the option parser refused (the parser has
// said which), or followed by a line of the program's own.

#include "options.h"
#include "program_start.h"

#include <iostream>
#include <string>

class command_line {
public:
    // optv and usage_tail as Options and Options::usage take them.  The
    // usage text goes to usage_stream; when that is standard output, the
    // program flushes and checks it as the rest of its output.
    command_line(const program_arguments& args, const char* const optv[], const char* usage_tail,
                 std::ostream& usage_stream = std::cerr);

    // The next option: its letter, with its value in optarg (null without
    // one); 0 once the options have ended; or a negative Options::OptRC
    // after the parser's message on a word it refused.
    int next_option(const char*& optarg);
    // The number of words the options took: the index of the first word
    // after them.
    int words_read() const { return _words.index(); }

    // Each of these writes its text and returns the exit status it calls for.
    // -h: the usage text; 0.
    int help() const;
    // A word the parser refused: "Error! " and the usage text; 1.
    int option_error() const;
    // Words the program cannot run with: the usage text; 1.
    int usage_error() const;
    // The same, followed by message on a line of its own.
    int usage_error(const std::string& message) const;

private:
    Options _options;
    OptArgvIter _words;
    const char* const _usage_tail;
    std::ostream& _usage_stream;
};

#endif
