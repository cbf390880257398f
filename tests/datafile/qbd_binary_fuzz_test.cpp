// Reading damaged binary data files: every prefix of a valid file and many
// files with random bytes changed. Each read must end with the documented
// result or a qbd_error, and never touch memory it does not own (the
// sanitizer build checks that).

#include "qbd_error.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"
#include "qbd_sensor_value_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

namespace qbd = quendle_binary_data;
using qbd_test::qbd_file_builder;

namespace {

struct read_result {
    bool header_read = false;
    bool failed = false;
    int rows = 0;
};

// Reads a file as the converting reader does: full header, the first cycle
// under the first-cycle rule, then cycles until one returns false.
read_result read_all(const std::string& bytes)
{
    read_result result;
    std::istringstream in(bytes);
    try {
        qbd::qbd_header hdr(in, "fuzz.qbd", false);
        result.header_read = true;
        qbd::qbd_sensor_value_collection row(hdr);
        for (bool first = true; row.read_bin(hdr, in, first); first = false)
            ++result.rows;
    } catch (const qbd::qbd_error&) {
        result.failed = true;
    }
    return result;
}

qbd_file_builder every_width()
{
    qbd_file_builder file;
    file.add_sensor("b", "u", 1)
        .add_sensor("unused", "u", 4, false)
        .add_sensor("i", "u", 2)
        .add_sensor("f", "u", 4)
        .add_sensor("d", "u", 8)
        .add_sensor("i2", "u", 2);
    return file;
}

const std::vector<std::vector<qbd_test::sample>> cycles = {
    {{2, -3}, {2, 300}, {2, 1.5}, {2, 2.25}, {2, 7}},
    {{0, 0}, {2, -1}, {1, 0}, {2, 1e300}, {3, 0}},
    {{1, 0}, {1, 0}, {2, 0.5}, {0, 0}, {2, 9}},
};

// Where each cycle ends in the file, counted from its start.
std::vector<std::size_t> cycle_ends(const qbd_file_builder& file)
{
    std::vector<std::size_t> ends;
    std::size_t at = file.header().size() + file.known_cycle().size();
    for (const auto& c : cycles)
        ends.push_back(at += file.cycle(c).size());
    return ends;
}

TEST(QbdBinaryFuzz, EveryPrefixOfAValidFile)
{
    const qbd_file_builder file = every_width();
    const std::string bytes = file.file(cycles);
    const std::size_t data_start = file.header().size() + file.known_cycle().size();
    const std::vector<std::size_t> ends = cycle_ends(file);
    const std::size_t first_state_end = data_start + 1 + 2;  // tag and two state bytes

    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const read_result r = read_all(bytes.substr(0, n));
        if (n < data_start) {
            EXPECT_TRUE(r.failed);
            EXPECT_FALSE(r.header_read);
            continue;
        }
        ASSERT_TRUE(r.header_read);
        const int complete =
            static_cast<int>(std::upper_bound(ends.begin(), ends.end(), n) - ends.begin());
        EXPECT_EQ(r.rows, complete);
        // Only a first cycle cut inside its state bytes breaks the first-cycle rule.
        EXPECT_EQ(r.failed, n > data_start && n < first_state_end);
    }
}

TEST(QbdBinaryFuzz, RandomByteChanges)
{
    const std::string bytes = every_width().file(cycles);
    std::mt19937 random(20240504);
    std::uniform_int_distribution<std::size_t> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> changes(1, 4);
    int failures = 0;
    for (int run = 0; run < 3000; ++run) {
        std::string damaged = bytes;
        for (int i = changes(random); i > 0; --i)
            damaged[position(random)] = static_cast<char>(byte(random));
        const read_result r = read_all(damaged);
        failures += r.failed;
        EXPECT_LE(r.rows, static_cast<int>(damaged.size()));  // a cycle takes a byte at least
    }
    EXPECT_GT(failures, 0);
}

// The same damage with cache writing on: the cache file left behind always
// holds lines that read back.
class QbdBinaryFuzzCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        qbd::set_cache_path(dir.path);
        qbd::start_adding_to_cache();
    }
    void TearDown() override
    {
        qbd::stop_adding_to_cache();
        qbd::set_cache_path("./cache");
    }

    qbd_test::temp_dir dir;
};

TEST_F(QbdBinaryFuzzCache, CacheWritingOnDamagedFiles)
{
    const std::string cache_file = dir.path + "/0000abcd.cac";
    const std::string bytes = every_width().file(cycles);
    const std::size_t sensor_lines_end = every_width().header().size();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> position(0, sensor_lines_end + 4);
    std::uniform_int_distribution<int> byte(0, 255);

    for (int run = 0; run < 1500; ++run) {
        std::remove(cache_file.c_str());
        std::string damaged = run < 300 ? bytes.substr(0, run % (sensor_lines_end + 20)) : bytes;
        if (run >= 300)
            damaged[position(random)] = static_cast<char>(byte(random));
        std::istringstream in(damaged);
        std::vector<qbd::qbd_sensor_info> full_list;
        try {
            qbd::qbd_header hdr(in, "fuzz.qbd", false);
            full_list = hdr.full_sensor_list;
        } catch (const qbd::qbd_error&) {
        }
        const std::string cached = qbd_test::read_file(cache_file);
        if (cached.empty())
            continue;
        std::istringstream cache_in(cached);
        std::vector<qbd::qbd_sensor_info> cached_list;
        qbd::qbd_sensor_info info;
        for (int i = 0; !(cache_in >> std::ws).eof(); ++i) {
            ASSERT_NO_THROW(info.read_sensor_info_line(cache_in, false, i)) << run;
            cached_list.push_back(info);
        }
        if (!full_list.empty()) {
            EXPECT_EQ(cached_list, full_list) << run;
        }
    }
}

}  // namespace
