/*
 * Keeps one parser and one word iterator for the whole run, so each next_option call resumes where
 * the last stopped; the other methods only write and return a status, leaving the exit to the
 * caller.
 */
#include "command_line.h"

command_line::command_line(const program_arguments& args, const char* const optv[],
                           const char* usage_tail, std::ostream& usage_stream)
    : _options(args.name(), optv),
      _words(args.count(), args.words()),
      _usage_tail(usage_tail),
      _usage_stream(usage_stream)
{}

int command_line::next_option(const char*& optarg)
{
    // The call advances _words, whose position words_read reports.
    return _options(_words, optarg);
}

int command_line::help() const
{
    _options.usage(_usage_stream, _usage_tail);
    return 0;
}

int command_line::option_error() const
{
    _usage_stream << "Error! ";
    _options.usage(_usage_stream, _usage_tail);
    return 1;
}

int command_line::usage_error() const
{
    _options.usage(_usage_stream, _usage_tail);
    return 1;
}

int command_line::usage_error(const std::string& message) const
{
    _options.usage(_usage_stream, _usage_tail);
    _usage_stream << message << std::endl;
    return 1;
}
