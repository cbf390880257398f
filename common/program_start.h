#ifndef PROGRAM_START_H
#define PROGRAM_START_H

// How every program of the system starts: its standard descriptors made safe
// to use, and its command line seen as the name it was started under and
// the words after that name.

// The words of a command line after the program's name.  A program started
// with an empty argument vector has no name in it: it gets the name given
// for that case and no words.
class program_arguments {
public:
    program_arguments(int argc, char* argv[], const char* fallback_name);

    // The name the program was started under, as the option parser takes it.
    const char* name() const { return _name; }
    // The number of words after the name.
    int count() const { return _count; }
    // The words after the name, followed by a null pointer.
    char** words() const { return _words; }
    const char* operator[](int i) const { return _words[i]; }

private:
    const char* _name;
    int _count;
    char** _words;
};

// Opens the closed standard descriptors on /dev/null (see
// open_closed_standard_descriptors) before the program opens anything, and
// returns its command line.
program_arguments start_program(int argc, char* argv[], const char* fallback_name);

#endif
