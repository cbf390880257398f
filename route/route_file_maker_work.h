#ifndef ROUTE_FILE_MAKER_WORK_H
#define ROUTE_FILE_MAKER_WORK_H

// route_file_maker's work on its input and output, apart from its command
// line.

#include <iostream>

// The version that the usage text and every file written name.
extern const char route_file_maker_version[];

// What a run is asked for on its command line.
struct route_file_options {
    // The vehicle runs the list again and again, else once through.
    bool looping = true;
    // The file goes to its own name, goto_l<file_number>.ma, else to out.
    bool writing_to_file = false;
    int file_number = 0;
};

// Whether file_number gives the file a legal name (0 to 99).
bool is_legal_file_number(int file_number);

// Reads longitude/latitude pairs from in and writes the mission-argument file
// for the goto_list behaviour that visits them, to out or to the file of its
// own name.  That file is put in place only once written whole, and one
// that cannot be written is reported before in is read.  A pair that is not
// legal or not made of numbers, a failed read of in and a failed write end
// the run with a line on err, which calls in standard input and out
// standard output, as they are in the program.  out is left with the
// precision and format flags it came with.  Returns the exit status.
int make_route_file(const route_file_options& options, std::istream& in, std::ostream& out,
                    std::ostream& err = std::cerr);

#endif
