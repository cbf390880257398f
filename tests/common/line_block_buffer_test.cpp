#include "line_block_buffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A new file that is gone once its descriptor is closed.
int temporary_file()
{
    std::string name = testing::TempDir() + "line_block_buffer_XXXXXX";
    const int fd = mkstemp(&name[0]);
    unlink(name.c_str());
    return fd;
}

std::string file_content(int fd)
{
    struct stat status;
    fstat(fd, &status);
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if (!text.empty() && pread(fd, &text[0], text.size(), 0) != status.st_size)
        ADD_FAILURE() << "cannot read the file back";
    return text;
}

// Lines of many lengths, some longer than PIPE_BUF and one longer than the
// buffer itself.
std::vector<std::string> assorted_lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) {
        std::size_t length = 1 + static_cast<std::size_t>(i * 37 % 1500);
        if (i % 97 == 50)
            length = 3 * PIPE_BUF;
        if (i == 300)
            length = 3 * line_block_buffer::initial_size;
        lines.push_back(std::string(length - 1, static_cast<char>('a' + i % 26)) + '\n');
    }
    return lines;
}

std::string joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& piece : pieces)
        all += piece;
    return all;
}

// Writes each line in pieces of at most 1000 characters, as the row writer
// hands a long row over, and calls check after every piece.
template <typename Check>
void write_in_pieces(std::ostream& out, const std::vector<std::string>& lines, Check check)
{
    for (const std::string& line : lines) {
        for (std::size_t at = 0; at < line.size(); at += 1000) {
            out.write(line.data() + at,
                      static_cast<std::streamsize>(std::min<std::size_t>(1000, line.size() - at)));
            check();
        }
    }
}

TEST(LineBlockBuffer, FileHoldsWholeLinesOnlyAndIsWrittenInBlocks)
{
    const int fd = temporary_file();
    line_block_buffer buffer(fd);
    std::ostream out(&buffer);
    const std::vector<std::string> lines = assorted_lines();
    std::size_t written = 0;
    int writes = 0;
    write_in_pieces(out, lines, [&] {
        const std::string text = file_content(fd);
        ASSERT_TRUE(text.empty() || text.back() == '\n') << "a write ended inside a line";
        if (text.size() != written)
            ++writes;
        written = text.size();
    });
    const std::string all = joined(lines);
    // Each write but the last took a buffer nearly full, and the rest is
    // still held.
    EXPECT_LT(writes, static_cast<int>(all.size() / (line_block_buffer::initial_size / 2)));
    EXPECT_LT(written, all.size());
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(file_content(fd), all);
    close(fd);
}

TEST(LineBlockBuffer, NothingIsWrittenUntilTheBufferIsFullOrFlushed)
{
    const int fd = temporary_file();
    line_block_buffer buffer(fd);
    std::ostream out(&buffer);
    const std::string row(99, 'r');
    for (std::size_t put = 0; put + 100 <= line_block_buffer::initial_size; put += 100)
        out << row << '\n';
    EXPECT_EQ(file_content(fd), "");
    // A flush writes everything held, a line not yet ended too.
    out << "partial";
    EXPECT_TRUE(out.flush());
    const std::string text = file_content(fd);
    EXPECT_EQ(text.size(), line_block_buffer::initial_size / 100 * 100 + 7);
    EXPECT_EQ(text.substr(text.size() - 8), "\npartial");
    out << " row\n";
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(file_content(fd).substr(text.size()), " row\n");
    close(fd);
}

// The writes made to a sequenced-packet socket, which keeps each one apart.
class recorded_writes {
public:
    recorded_writes()
    {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, _ends) != 0)
            ADD_FAILURE() << "no socket pair";
        _reader = std::thread([this] {
            std::vector<char> record(1 << 20);
            ssize_t size;
            while ((size = recv(_ends[1], record.data(), record.size(), 0)) > 0)
                _records.emplace_back(record.data(), static_cast<std::size_t>(size));
        });
    }
    ~recorded_writes() { close(_ends[1]); }
    int descriptor() const { return _ends[0]; }
    // The writes, once the writing end is closed; to be called once.
    const std::vector<std::string>& records()
    {
        close(_ends[0]);
        _reader.join();
        return _records;
    }

private:
    int _ends[2];
    std::thread _reader;
    std::vector<std::string> _records;
};

TEST(LineBlockBuffer, PipeTakesWholeLinesInBlocksOfAtMostPipeBuf)
{
    recorded_writes writes;
    std::vector<std::string> lines = assorted_lines();
    // One line more than the buffer held would be more than a socket takes
    // in one write.
    lines[300].resize(2 * PIPE_BUF);
    lines[300].back() = '\n';
    {
        line_block_buffer buffer(writes.descriptor());
        std::ostream out(&buffer);
        write_in_pieces(out, lines, [] {});
        EXPECT_TRUE(out.flush());
    }
    const std::vector<std::string>& records = writes.records();
    EXPECT_EQ(joined(records), joined(lines));
    std::size_t next_line = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& record = records[i];
        ASSERT_EQ(record.back(), '\n') << "write " << i << " ends inside a line";
        std::size_t lines_in_record = 0;
        for (std::size_t taken = 0; taken < record.size(); ++lines_in_record)
            taken += lines[next_line + lines_in_record].size();
        if (record.size() > PIPE_BUF) {
            EXPECT_EQ(lines_in_record, 1u) << "write " << i << " holds a long line and more";
        }
        next_line += lines_in_record;
    }
    // Gathered as tightly as PIPE_BUF allows, but for the block ended
    // where each full buffer was written out.
    std::size_t tight_blocks = 0;
    for (std::size_t i = 0, size = PIPE_BUF + 1; i < lines.size(); ++i) {
        size += lines[i].size();
        if (size > PIPE_BUF) {
            ++tight_blocks;
            size = lines[i].size();
        }
    }
    const std::size_t full_buffers =
        joined(lines).size() / (line_block_buffer::initial_size - 2 * PIPE_BUF) + 1;
    EXPECT_LE(records.size(), tight_blocks + full_buffers);
}

// A write that fails leaves the stream bad, throws nothing, and fails again
// on every later write and flush; what it held is not written later either.
TEST(LineBlockBuffer, FailedWriteMakesTheStreamBad)
{
    struct target {
        const char* what;
        const char* path;
        int flags;
    };
    const target targets[] = {
        {"a full device", "/dev/full", O_WRONLY},
        {"a file open only for reading", "/proc/self/exe", O_RDONLY},
    };
    const std::string long_text(2 * line_block_buffer::initial_size, '\n');
    for (const target& t : targets) {
        SCOPED_TRACE(t.what);
        for (bool by_flush : {true, false}) {
            const int fd = open(t.path, t.flags);
            ASSERT_GE(fd, 0);
            line_block_buffer buffer(fd);
            std::ostream out(&buffer);
            EXPECT_NO_THROW({
                if (by_flush)
                    out << "row\n" << std::flush;
                else
                    out << long_text;
            });
            EXPECT_TRUE(out.bad());
            out.clear();
            EXPECT_FALSE(out.flush());
            out.clear();
            EXPECT_NO_THROW(out << "row\n");
            EXPECT_TRUE(out.bad());
            close(fd);
        }
    }
}

// Standard output and error going to one file: the lines on standard error
// follow the rows written before them.
TEST(StandardOutputInLineBlocks, RowsGoOutBeforeEveryLineOnStandardError)
{
    const int fd = temporary_file();
    std::fflush(nullptr);
    const int saved_out = dup(STDOUT_FILENO);
    const int saved_err = dup(STDERR_FILENO);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    std::streambuf* const previous = std::cout.rdbuf();
    std::string held;
    bool was_line_block_buffer = false;
    {
        const standard_output_in_line_blocks output;
        was_line_block_buffer = dynamic_cast<line_block_buffer*>(std::cout.rdbuf()) != nullptr;
        std::cout << "row 1\nrow 2\n";
        held = file_content(fd);
        std::cerr << "warning" << std::endl;
        std::cout << "row 3\n";
    }
    const bool restored = std::cout.rdbuf() == previous;
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    close(saved_out);
    close(saved_err);
    EXPECT_TRUE(was_line_block_buffer);
    EXPECT_EQ(held, "");
    EXPECT_EQ(file_content(fd), "row 1\nrow 2\nwarning\nrow 3\n");
    EXPECT_TRUE(restored);
    EXPECT_EQ(std::cerr.tie(), &std::cout);
    close(fd);
}

}  // namespace
