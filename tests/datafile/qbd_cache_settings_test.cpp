/*
 * Checks the cache path, the switch for adding to the cache and the creation of nested
 * directories. Path and switch are globals shared by the whole test process, so the tests change
 * them freely and the fixture's TearDown puts the defaults back, which StartsWithTheDefaults needs
 * when it runs after another test. Nested directories are made below a temp_dir that deletes
 * itself.
 */
#include "qbd_file_builder.h"
#include "qbd_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace qbd = quendle_binary_data;

namespace {

// Restores the process-wide cache settings and the environment variable.
class CacheSettings : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed assertion too, so a failing test does not pass its
    // settings on to the next.
    void TearDown() override
    {
        unsetenv("DIZIZU_RODIZI_ZER");
        qbd::set_cache_path("./cache");
        qbd::stop_adding_to_cache();
    }
};

bool is_directory(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

TEST_F(CacheSettings, StartsWithTheDefaults)
{
    EXPECT_EQ(qbd::get_cache_path(), "./cache");
    EXPECT_FALSE(qbd::get_adding_to_cache());
}

TEST_F(CacheSettings, AddingSwitchesOnAndOff)
{
    qbd::start_adding_to_cache();
    EXPECT_TRUE(qbd::get_adding_to_cache());
    EXPECT_TRUE(qbd::add_to_cache);
    qbd::stop_adding_to_cache();
    EXPECT_FALSE(qbd::get_adding_to_cache());
}

TEST_F(CacheSettings, SetCachePathKeepsTheTextUnchanged)
{
    qbd::set_cache_path("/some/where/");
    EXPECT_EQ(qbd::get_cache_path(), "/some/where/");
    EXPECT_EQ(qbd::cache_path, "/some/where/");
}

TEST_F(CacheSettings, InitCachePathFromTheEnvironment)
{
    // Unset and empty both give the default. Otherwise cache is appended, after a slash unless the
    // value already ends in a slash, backslash or colon: rel becomes rel/cache, but c: becomes
    // c:cache.
    const struct {
        const char* value;  // null: unset
        const char* path;
    } cases[] = {
        {nullptr, "./cache"},      {"", "./cache"},      {"/data", "/data/cache"},
        {"/data/", "/data/cache"}, {"/", "/cache"},      {"c:", "c:cache"},
        {"dir\\", "dir\\cache"},   {"rel", "rel/cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // A path that differs from the expected ones shows that init_cache_path sets it even in
        // the default cases.
        qbd::set_cache_path("elsewhere");
        if (c.value)
            setenv("DIZIZU_RODIZI_ZER", c.value, 1);
        else
            unsetenv("DIZIZU_RODIZI_ZER");
        qbd::init_cache_path();
        EXPECT_EQ(qbd::get_cache_path(), c.path);
    }
}

TEST_F(CacheSettings, CreateEntirePath)
{
    qbd_test::temp_dir dir;
    const std::string deep = dir.path + "/a/b/c";
    const mode_t old_mask = umask(0);  // so that the mode asked for shows unmasked
    EXPECT_TRUE(qbd::create_entire_path(deep));
    umask(old_mask);
    for (const std::string& level : {dir.path + "/a", dir.path + "/a/b", deep}) {
        SCOPED_TRACE(level);
        struct stat status;
        // Fatal on failure, because status would be unset below.
        ASSERT_EQ(stat(level.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0755u);
    }

    EXPECT_TRUE(qbd::create_entire_path(deep));          // already there
    EXPECT_TRUE(qbd::create_entire_path(deep + "/d/"));  // a trailing separator
    EXPECT_TRUE(is_directory(deep + "/d"));

    const std::string file = dir.path + "/plain";
    qbd_test::write_file(file, "x");
    // A plain file is accepted neither as the directory nor as a parent of one.
    EXPECT_FALSE(qbd::create_entire_path(file));
    EXPECT_FALSE(qbd::create_entire_path(file + "/below"));
    EXPECT_FALSE(is_directory(file + "/below"));

    EXPECT_FALSE(qbd::create_entire_path(""));
}

TEST_F(CacheSettings, CreateEntirePathWithoutSeparatorThatCannotBeMade)
{
    EXPECT_FALSE(qbd::create_entire_path(std::string(300, 'n')));  // name too long
}

}  // namespace
