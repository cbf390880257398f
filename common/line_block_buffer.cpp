#include "line_block_buffer.h"

#include "termination_signals.h"
#include "write_whole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

bool is_regular_file(int descriptor)
{
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

line_block_buffer::line_block_buffer(int descriptor)
    : _descriptor(descriptor),
      _to_regular_file(is_regular_file(descriptor)),
      _held(initial_size)
{
    setp(_held.data(), _held.data() + _held.size());
}

line_block_buffer::int_type line_block_buffer::overflow(int_type c)
{
    if (pbase() == nullptr || !write_whole_lines())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (pptr() == epptr()) {
        // No line end in the whole buffer: the line goes on, and is held
        // until it ends.
        const std::size_t used = _held.size();
        _held.resize(2 * used);
        setp(_held.data(), _held.data() + _held.size());
        pbump(static_cast<int>(used));
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int line_block_buffer::sync()
{
    if (pbase() == nullptr || !write_blocks(pbase(), pptr()))
        return -1;
    setp(pbase(), epptr());
    return 0;
}

// Writes the held lines that are whole and moves the rest of the text to the
// front.
bool line_block_buffer::write_whole_lines()
{
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    const void* const last_line_feed = ::memrchr(pbase(), '\n', used);
    if (last_line_feed == nullptr)
        return true;
    const char* const lines_end = static_cast<const char*>(last_line_feed) + 1;
    if (!write_blocks(pbase(), lines_end))
        return false;
    const std::size_t kept = static_cast<std::size_t>(pptr() - lines_end);
    std::memmove(pbase(), lines_end, kept);
    setp(pbase(), epptr());
    pbump(static_cast<int>(kept));
    return true;
}

bool line_block_buffer::write_blocks(const char* first, const char* last)
{
    if (first == last)
        return true;
    if (_to_regular_file) {
        const signals_held held;
        if (!write_whole(_descriptor, first, last)) {
            fail();
            return false;
        }
        return true;
    }
    while (first != last) {
        const char* const end = pipe_block_end(first, last);
        if (!write_whole(_descriptor, first, end)) {
            fail();
            return false;
        }
        first = end;
    }
    return true;
}

// The end of the next block to a pipe: the whole lines from first that fit in
// PIPE_BUF bytes, or the first line alone when it is longer.  A last line
// without its line feed counts as one that ends at last.
const char* line_block_buffer::pipe_block_end(const char* first, const char* last) const
{
    const std::size_t size = static_cast<std::size_t>(last - first);
    if (size <= PIPE_BUF)
        return last;
    const void* const line_feed = ::memrchr(first, '\n', PIPE_BUF);
    if (line_feed != nullptr)
        return static_cast<const char*>(line_feed) + 1;
    const void* const first_line_feed = std::memchr(first + PIPE_BUF, '\n', size - PIPE_BUF);
    return first_line_feed != nullptr ? static_cast<const char*>(first_line_feed) + 1 : last;
}

// Drops what is held and leaves no room: every later write comes to overflow
// or sync, which fail.
void line_block_buffer::fail()
{
    setp(nullptr, nullptr);
}

standard_output_in_line_blocks::standard_output_in_line_blocks()
    : _buffer(STDOUT_FILENO),
      _previous(std::cout.flush().rdbuf(&_buffer))
{}

standard_output_in_line_blocks::~standard_output_in_line_blocks()
{
    std::cout.flush();
    // rdbuf clears the state: a failed write stays recorded, for the close
    // of standard output at exit.
    const std::ios_base::iostate state = std::cout.rdstate();
    std::cout.rdbuf(_previous);
    std::cout.setstate(state);
}
