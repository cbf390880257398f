#include "datafile_test_helpers.h"
#include "input_vector.h"
#include "qbd_sensor_info.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    EXPECT_EQ(words_of("items_odd_words.txt"),
              (std::vector<std::string>{"#comment", "m_depth,", "M_PRESENT_TIME",
                                        "m_present_time,"}));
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
    EXPECT_TRUE(out.flushed_at_every_line_end());
}

TEST(InputVector, UnreadableFileLeavesTheListAsItWas)
{
    const std::string unreadable[] = {fixture("no_such_file.txt"), TEST_FIXTURE_DIR};
    for (const std::string& name : unreadable) {
        SCOPED_TRACE(name);
        InputVector items;
        items.push_back("kept");
        EXPECT_EQ(error_of([&] { items.push_back_file(name); }), "Could not open item file");
        EXPECT_EQ(items, std::vector<std::string>{"kept"});
    }
}

TEST(InputVector, FilterMaskFollowsTheSensorList)
{
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> names;
        std::vector<bool> mask;
    };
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
                             "characters, got=" + std::string(64, 'x') + "...");
        }
    }
    std::remove(path.c_str());
}
