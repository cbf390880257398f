/*
 * Feeds generated data files to the header reader and checks when it takes the sensor lines from a
 * cache file, when it writes one, and which errors it reports. A builder supplies the bytes, the
 * header parses them from a stream, and the test then looks at the parsed lists and at what lies
 * in a temporary cache directory. The cache path and the switch for adding to the cache are set
 * through free functions and outlive any one header, so a test sets them before it parses and the
 * fixture puts them back afterwards. Two stream buffers with limited seeking provoke the failures
 * of saving and restoring the position.
 */
#include "qbd_error.h"
#include "qbd_file_builder.h"
#include "qbd_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qbd = quendle_binary_data;
using qbd_test::header_error;
using qbd_test::qbd_file_builder;
using qbd_test::read_file;
using qbd_test::sample_sensors;
using qbd_test::sensor_names;
using qbd_test::write_file;

namespace {

bool exists(const std::string& path)
{
    struct stat status;
    // lstat looks at the entry itself and does not follow a symbolic link, so a link left at the
    // cache path counts as existing whatever it points to.
    return lstat(path.c_str(), &status) == 0;
}

// A stream over a text that cannot tell or change its position.
class unseekable_buf : public std::streambuf {
public:
    explicit unseekable_buf(std::string text) : _text(std::move(text))
    {
        // The whole text is one get area and underflow is not overridden, so reading past it gives
        // end of file. The inherited seekoff and seekpos report -1, which makes tellg and seekg
        // fail. The pointers lead into _text, so that string must not change while the buffer is
        // in use.
        setg(&_text[0], &_text[0], &_text[0] + _text.size());
    }

private:
    std::string _text;
};

// Tells its position but cannot go back to one.
class no_return_buf : public unseekable_buf {
public:
    using unseekable_buf::unseekable_buf;

protected:
    // Answers only the query tellg makes, offset 0 from the current position. seekpos stays the
    // inherited one that fails, so a position can be obtained but seekg back to it cannot succeed.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        if (off != 0 || dir != std::ios_base::cur)
            return pos_type(off_type(-1));
        // The get area is never replaced, so the distance from its start is the position in the
        // text.
        return pos_type(gptr() - eback());
    }
};

// Every test gets an empty cache directory; the settings are restored after.
class QbdSensorCache : public ::testing::Test {
protected:
    void SetUp() override { qbd::set_cache_path(dir.path); }
    void TearDown() override
    {
        qbd::set_cache_path("./cache");
        qbd::stop_adding_to_cache();
    }

    // The default digits are those that the sample builder's checksum leads to, so tests that
    // leave the checksum alone can omit them.
    std::string cache_file(const std::string& digits = "0000abcd") const
    {
        return dir.path + "/" + digits + ".cac";
    }

    // Reads a factored file against the cache written when reading written.
    void expect_cache_gives_the_lists_of(const qbd::qbd_header& written) const
    {
        // With adding switched off this read cannot write the cache file itself, so the lists
        // compared below come from what the earlier read left there.
        qbd::stop_adding_to_cache();
        qbd_file_builder factored = sample_sensors("m_");
        factored.factor();
        std::istringstream in(factored.file({}));
        const qbd::qbd_header read(in, "factored", false);
        EXPECT_EQ(read.full_sensor_list, written.full_sensor_list);
        EXPECT_EQ(sensor_names(read.infile_sensor_list), sensor_names(written.infile_sensor_list));
        for (std::size_t i = 0; i < read.full_sensor_list.size(); ++i)
            EXPECT_EQ(read.full_sensor_list[i].is_in_input_file,
                      written.full_sensor_list[i].is_in_input_file);
        EXPECT_EQ(in.get(), 'X');  // the check cycle came right after the key lines
    }

    qbd_test::temp_dir dir;
};

// Lines come from the cache only for a factored file of encoding 4 or 5, and are copied to it only
// for an unfactored one with adding on. The encoding 3 rows and the row of 13 tags show the cache
// neither read nor written, even with adding on.
TEST_F(QbdSensorCache, DecisionTable)
{
    // The prefixes tell the sources apart: a first sensor named cached_depth was read from the
    // cache file, file_depth from the data file.
    const std::string cached_lines = sample_sensors("cached_").sensor_lines();
    const struct {
        const char* encoding_ver;
        int tags;  // 13 leaves out sensor_list_factored:
        bool factored;
        bool adding;
        bool lines_from_cache;
        bool cache_written;
    } cases[] = {
        {"4", 14, true, false, true, false},  {"5", 16, true, true, true, false},
        {"4", 14, false, true, false, true},  {"9", 14, false, false, false, false},
        {"3", 14, true, true, false, false},  {"3", 14, false, true, false, false},
        {"5", 13, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("encoding ") + c.encoding_ver + ", tags " +
                     std::to_string(c.tags) + (c.factored ? ", factored" : "") +
                     (c.adding ? ", adding" : ""));
        // Rewritten for each case, because a case that writes the cache replaces this content.
        write_file(cache_file(), cached_lines);
        c.adding ? qbd::start_adding_to_cache() : qbd::stop_adding_to_cache();

        qbd_file_builder file = sample_sensors("file_");
        file.set("encoding_ver:", c.encoding_ver);
        if (c.tags == 13)
            file.keys.pop_back();
        // Pads the header up to the wanted number of tags; the current count in each name keeps
        // the extra keys distinct.
        while (static_cast<int>(file.keys.size()) < c.tags)
            file.keys.push_back({"extra_" + std::to_string(file.keys.size()) + ":", "x"});
        // When the cache is to be ignored, only the key is set and the sensor lines stay in the
        // file, since the reader has to find them there.
        if (c.factored && c.lines_from_cache)
            file.factor();
        else if (c.factored)
            file.set("sensor_list_factored:", "1");

        std::istringstream in(file.file({}));
        qbd::qbd_header hdr(in, "f", false);
        EXPECT_EQ(hdr.full_sensor_list[0].name, c.lines_from_cache ? "cached_depth" : "file_depth");
        EXPECT_EQ(read_file(cache_file()), c.cache_written ? file.sensor_lines() : cached_lines);
    }
}

TEST_F(QbdSensorCache, WrittenCacheReadsBackAsTheSameLists)
{
    qbd::start_adding_to_cache();
    const qbd_file_builder plain = sample_sensors("m_");
    std::istringstream plain_in(plain.file({}));
    const qbd::qbd_header written(plain_in, "plain", false);
    EXPECT_EQ(read_file(cache_file()), plain.sensor_lines());

    expect_cache_gives_the_lists_of(written);
}

// Data files whose lines are laid out otherwise still give a cache that holds
// exactly the lines that were parsed.
TEST_F(QbdSensorCache, CopyFollowsWhatWasParsed)
{
    const qbd_file_builder plain = sample_sensors("m_");
    const std::string standard = plain.sensor_lines();
    auto replace_all = [](std::string text, const std::string& from, const std::string& to) {
        // The search resumes after the inserted text. Otherwise replacing "\n" by "\r\n" would
        // find the same line feed again and never end.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // White space at the end of a line and blank lines are dropped from the copy, while blanks and
    // line breaks between the words of one sensor's entry are kept. So the first three layouts
    // give the standard text, and the last two keep their changed spacing.
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> relayout;
        std::string cached;
    } cases[] = {
        {"carriage returns", [&](const std::string& t) { return replace_all(t, "\n", "\r\n"); },
         standard},
        {"trailing blanks", [&](const std::string& t) { return replace_all(t, "\n", "  \t\n"); },
         standard},
        {"blank lines", [&](const std::string& t) { return replace_all(t, "\n", "\n\n \n"); },
         standard},
        {"extra blanks inside", [&](const std::string& t) { return replace_all(t, " ", "  "); },
         replace_all(standard, " ", "  ")},
        {"a line split in two",
         [&](const std::string& t) { return replace_all(t, " m_roll", "\nm_roll"); },
         replace_all(standard, " m_roll", "\nm_roll")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in every round, because expect_cache_gives_the_lists_of switches adding off.
        qbd::start_adding_to_cache();
        // Only the text lines are laid out anew; the check cycle is compared byte by byte and must
        // stay as it is.
        std::istringstream in(c.relayout(plain.key_lines()) + c.relayout(standard) +
                              plain.known_cycle());
        const qbd::qbd_header written(in, "f", false);
        EXPECT_EQ(read_file(cache_file()), c.cached);
        expect_cache_gives_the_lists_of(written);
    }
}

// A header without sensors copies no line, yet the cache file is still created, with length zero.
TEST_F(QbdSensorCache, NoSensorsWritesAnEmptyCacheFile)
{
    qbd::start_adding_to_cache();
    EXPECT_EQ(header_error(qbd_file_builder().file({})), "(no error)");
    ASSERT_TRUE(exists(cache_file()));
    EXPECT_EQ(read_file(cache_file()), "");
}

TEST_F(QbdSensorCache, CacheFileNames)
{
    // Encoding 4 gives the checksum in decimal, so 255 becomes 000000ff; encoding 5 gives it in
    // hexadecimal, and capitals become small letters. A slash is put before the name unless the
    // path already ends in "/", ":" or "\", in which case the name is appended directly: "/pre:"
    // gives "/pre:0000abcd.cac".
    const struct {
        const char* encoding_ver;
        const char* crc;
        const char* path_suffix;  // appended to the test directory
        const char* file_name;    // relative to the test directory
    } cases[] = {
        {"4", "255", "", "/000000ff.cac"},
        {"5", "000000FF", "", "/000000ff.cac"},
        {"5", "DEADBEEF", "/", "/deadbeef.cac"},
        {"5", "0000abcd", "/pre:", "/pre:0000abcd.cac"},
        {"5", "0000abcd", "/pre\\", "/pre\\0000abcd.cac"},
    };
    qbd::start_adding_to_cache();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.crc) + " in " + c.path_suffix);
        qbd::set_cache_path(dir.path + c.path_suffix);
        qbd_file_builder file = sample_sensors("m_");
        file.set("encoding_ver:", c.encoding_ver).set("sensor_list_crc:", c.crc);
        EXPECT_EQ(header_error(file.file({})), "(no error)");
        EXPECT_TRUE(exists(dir.path + c.file_name));
    }
}

TEST_F(QbdSensorCache, EmptyCachePathMeansDotCache)
{
    const std::string here = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    ASSERT_EQ(mkdir("cache", 0755), 0);
    qbd::set_cache_path("");
    qbd::start_adding_to_cache();
    const std::string error = header_error(sample_sensors("m_").file({}));
    // The path is relative, so this must be looked up before changing back. The results are
    // checked only after the old directory is restored.
    const bool written = exists("./cache/0000abcd.cac");
    ASSERT_EQ(chdir(here.c_str()), 0);
    EXPECT_EQ(error, "(no error)");
    EXPECT_TRUE(written);
}

TEST_F(QbdSensorCache, MissingCacheFiles)
{
    qbd_file_builder factored = sample_sensors("m_");
    factored.factor();
    EXPECT_EQ(header_error(factored.file({})), "Can't open cache file " + cache_file());

    qbd::set_cache_path(dir.path + "/missing");
    qbd::start_adding_to_cache();
    EXPECT_EQ(header_error(sample_sensors("m_").file({})),
              "Can't create cache file " + dir.path + "/missing/0000abcd.cac");
    // The reader does not create a missing cache directory.
    EXPECT_FALSE(exists(dir.path + "/missing"));
}

TEST_F(QbdSensorCache, TooFewLinesInTheCacheFile)
{
    qbd_file_builder cached = sample_sensors("m_");
    cached.sensors.pop_back();
    write_file(cache_file(), cached.sensor_lines());
    qbd_file_builder factored = sample_sensors("m_");
    factored.factor();
    // The cache file ends where another line is expected, so the word read in place of "s:" is
    // empty.
    EXPECT_EQ(header_error(factored.file({})), "Wrong ascii field, exp=s:, got=");

    // Lines after the last expected one are ignored.
    write_file(cache_file(), sample_sensors("m_").sensor_lines() + "s: 1 3 3 4 more x\n");
    EXPECT_EQ(header_error(factored.file({})), "(no error)");
}

// A failure while the cache is being written removes the half-written file.
TEST_F(QbdSensorCache, FailedWritesLeaveNoCacheFile)
{
    qbd::start_adding_to_cache();
    // In the first case a good line precedes the bad one, so copying is under way when the error
    // comes. The two cases with a total of 4 promise one line more than the three sensors present.
    // They differ in the final line feed: without it, reading the last word reaches the end of
    // input and sets eofbit, after which tellg returns -1, hence the message about the position.
    const struct {
        const char* what;
        std::function<std::string(qbd_file_builder&)> bytes;
        const char* error;
    } cases[] = {
        {"bad second line",
         [](qbd_file_builder& f) {
             f.sensors[1].number = "7";
             return f.file({});
         },
         "Sensor info line mismatch, exp=1, got=7"},
        {"last line cut short",
         [](qbd_file_builder& f) {
             std::string bytes = f.header();
             return bytes.substr(0, bytes.size() - 5);
         },
         "Failed to read sensor line from data file"},
        {"file ends where the last line should start",
         [](qbd_file_builder& f) {
             f.set("total_num_sensors:", "4");
             return f.header();
         },
         "Failed to read sensor line from data file"},
        {"file ends right after the last word of a line",
         [](qbd_file_builder& f) {
             f.set("total_num_sensors:", "4");
             std::string bytes = f.header();
             bytes.pop_back();
             return bytes;
         },
         "Can't obtain stream position in data file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qbd_file_builder file = sample_sensors("m_");
        EXPECT_EQ(header_error(c.bytes(file)), c.error);
        EXPECT_FALSE(exists(cache_file()));
    }
}

TEST_F(QbdSensorCache, StreamsThatCannotSeek)
{
    qbd::start_adding_to_cache();
    const std::string bytes = sample_sensors("m_").file({});
    const struct {
        const char* what;
        // A function rather than a ready buffer, so that each case builds its own, unread one.
        std::function<std::unique_ptr<std::streambuf>()> buf;
        const char* error;
    } cases[] = {
        {"no position", [&] { return std::make_unique<unseekable_buf>(bytes); },
         "Can't obtain stream position in data file"},
        {"no way back", [&] { return std::make_unique<no_return_buf>(bytes); },
         "Can't restore stream position in data file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<std::streambuf> buf = c.buf();
        std::istream in(buf.get());
        try {
            qbd::qbd_header hdr(in, "f", false);
            ADD_FAILURE() << "no error";
        } catch (const qbd::qbd_error& e) {
            EXPECT_EQ(e.get_err_msg(), c.error);
        }
        EXPECT_FALSE(exists(cache_file()));
    }

    // Without cache writing nothing needs to seek.
    qbd::stop_adding_to_cache();
    // The same kind of buffer that failed above is now read without error, as positions are needed
    // only for copying lines.
    unseekable_buf buf(bytes);
    std::istream in(&buf);
    EXPECT_NO_THROW(qbd::qbd_header(in, "f", false));
}

TEST_F(QbdSensorCache, FailedWriteToTheCacheFile)
{
    // Opening /dev/full succeeds but writing to it fails for lack of space, which reaches the
    // write error without filling a disk. The final check then asks that the link itself is gone.
    ASSERT_EQ(symlink("/dev/full", cache_file().c_str()), 0);
    qbd::start_adding_to_cache();
    EXPECT_EQ(header_error(sample_sensors("m_").file({})),
              "Failed to write sensor line to cache file");
    EXPECT_FALSE(exists(cache_file()));
}

// The sensor lines are complete before the check cycle is read, so an error there does not remove
// the finished cache file. The "b" stands where the sample byte "a" is expected.
TEST_F(QbdSensorCache, CopiedCacheStaysWhenTheCheckCycleFails)
{
    qbd::start_adding_to_cache();
    const qbd_file_builder file = sample_sensors("m_");
    EXPECT_EQ(header_error(file.header() + "sb"), "Sample Byte does not match, exp=a, got=b");
    EXPECT_EQ(read_file(cache_file()), file.sensor_lines());
}

}  // namespace
