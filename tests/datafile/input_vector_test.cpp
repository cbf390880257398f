/*
 * Checks how InputVector gathers words from item files, writes them out and turns them into a mask
 * over a list of sensors. Most tests read small fixture files through push_back_file and compare
 * the whole list afterwards; a failed read must throw a qbd_error and leave the list as it was
 * before the call. error_of turns that exception into its message so that it can be compared. One
 * test runs its own executable again under strace to make a read fail part-way.
 */
#include "datafile_test_helpers.h"
#include "input_vector.h"
#include "qbd_sensor_info.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using quendle_binary_data::qbd_sensor_info;

namespace {

std::string fixture(const char* name)
{
    return std::string(TEST_FIXTURE_DIR) + "/datafile/" + name;
}

std::vector<std::string> words_of(const char* name)
{
    InputVector items;
    items.push_back_file(fixture(name));
    return items;
}

// Only the names are filled in, as the mask is expected to follow from them alone.
std::vector<qbd_sensor_info> sensors(const std::vector<std::string>& names)
{
    std::vector<qbd_sensor_info> list(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        list[i].name = names[i];
    return list;
}

}  // namespace

TEST(InputVector, ItemFilesAreWordsWhateverTheLines)
{
    const std::vector<std::string> both = {"m_present_time", "m_present_secs_into_mission"};
    EXPECT_EQ(words_of("items_one_line.txt"), both);
    EXPECT_EQ(words_of("items_two_lines.txt"), both);
    EXPECT_TRUE(words_of("items_empty.txt").empty());
    EXPECT_TRUE(words_of("items_blank.txt").empty());
    // Words are split at white space and nothing else: a leading # starts no comment, a comma
    // stays part of its word and capitals are kept.
    EXPECT_EQ(
        words_of("items_odd_words.txt"),
        (std::vector<std::string>{"#comment", "m_depth,", "M_PRESENT_TIME", "m_present_time,"}));
}

TEST(InputVector, WordsAreAppendedInOrder)
{
    InputVector items;
    items.push_back_file(fixture("items_ab.txt"));
    items.push_back_file(fixture("items_c.txt"));
    items.push_back("d");
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "d"}));

    flush_recording_stream out;
    items.write_items(out);
    EXPECT_EQ(out.text(), "a\nb\nc\nd\n");
    // For this text the flushes must come at lengths 2, 4, 6 and 8, one after each line feed.
    EXPECT_TRUE(out.flushed_at_every_line_end());
}

TEST(InputVector, UnreadableFileLeavesTheListAsItWas)
{
    // The second name is a directory, which must be refused with the same message as a missing
    // file.
    const std::string unreadable[] = {fixture("no_such_file.txt"), TEST_FIXTURE_DIR};
    for (const std::string& name : unreadable) {
        SCOPED_TRACE(name);
        InputVector items;
        items.push_back("kept");
        EXPECT_EQ(error_of([&] { items.push_back_file(name); }), "Could not open item file");
        EXPECT_EQ(items, std::vector<std::string>{"kept"});
    }
}

namespace {

// Set in the environment of the test's own run under strace.
const char* const read_fails_variable = "INPUT_VECTOR_READ_FAILS";

std::string own_executable()
{
    char path[PATH_MAX];
    // readlink does not end the path with a null character, so the string is built from the
    // returned length. A failure gives an empty string.
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    return len > 0 ? std::string(path, static_cast<std::size_t>(len)) : std::string();
}

// Tries an injection on the command true. The status is 0 only if strace is installed, accepts the
// inject option and is allowed to trace here; otherwise the test that needs it is skipped.
bool strace_injects_faults()
{
    return std::system("strace -o /dev/null -e inject=renameat2:error=EINVAL true "
                       ">/dev/null 2>&1") == 0;
}

}  // namespace

// A file that fails part-way, as on a failing disk or network file system:
// the first read delivers the file's words, the next one fails.  The test
// runs itself under strace, which fails that second read of the file.
TEST(InputVector, ReadErrorPartWayLeavesTheListAsItWas)
{
    const std::string items_file = fixture("items_ab.txt");
    // This branch is the inner run under strace. It makes the actual checks and returns before it
    // could start yet another run.
    if (std::getenv(read_fails_variable) != nullptr) {
        InputVector items;
        items.push_back("kept");
        EXPECT_EQ(error_of([&] { items.push_back_file(items_file); }),
                  "Error reading item file: " + items_file);
        EXPECT_EQ(items, std::vector<std::string>{"kept"});
        return;
    }
    if (!strace_injects_faults())
        GTEST_SKIP() << "strace cannot inject faults on this machine";
    // The name of the running test becomes the filter, so the inner run executes this test and no
    // other.
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    // LeakSanitizer cannot run under a tracer.
    const std::string command = std::string(read_fails_variable) +
                                "=1 ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -P '" +
                                items_file + "' -e inject=read:error=EIO:when=2 '" +
                                own_executable() + "' --gtest_filter=" + self->test_suite_name() +
                                "." + self->name();
    // strace passes on the exit status of the program it runs, so 0 means that the checks of the
    // inner run passed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(InputVector, FilterMaskFollowsTheSensorList)
{
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> names;
        std::vector<bool> mask;
    };
    // The mask has one entry for each sensor, in the order of the sensors and not of the words. In
    // the first case x and z are among the words and y is not, giving true, false, true; the word
    // q matches no sensor and is ignored. Names must match exactly, including case and
    // punctuation.
    const Case cases[] = {
        {{"z", "x", "q"}, {"x", "y", "z"}, {true, false, true}},
        {{"M_PRESENT_TIME", "m_present_time,"}, {"m_present_time"}, {false}},
        {{"#m", "x", "x"}, {"#m", "x", "x"}, {true, true, true}},
        {{}, {"x", "y"}, {false, false}},
        {{"x"}, {}, {}},
    };
    for (const Case& c : cases) {
        InputVector items;
        items.assign(c.words.begin(), c.words.end());
        EXPECT_EQ(items.filter_mask(sensors(c.names)), c.mask);
        EXPECT_EQ(items, c.words);
    }
}

TEST(InputVector, WordsBeyondTheBoundAreRefused)
{
    const std::string path = testing::TempDir() + "input_vector_long_word.txt";
    // 65536 characters is the longest word accepted. With one more the file is refused, and the
    // message quotes only the first 64 characters followed by three dots.
    const std::string longest(65536, 'x');
    for (const std::string& word : {longest, longest + "x"}) {
        std::ofstream(path) << "a " << word << " b\n";
        InputVector items;
        const std::string error = error_of([&] { items.push_back_file(path); });
        if (word == longest) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(items, (std::vector<std::string>{"a", longest, "b"}));
        } else {
            EXPECT_EQ(error, "Wrong value for a word of an item file, exp=at most 65536 "
                             "characters, got=" +
                                 std::string(64, 'x') + "...");
            // The word read before the refused one is taken back too.
            EXPECT_TRUE(items.empty());
        }
    }
    std::remove(path.c_str());
}
