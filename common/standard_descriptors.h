#ifndef STANDARD_DESCRIPTORS_H
#define STANDARD_DESCRIPTORS_H

// Makes sure descriptors 0, 1 and 2 are open before a program opens anything,
// so that no file it opens later takes the place of a closed standard stream
// (and receives text meant for it).  A closed descriptor is opened on
// /dev/null for the opposite direction, so that using it still fails as it
// did while it was closed: a write to a closed standard output is reported,
// not silently discarded.  Ends the program with status 1 when /dev/null
// cannot be opened.
void open_closed_standard_descriptors();

#endif
