/*
 * Runs a table of renaming cases through long_name_for and compares both the status and the name
 * it gives. The rows fix how the short name in a path is swapped for the full one, and when the
 * result is refused: a path part that becomes '.' or '..', or a short or full name with a '/' or a
 * null byte.
 */
#include "long_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct long_name_case {
    const char* label;
    // The names are std::string because some rows hold a null byte, where a plain C string would
    // end.
    std::string given_name;
    std::string short_name;
    std::string full_name;
    long_name_status status;
    // Empty for has_full_name and lacks_short_name; a refused row still expects the name the
    // replacement would give.
    std::string name;
};

// Lower-casing runs from the replacement to the end: in XAAAAY the last AAA starts at index 2, so
// XA stays and B with Y becomes "by". Literals with a null byte pass their length, and "U\0" is
// split from "1" because \01 would be read as one octal escape.
const long_name_case long_name_cases[] = {
    {"directory keeps its case", "DATA/U1230000.QBD", "U1230000", "Unit-2004-123-0-0",
     long_name_status::renamed, "DATA/unit-2004-123-0-0.qbd"},
    {"last occurrence replaced", "U1230000/U1230000.QBD", "U1230000", "Unit-2004-123-0-0",
     long_name_status::renamed, "U1230000/unit-2004-123-0-0.qbd"},
    {"short name only in the directory part", "U1230000/OTHER.QBD", "U1230000",
     "Unit-2004-123-0-0", long_name_status::renamed, "unit-2004-123-0-0/other.qbd"},
    {"overlapping occurrences: the last start wins", "XAAAAY", "AAA", "B",
     long_name_status::renamed, "XAby"},
    {"only A to Z lower-cased", "D/U1.QBD", "U1", "\xC3\x9CNIT_\xC3\x89", long_name_status::renamed,
     "D/\xC3\x9Cnit_\xC3\x89.qbd"},
    {"the given name's own '..' kept", "../top/data/U1230000.QBD", "U1230000", "unit-1",
     long_name_status::renamed, "../top/data/unit-1.qbd"},
    {"a dot in a longer component", "aX/f", "X", ".", long_name_status::renamed, "a./f"},
    {"full name already there, case-sensitive", "Unit-1.QBD", "U1", "Unit-1",
     long_name_status::has_full_name, ""},
    {"short name in another case", "u1230000.qbd", "U1230000", "unit-1",
     long_name_status::lacks_short_name, ""},
    {"full name with a '/'", "DATA/U1230000.QBD", "U1230000", "../Unit-1", long_name_status::refused,
     "DATA/../unit-1.qbd"},
    {"short name with a '/'", "DATA/U1.MLG", "DATA/U1", "unit-1", long_name_status::refused,
     "unit-1.mlg"},
    {"full name with a null byte", "U1.MLG", "U1", std::string("u\0x", 3),
     long_name_status::refused, std::string("u\0x.mlg", 7)},
    {"short name with a null byte", std::string("U\0" "1.MLG", 7), std::string("U\0" "1", 3),
     "unit-1", long_name_status::refused, "unit-1.mlg"},
    {"full name '..' makes the directory '..'", "data/U1230000.QBD", "data", "..",
     long_name_status::refused, "../u1230000.qbd"},
    {"full name '.' makes the file name '.'", "D/X", "X", ".", long_name_status::refused, "D/."},
    {"full name '..' between two slashes", "a/X/f", "X", "..", long_name_status::refused,
     "a/../f"},
    {"an empty short name takes the full name at the end", "d/", "", "..",
     long_name_status::refused, "d/.."},
};

}  // namespace

TEST(LongName, ReplacesTheLastShortNameAndRefusesNamesThatLeaveTheirPlace)
{
    for (const long_name_case& c : long_name_cases) {
        SCOPED_TRACE(c.label);
        const long_name got = long_name_for(c.given_name, c.short_name, c.full_name);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.name, c.name);
    }
}
