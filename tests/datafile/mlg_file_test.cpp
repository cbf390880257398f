/*
 * Checks how mlg_file recognises a file by the two name keys at its start and what it reports when
 * the file cannot be read. The fixture keeps one temporary path, which write_file fills anew for
 * each case, and a fresh mlg_file then opens it. An object answers for the first file it opened,
 * so a second open on it must fail.
 */
#include "mlg_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

using quendle_binary_data::mlg_file;

namespace {

// Every test gets a file of its own: tests run in parallel.
class MlgFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "mlg_file_test_XXXXXX";
        // mkstemp creates the file and puts its real name into pattern. Only the name is needed,
        // so the descriptor is closed at once.
        const int fd = mkstemp(&pattern[0]);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // Replaces the whole content, so nothing of an earlier case remains. The stream is closed on
    // return, which means the text is in the file before the caller opens it.
    std::string write_file(const std::string& content)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << content;
        return path_;
    }

private:
    std::string path_;
};

struct NameKeyCase {
    const char* label;
    const char* content;
    bool is_mlg;
    const char* short_name;
    const char* full_name;
};

// Only the first four words count, read as two pairs of key and value. In "required keys too late"
// the pairs are other: 1 and the8x3_filename: a, so the full name stays empty and the file is not
// recognised. Both keys must be found, in either order and on any lines. A repeated key keeps its
// first value, and a name that was found is reported even when the other is missing.
const NameKeyCase name_key_cases[] = {
    {"two lines", "the8x3_filename: 01230000\nfull_filename: unit_123-2024-001-0-0\n", true,
     "01230000", "unit_123-2024-001-0-0"},
    {"other order", "full_filename: unit_123-2024-001-0-0\nthe8x3_filename: 01230000\n", true,
     "01230000", "unit_123-2024-001-0-0"},
    {"one line", "the8x3_filename: 01230000 full_filename: unit_123-2024-001-0-0", true, "01230000",
     "unit_123-2024-001-0-0"},
    {"word per line", "the8x3_filename:\n01230000\nfull_filename:\nx\nmore words", true, "01230000",
     "x"},
    {"same key twice", "the8x3_filename: first the8x3_filename: second", false, "first", ""},
    {"required keys too late", "other: 1 the8x3_filename: a full_filename: b", false, "a", ""},
    {"capitalised key", "The8x3_filename: a full_filename: b", false, "", "b"},
    {"key without colon", "the8x3_filename a full_filename: b", false, "", "b"},
    {"empty file", "", false, "", ""},
    {"three words", "the8x3_filename: a full_filename:", false, "a", ""},
    {"one word", "the8x3_filename:", false, "", ""},
};

TEST_F(MlgFileTest, ReadsTheTwoNameKeys)
{
    for (const NameKeyCase& c : name_key_cases) {
        SCOPED_TRACE(c.label);
        mlg_file file;
        ASSERT_TRUE(file.open(write_file(c.content).c_str()));
        EXPECT_EQ(file.is_mlg_file(), c.is_mlg);
        EXPECT_EQ(file.the8x3_filename(), c.short_name);
        EXPECT_EQ(file.full_filename(), c.full_name);
    }
}

TEST_F(MlgFileTest, MissingFileIsNotOpened)
{
    mlg_file file;
    EXPECT_FALSE(file.open("/nonexistent/dir/file.mlg"));
    EXPECT_FALSE(file.is_mlg_file());
    EXPECT_EQ(file.the8x3_filename(), "");
    EXPECT_EQ(file.full_filename(), "");
}

// Only a file that is not there (ENOENT, ENOTDIR) is no failed read: one that
// cannot be opened for another reason (here ELOOP) can still be a name-key
// file.
TEST_F(MlgFileTest, AFileThatCannotBeOpenedForAnotherReasonIsAFailedRead)
{
    const std::string name_keys = write_file("the8x3_filename: a full_filename: b");
    const std::string loop = name_keys + ".loop";
    // A link that points to itself exists but cannot be resolved, so opening it fails with ELOOP.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    // The first path does not exist; the second treats a regular file as a directory, which gives
    // ENOTDIR.
    const struct {
        std::string path;
        bool read_failed;
    } cases[] = {{name_keys + ".missing", false}, {name_keys + "/below", false}, {loop, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        mlg_file file;
        EXPECT_FALSE(file.open(c.path.c_str()));
        EXPECT_EQ(file.read_failed(), c.read_failed);
        EXPECT_FALSE(file.is_mlg_file());
    }
    // TearDown removes only the fixture's own file, so the link is removed here.
    std::remove(loop.c_str());
}

TEST_F(MlgFileTest, SecondOpenFailsAndKeepsTheFirstAnswers)
{
    mlg_file file;
    ASSERT_TRUE(file.open(write_file("the8x3_filename: a full_filename: b").c_str()));
    // The same path now holds c and d, so the a and b expected below can only come from the first
    // open.
    EXPECT_FALSE(file.open(write_file("the8x3_filename: c full_filename: d").c_str()));
    EXPECT_TRUE(file.is_mlg_file());
    EXPECT_EQ(file.the8x3_filename(), "a");
    EXPECT_EQ(file.full_filename(), "b");
}

}  // namespace

TEST_F(MlgFileTest, WordsBeyondTheBoundAreNoNameKeys)
{
    // A value of 65536 characters is still accepted, and one of 65537 is not. The file opens in
    // both cases; the overlong word only keeps it from being recognised.
    const std::string longest(65536, 'u');
    const std::string head = "the8x3_filename: 01230000\nfull_filename: ";
    for (const std::string& name : {longest, longest + "u"}) {
        mlg_file file;
        ASSERT_TRUE(file.open(write_file(head + name + "\n").c_str()));
        EXPECT_EQ(file.is_mlg_file(), name == longest);
    }
}
