#ifndef PROGRAM_START_H
#define PROGRAM_START_H

// How every program of the system starts: its standard descriptors made safe
// to use, its ends made clean however it ends, and its command line seen as
// the name it was started under and the words after that name.

#include <string>

// The words of a command line after the program's name, and the lead-in of
// the program's error messages.  A program started with an empty argument
// vector has no name in it: it gets its own name and no words.
class program_arguments {
public:
    // program_name is the program's own name, whatever name it was started
    // under.
    program_arguments(int argc, char* argv[], const char* program_name);

    // The name the program was started under, as the option parser takes it.
    const char* name() const { return _name; }
    // The number of words after the name.
    int count() const { return _count; }
    // The words after the name, followed by a null pointer.
    char** words() const { return _words; }
    const char* operator[](int i) const { return _words[i]; }

    // "ERROR prog: " + the program's own name + ": ", which begins its error
    // messages however it was started.
    const std::string& error_msg_leadin() const { return _error_msg_leadin; }

private:
    const char* _name;
    int _count;
    char** _words;
    std::string _error_msg_leadin;
};

// How a program reports a write to standard output that failed: with
// "Error writing standard output" after its error_msg_leadin, or alone.
enum class write_error_line { after_leadin, alone };

// Readies the program's ends before anything is allocated or opened, opens
// the closed standard descriptors on /dev/null (see
// open_closed_standard_descriptors) and returns its command line:
// - an exception that nothing handles, or one that cannot even be thrown
//   for want of memory, ends the program with its error_msg_leadin and
//   "Unknown Exception Caught" on standard error and status 1, once its
//   temporary output files are removed;
// - SIGXFSZ is ignored, so that a write past the file-size limit fails
//   (EFBIG) and is reported as the failed write it is;
// - at exit standard output is closed, and a failure to close it (which a
//   network file system or a quota may report only then) ends the program
//   with its write error line and status 1, unless a write to it failed
//   already.
program_arguments start_program(int argc, char* argv[], const char* program_name,
                                write_error_line write_error = write_error_line::after_leadin);

#endif
