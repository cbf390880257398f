#ifndef LONG_NAME_H
#define LONG_NAME_H

// The name longname_fix gives a file, worked out from the names alone:
// nothing is renamed or even looked at here.

#include <string>

// What the given name turned into.
enum class long_name_status {
    // name is the new name.
    renamed,
    // The given name holds the full name already: the file keeps its name.
    has_full_name,
    // The given name does not hold the short name: the file keeps its name.
    lacks_short_name,
    // name is the new name, which must not be used: a name from inside the
    // file holds a '/' or a null byte, or the part of the path that the
    // full name goes into becomes "." or "..".
    refused,
};

struct long_name {
    long_name_status status;
    // The new name, for renamed and refused; empty otherwise.
    std::string name;
};

// The given name with the last occurrence of short_name (where occurrences
// overlap, the one that starts last) replaced by full_name, and lower-cased
// (A to Z only) from there to its end.
long_name long_name_for(const std::string& given_name, const std::string& short_name,
                        const std::string& full_name);

#endif
