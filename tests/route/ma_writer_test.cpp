/*
 * Checks the text and names that the mission argument file writers produce, comparing exact
 * strings written to string streams. The first tests cover ma_file_helper: how a behaviour name
 * and a number become a file name, and what the header and trailer put out. The next ones drive
 * the section, b_arg and key lines on their own objects. The last test runs the writers through
 * one ma_file_helper over a counting buffer, to pin down when output is flushed.
 */
#include "ma_file_helper.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

using quendle_mission_arguments::barg_section;
using quendle_mission_arguments::key_value;
using quendle_mission_arguments::ma_file_helper;
using quendle_mission_arguments::section;

// The name is cut to its first six characters and the number padded to two digits, so "goto_list"
// with 5 gives "goto_l05.ma". A shorter name is not padded: "goto" with 7 gives "goto07.ma".
// behavior_name() still returns the uncut text.
TEST(MaFileHelper, FileNameFromBehaviourAndNumber)
{
    // clang-format off
    const struct { const char* behavior; int number; const char* name; } cases[] = {
        {"goto_list", 0, "goto_l00.ma"},  {"goto_list", 5, "goto_l05.ma"},
        {"goto_list", 9, "goto_l09.ma"},  {"goto_list", 10, "goto_l10.ma"},
        {"goto_list", 42, "goto_l42.ma"}, {"goto_list", 99, "goto_l99.ma"},
        {"goto_l", 3, "goto_l03.ma"},     {"goto", 7, "goto07.ma"},
        {"", 1, "01.ma"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.behavior) + " " + std::to_string(c.number));
        const ma_file_helper ma(c.behavior, c.number);
        EXPECT_TRUE(ma.is_filename_legal());
        EXPECT_STREQ(ma.filename(), c.name);
        EXPECT_STREQ(ma.behavior_name(), c.behavior);
    }
}

TEST(MaFileHelper, NumberOutsideRangeGivesNoName)
{
    // The legal range is 0 to 99, so -1 and 100 are its nearest misses. The lowest int is spelt as
    // a subtraction because 2147483648 does not fit an int literal.
    for (int number : {-1, 100, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(number);
        const ma_file_helper ma("goto_list", number);
        EXPECT_FALSE(ma.is_filename_legal());
        EXPECT_STREQ(ma.filename(), "");
        EXPECT_STREQ(ma.behavior_name(), "goto_list");
        std::ostringstream o;
        // The writers return true on failure: with no legal name the header is refused and nothing
        // reaches the stream.
        EXPECT_TRUE(ma.write_header(o));
        EXPECT_EQ(o.str(), "");
    }
}

TEST(MaFileHelper, HeaderAndTrailer)
{
    const ma_file_helper ma("goto_list", 0);
    std::ostringstream o;
    EXPECT_FALSE(ma.write_header(o));
    EXPECT_EQ(o.str(), "behavior_name=goto_list\n");
    // The trailer adds no text, so the stream still holds the header line alone.
    ma.write_trailer(o);
    EXPECT_EQ(o.str(), "behavior_name=goto_list\n");
}

TEST(MaFileHelper, CopiesKeepTheirOwnNames)
{
    ma_file_helper copy("goto_list", 1);
    {
        // The original dies at the end of this block, before the copy is read; a copy that merely
        // pointed into it would be left dangling.
        const ma_file_helper original("goto_list", 2);
        copy = original;
    }
    EXPECT_STREQ(copy.filename(), "goto_l02.ma");
    EXPECT_STREQ(copy.behavior_name(), "goto_list");
}

TEST(Section, StartEndAndKeyLines)
{
    std::ostringstream o;
    section().write_start_section("waypoints", o);
    section().write_end_section("waypoints", o);
    barg_section().write_start_barg_section(o);
    barg_section().write_end_barg_section(o);
    key_value().write_key_value("behavior_name", "goto_list", o);
    EXPECT_EQ(o.str(), "<start:waypoints>\n<end:waypoints>\n<start:b_arg>\n<end:b_arg>\n"
                       "behavior_name=goto_list\n");
}

TEST(Section, CommentFlags)
{
    // clang-format off
    const struct { bool leading, trailing, newline; const char* text; } cases[] = {
        {false, false, false, "#note"},  {true, false, false, " #note"},
        {false, true, false, "# note"},  {false, false, true, "#note\n"},
        {false, true, true, "# note\n"}, {true, true, true, " # note\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream o;
        // The three flags act separately: a blank before the '#', a blank after it, and a line end
        // after the text.
        section().write_comment("note", o, c.leading, c.trailing, c.newline);
        EXPECT_EQ(o.str(), c.text);
    }
    EXPECT_EQ(section().comment_char(), '#');
}

TEST(BargSection, ArgumentLines)
{
    // A null comment and an empty one both leave out the " # " part. Other comment text is copied
    // as it stands, including the trailing blank of "a b ".
    const struct {
        const char* name;
        const char* units;
        double value;
        const char* comment;
        const char* line;
    } cases[] = {
        {"num_legs_to_run", "nodim", -1, "loop", "b_arg: num_legs_to_run(nodim) -1 # loop\n"},
        {"num_legs_to_run", "nodim", -2, "traverse",
         "b_arg: num_legs_to_run(nodim) -2 # traverse\n"},
        {"start_when", "enum", 0, "BAW_IMMEDIATELY",
         "b_arg: start_when(enum) 0 # BAW_IMMEDIATELY\n"},
        {"list_stop_when", "enum", 7, "BAW_WHEN_WPT_DIST",
         "b_arg: list_stop_when(enum) 7 # BAW_WHEN_WPT_DIST\n"},
        {"num_waypoints", "nodim", 25, nullptr, "b_arg: num_waypoints(nodim) 25\n"},
        {"num_waypoints", "nodim", 3, "", "b_arg: num_waypoints(nodim) 3\n"},
        {"x", "m", 0.125, "a b ", "b_arg: x(m) 0.125 # a b \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream o;
        barg_section().write_barg(c.name, c.units, c.value, o, c.comment);
        EXPECT_EQ(o.str(), c.line);
    }
}

TEST(BargSection, ValueTakesTheStreamsFormat)
{
    std::ostringstream o;
    // The number format belongs to the caller's stream: with fixed and four decimals, -1 comes out
    // as -1.0000, where a default stream gives -1.
    o << std::fixed << std::setprecision(4);
    barg_section().write_barg("num_legs_to_run", "nodim", -1, o, "loop");
    EXPECT_EQ(o.str(), "b_arg: num_legs_to_run(nodim) -1.0000 # loop\n");
}

// Counts the flushes the writers ask for.
class flush_counter : public std::stringbuf {
public:
    int flushes = 0;

protected:
    // Flushing an ostream ends in its buffer's sync(), so each flush adds one here, even when no
    // new text is waiting.
    int sync() override
    {
        ++flushes;
        return std::stringbuf::sync();
    }
};

TEST(Writers, FlushEveryLineTheyEnd)
{
    flush_counter target;
    std::ostream o(&target);
    const ma_file_helper ma("goto_list", 0);
    ma.write_header(o);
    ma.write_start_barg_section(o);
    ma.write_barg("num_waypoints", "nodim", 1, o, "c");
    ma.write_end_barg_section(o);
    ma.write_start_section("waypoints", o);
    ma.write_end_section("waypoints", o);
    ma.write_comment("c", o, false, true, true);
    // One flush for each of the seven calls above, all of which end a line.
    EXPECT_EQ(target.flushes, 7);
    ma.write_comment("c", o, false, true, false);
    ma.write_trailer(o);
    // A comment without a line end and the empty trailer must not flush, so the count stays at
    // seven.
    EXPECT_EQ(target.flushes, 7);
}

}  // namespace
