// longname_fix: renames binary data files and name-key files from a name
// that holds their short 8.3 name to one that holds their full name, both
// read from inside the file.

#include "mlg_file.h"
#include "options.h"
#include "program_start.h"
#include "qbd_reader.h"

#include <cctype>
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

const char* const error_msg_leadin = "ERROR prog: longname_fix: ";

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
// replace anything is made and the old one removed.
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

// The names come from inside the file: one with a '/' could send the file
// to any directory, and the system would cut one with a null byte short.
bool is_plain_name(const std::string& name)
{
    return name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Renames the file to the name that holds its full name in place of the
// last occurrence of its short name, lower-cased from there on.  True when
// it did, with the new name in new_filename.  A file that cannot be read is
// reported and sets read_error_status to 1.
bool rename_qbd(const char* filename, std::string& new_filename, int& read_error_status)
{
    new_filename.clear();
    const std::string filename_we_read = filename;
    std::string orig_basename, new_basename;
    const names_found found = names_inside(filename, orig_basename, new_basename);
    if (found == names_found::read_failed) {
        std::cerr << error_msg_leadin << "Error reading " << filename << std::endl;
        read_error_status = 1;
    }
    if (found != names_found::yes)
        return false;
    if (filename_we_read.find(new_basename) != std::string::npos)
        return false;

    // The occurrence that starts last wins, even where occurrences overlap.
    const std::string::size_type replacement_indx = filename_we_read.rfind(orig_basename);
    if (replacement_indx == std::string::npos) {
        std::cerr << "WARNING Wrong filename: " << filename << "  Expecting: " << orig_basename
                  << std::endl;
        return false;
    }

    std::string renamed = filename_we_read;
    renamed.replace(replacement_indx, orig_basename.length(), new_basename);
    for (std::string::size_type i = replacement_indx; i < renamed.size(); ++i)
        renamed[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(renamed[i])));

    if (!is_plain_name(orig_basename) || !is_plain_name(new_basename) ||
        !rename_without_replacing(filename, renamed.c_str())) {
        std::cerr << "ERROR renaming() " << filename << " to " << renamed << std::endl;
        return false;
    }
    new_filename = renamed;
    return true;
}

// Ends the run when standard output has failed: the names of files renamed
// must not go missing unnoticed.
void check_standard_output()
{
    if (!std::cout) {
        std::cerr << error_msg_leadin << "Error writing standard output" << std::endl;
        std::exit(1);
    }
}

// Renames one file and prints its new name.
void handle_file(const char* orig_filename, int& read_error_status)
{
    std::string new_filename;
    if (rename_qbd(orig_filename, new_filename, read_error_status)) {
        std::cout << new_filename << std::endl;
        check_standard_output();
    }
}

// Prints the usage text, and ends the run with status when it was printed.
[[noreturn]] void usage_and_end(const Options& opts, int status)
{
    opts.usage(std::cout, usage_str_tail);
    std::cout.flush();
    check_standard_output();
    std::exit(status);
}

}  // namespace

int main(int argc, char* argv[])
{
    const program_arguments args = start_program(argc, argv, "longname_fix");
    Options opts(args.name(), optv);
    OptArgvIter iter(args.count(), args.words());
    if (args.count() == 0)
        usage_and_end(opts, 1);

    bool read_from_stdin = false;
    const char* optarg = nullptr;
    int optchar;
    while ((optchar = opts(iter, optarg)) != 0) {
        switch (optchar) {
        case 'h':
            opts.usage(std::cout, usage_str_tail);
            std::cout << "This is version " << VERSION_NUM << std::endl;
            check_standard_output();
            return 0;
        case 's':
            read_from_stdin = true;
            break;
        default:
            std::cout << "Error! ";
            usage_and_end(opts, 1);
        }
    }

    int read_error_status = 0;
    for (int i = iter.index(); i < args.count(); ++i)
        handle_file(args[i], read_error_status);
    if (read_from_stdin) {
        OptIstreamIter in_iter(std::cin);
        while (const char* orig_filename = in_iter())
            handle_file(orig_filename, read_error_status);
        if (std::cin.bad() || std::ferror(stdin)) {
            std::cerr << error_msg_leadin << "Error reading standard input" << std::endl;
            return 1;
        }
    }
    return read_error_status;
}
