// longname_fix: renames binary data files and name-key files from a name
// that holds their short 8.3 name to one that holds their full name, both
// read from inside the file.

#include "command_line.h"
#include "error_sink.h"
#include "long_name.h"
#include "mlg_file.h"
#include "named_streams.h"
#include "program_start.h"
#include "qbd_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

using quendle_binary_data::mlg_file;
using quendle_binary_data::qbd_reader;

extern const char VERSION_NUM[] = "2.3";

namespace {

const char* const optv[] = {"h|help", "s|stdin", nullptr};
const char usage_str_tail[] = "<file> ... <file>";

// Where the run's error lines go, and its exit status so far.
struct run_state {
    const error_sink& errors;
    // 1 once a file could not be read or renamed.
    int status;
};

// What inspecting a file for the names inside it found.
enum class names_found { yes, no, read_failed };

// The short and the full name a file gives for itself, from the key lines
// of a binary data file or else from a name-key file.  A file whose read
// fails on the way is neither until it can be read.
names_found names_inside(const char* filename, std::string& orig_basename,
                         std::string& new_basename)
{
    qbd_reader reader(filename, true);
    if (reader) {
        orig_basename = reader.hdr().the8x3_filename;
        new_basename = reader.hdr().full_filename;
        return names_found::yes;
    }
    if (reader.read_failed())
        return names_found::read_failed;
    mlg_file name_keys;
    name_keys.open(filename);
    if (name_keys.read_failed())
        return names_found::read_failed;
    if (!name_keys.is_mlg_file())
        return names_found::no;
    orig_basename = name_keys.the8x3_filename();
    new_basename = name_keys.full_filename();
    return names_found::yes;
}

// Renames without ever replacing a file that has the new name already.
// Where the file system offers no such rename, a second link that cannot
// replace anything is made and the old one removed.  False when the file
// keeps its old name: also under the new one when the old name cannot be
// removed and the new link cannot be taken back either.
bool rename_without_replacing(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from, to) != 0)
        return false;
    if (unlink(from) == 0)
        return true;
    unlink(to);
    return false;
}

// Renames the file to the name that holds its full name in place of the
// last occurrence of its short name, lower-cased from there on.  True when
// it did, with the new name in new_filename.  A file that cannot be read or
// renamed is reported and sets the run's status to 1.
bool rename_qbd(const char* filename, std::string& new_filename, run_state& run)
{
    new_filename.clear();
    std::string orig_basename, new_basename;
    const names_found found = names_inside(filename, orig_basename, new_basename);
    if (found == names_found::read_failed) {
        run.errors.report(read_error_message(filename));
        run.status = 1;
    }
    if (found != names_found::yes)
        return false;

    const long_name renamed = long_name_for(filename, orig_basename, new_basename);
    if (renamed.status == long_name_status::has_full_name)
        return false;
    if (renamed.status == long_name_status::lacks_short_name) {
        std::cerr << "WARNING Wrong filename: " << filename << "  Expecting: " << orig_basename
                  << std::endl;
        return false;
    }
    if (renamed.status == long_name_status::refused ||
        !rename_without_replacing(filename, renamed.name.c_str())) {
        std::cerr << "ERROR renaming() " << filename << " to " << renamed.name << std::endl;
        run.status = 1;
        return false;
    }
    new_filename = renamed.name;
    return true;
}

// Ends the run when standard output has failed: the names of files renamed
// must not go missing unnoticed.
void check_standard_output(const error_sink& errors)
{
    if (errors.reported_write_failure(standard_output()))
        std::exit(system_failure_status);
}

// Renames one file and prints its new name.
void handle_file(const char* orig_filename, run_state& run)
{
    std::string new_filename;
    if (rename_qbd(orig_filename, new_filename, run)) {
        std::cout << new_filename << std::endl;
        check_standard_output(run.errors);
    }
}

// Ends the run with status once the usage text written to standard output
// has gone out whole.
[[noreturn]] void end_after_usage(const error_sink& errors, int status)
{
    check_standard_output(errors);
    std::exit(status);
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "longname_fix");
    const error_sink errors(std::cerr, args.error_msg_leadin());
    // The usage text is part of this program's output.
    command_line cmdline(args, optv, usage_str_tail, std::cout);
    if (args.count() == 0)
        end_after_usage(errors, cmdline.usage_error());

    bool read_from_stdin = false;
    const char* optarg = nullptr;
    int optchar;
    while ((optchar = cmdline.next_option(optarg)) != 0) {
        switch (optchar) {
        case 'h': {
            const int status = cmdline.help();
            std::cout << "This is version " << VERSION_NUM << std::endl;
            end_after_usage(errors, status);
        }
        case 's':
            read_from_stdin = true;
            break;
        default:
            end_after_usage(errors, cmdline.option_error());
        }
    }

    run_state run{errors, 0};
    for (int i = cmdline.words_read(); i < args.count(); ++i)
        handle_file(args[i], run);
    if (read_from_stdin) {
        OptIstreamIter in_iter(std::cin);
        while (const char* orig_filename = in_iter())
            handle_file(orig_filename, run);
        if (errors.reported_read_failure(standard_input()))
            return system_failure_status;
    }
    return run.status;
}
